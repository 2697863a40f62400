#include "qtprint.h"
#include "renderchoice.h"
#include "settings/inifile.h"
#include "settings/videooutputmemory.h"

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

// The engine's own output offered first: what served last on the same kind
// of OpenGL, else what the kind says serves.
TEST(RenderChoice, TheOutputThatServesIsOfferedFirst)
{
    const struct {
        OpenGlKind kind;
        const char *lastServed;
        const char *lastServedOn;
        const char *first;
    } cases[] = {
        // Nothing remembered: the GPU output refuses a software OpenGL.
        {OpenGlKind::Software, "", "", "x11"},
        {OpenGlKind::Hardware, "", "", "gpu"},
        {OpenGlKind::Unknown, "", "", "gpu"},
        // Remembered on the same kind: that output, whatever the kind says.
        {OpenGlKind::Software, "x11", "software", "x11"},
        {OpenGlKind::Software, "gpu", "software", "gpu"},
        {OpenGlKind::Hardware, "x11", "hardware", "x11"},
        {OpenGlKind::Hardware, "GPU", "Hardware", "gpu"},
        {OpenGlKind::Unknown, "x11", "", "x11"},
        // Remembered on another kind (a home folder shared with another
        // machine): the kind decides, so a graphics card keeps its output.
        {OpenGlKind::Hardware, "x11", "software", "gpu"},
        {OpenGlKind::Software, "gpu", "hardware", "x11"},
        // Not an output of this list (a hand edit): ignored.
        {OpenGlKind::Hardware, "vdpau", "hardware", "gpu"},
        {OpenGlKind::Software, "libmpv", "software", "x11"},
    };
    for (const auto &item : cases) {
        VideoOutputMemory memory;
        memory.output = QString::fromLatin1(item.lastServed);
        memory.openGl = QString::fromLatin1(item.lastServedOn);
        const QStringList offered = chooseVideoOutputs(item.kind, memory);
        const QString first = QString::fromLatin1(item.first);
        const QString other =
            first == QLatin1String("gpu") ? QStringLiteral("x11") : QStringLiteral("gpu");
        EXPECT_EQ(offered, QStringList({first, other}))
            << openGlKindName(item.kind).toStdString() << ", last " << item.lastServed << " on "
            << item.lastServedOn;
    }
}

TEST(RenderChoice, TheServedOutputIsKeptInItsOwnSectionOnceKnown)
{
    IniFile file;
    file.loadFromText("[Window]\nWidth=500\n");
    VideoOutputMemory memory;
    memory.read(file);
    EXPECT_TRUE(memory.output.isEmpty());
    memory.write(file);
    EXPECT_EQ(file.toText(), QByteArray("[Window]\nWidth=500\n")) << "nothing known, nothing kept";

    memory.output = QStringLiteral("x11");
    memory.openGl = QStringLiteral("software");
    memory.write(file);
    VideoOutputMemory again;
    again.read(file);
    EXPECT_EQ(again.output, QStringLiteral("x11"));
    EXPECT_EQ(again.openGl, QStringLiteral("software"));
    EXPECT_TRUE(file.toText().contains("[VideoOutput]"));
}
