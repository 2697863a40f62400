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
        // Except where Wayland cannot have it: OpenGL draws instead.
        {"wayland", "sdl", RenderMode::OpenGL},
        {"wayland-egl", "SDL", RenderMode::OpenGL},
        {"wayland", "embed", RenderMode::OpenGL},
        {"wayland", "opengl", RenderMode::OpenGL},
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

// The user hears why the output asked for is not the one that draws.
TEST(RenderChoice, AnOutputThePlatformCannotHaveIsRefusedWithAReason)
{
    const struct {
        const char *platform;
        const char *option;
        const char *reasonHolds; // nullptr: no refusal
    } cases[] = {
        {"wayland", "sdl", "SDL cannot draw"},
        {"wayland-egl", "Sdl", "SDL cannot draw"},
        {"wayland", "embed", "Wayland has no windows of another program to embed"},
        {"wayland", "opengl", nullptr},
        {"wayland", "", nullptr},
        {"xcb", "sdl", nullptr},
        {"xcb", "embed", nullptr},
    };
    for (const auto &item : cases) {
        const QString reason =
            refusedRenderer(QString::fromLatin1(item.platform), QString::fromLatin1(item.option));
        if (item.reasonHolds) {
            EXPECT_TRUE(reason.contains(QLatin1String(item.reasonHolds)) &&
                        reason.contains(QLatin1String("OpenGL")))
                << item.platform << " / " << item.option << ": " << reason.toStdString();
        } else {
            EXPECT_TRUE(reason.isEmpty()) << item.platform << " / " << item.option;
        }
    }
}
