#include "qtprint.h"
#include "renderchoice.h"

#include <gtest/gtest.h>

TEST(RenderChoice, PlatformAndOptionPickTheVideoOutput)
{
    const struct {
        const char *platform;
        const char *option;
        std::optional<TMPVPlayerRenderMode> mode;
    } cases[] = {
        // Without the option: embedding wherever foreign windows exist.
        {"xcb", "", rmEmbedding},
        {"windows", "", rmEmbedding},
        {"cocoa", "", rmEmbedding},
        {"offscreen", "", rmEmbedding},
        // Wayland cannot embed another program's window.
        {"wayland", "", rmOpenGL},
        {"wayland-egl", "", rmOpenGL},
        // The option is obeyed on every platform, in any case.
        {"xcb", "embed", rmEmbedding},
        {"xcb", "opengl", rmOpenGL},
        {"xcb", "sdl", rmSDL2},
        {"xcb", "OpenGL", rmOpenGL},
        {"wayland", "sdl", rmSDL2},
        {"wayland", "embed", rmEmbedding},
        // Anything else is not a renderer.
        {"xcb", "gl", std::nullopt},
        {"xcb", "sdl2", std::nullopt},
        {"wayland", " opengl", std::nullopt},
    };
    for (const auto &item : cases) {
        EXPECT_EQ(
            chooseRenderMode(QString::fromLatin1(item.platform), QString::fromLatin1(item.option)),
            item.mode)
            << item.platform << " / \"" << item.option << '"';
    }
}
