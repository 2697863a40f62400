#include "qtprint.h"
#include "renderchoice.h"

#include <gtest/gtest.h>

TEST(RenderChoice, PlatformAndOptionPickTheVideoOutput)
{
    const struct {
        const char *platform;
        const char *option;
        std::optional<RenderMode> mode;
    } cases[] = {
        // Without the option: embedding wherever foreign windows exist.
        {"xcb", "", RenderMode::Embedding},
        {"windows", "", RenderMode::Embedding},
        {"cocoa", "", RenderMode::Embedding},
        {"offscreen", "", RenderMode::Embedding},
        // Wayland cannot embed another program's window.
        {"wayland", "", RenderMode::OpenGL},
        {"wayland-egl", "", RenderMode::OpenGL},
        // The option is obeyed on every platform, in any case.
        {"xcb", "embed", RenderMode::Embedding},
        {"xcb", "opengl", RenderMode::OpenGL},
        {"xcb", "sdl", RenderMode::SDL},
        {"xcb", "OpenGL", RenderMode::OpenGL},
        {"wayland", "sdl", RenderMode::SDL},
        {"wayland", "embed", RenderMode::Embedding},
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
