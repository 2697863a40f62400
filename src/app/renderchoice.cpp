/*
 * Decides how video is drawn, from the platform name, the command line's option and what worked
 * before. chooseRenderMode and refusedRenderer test the same platform and option, one for the mode
 * and the other for its explanation, so a change to one needs the other. For the engine's own
 * outputs, followVideoOutputs closes a loop: the remembered output shapes the list, and the output
 * that serves is remembered in turn.
 */
#include "renderchoice.h"

#include "settings/videooutputmemory.h"

#include <QCoreApplication>

bool isWayland(const QString &platformName)
{
    // "wayland", "wayland-egl" and the like.
    return platformName.startsWith(QLatin1String("wayland"), Qt::CaseInsensitive);
}

std::optional<RenderMode> chooseRenderMode(const QString &platformName, const QString &option)
{
    if (option.isEmpty()) {
        return isWayland(platformName) ? RenderMode::OpenGL : RenderMode::Embedding;
    }
    if (option.compare(QLatin1String("embed"), Qt::CaseInsensitive) == 0) {
        return isWayland(platformName) ? RenderMode::OpenGL : RenderMode::Embedding;
    }
    if (option.compare(QLatin1String("opengl"), Qt::CaseInsensitive) == 0) {
        return RenderMode::OpenGL;
    }
    if (option.compare(QLatin1String("sdl"), Qt::CaseInsensitive) == 0) {
        return isWayland(platformName) ? RenderMode::OpenGL : RenderMode::SDL;
    }
    // Reached only by a non-empty option that matches none of the three names, on every platform.
    return std::nullopt;
}

QString refusedRenderer(const QString &platformName, const QString &option)
{
    // Off Wayland each known option gets the mode it names, so there is nothing to explain.
    if (!isWayland(platformName)) {
        return QString();
    }
    if (option.compare(QLatin1String("embed"), Qt::CaseInsensitive) == 0) {
        return QCoreApplication::translate("RenderChoice",
                                           "Wayland has no windows of another program to embed; "
                                           "the video is drawn with OpenGL instead");
    }
    if (option.compare(QLatin1String("sdl"), Qt::CaseInsensitive) == 0) {
        return QCoreApplication::translate(
            "RenderChoice", "SDL cannot draw into this program's window under Wayland; "
                            "the video is drawn with OpenGL instead");
    }
    return QString();
}

namespace {

// Lower case, because chooseVideoOutputs lowers the remembered name before comparing.
const QString GpuOutput = QStringLiteral("gpu");
const QString X11Output = QStringLiteral("x11");

} // namespace

QString openGlKindName(OpenGlKind kind)
{
    switch (kind) {
    case OpenGlKind::Software:
        return QStringLiteral("software");
    case OpenGlKind::Hardware:
        return QStringLiteral("hardware");
    case OpenGlKind::Unknown:
        break;
    }
    return QString();
}

QStringList chooseVideoOutputs(OpenGlKind kind, const VideoOutputMemory &memory)
{
    QString first = kind == OpenGlKind::Software ? X11Output : GpuOutput;
    const QString remembered = memory.output.toLower();
    // The memory counts only if it names one of these two outputs and was made on the same kind of
    // OpenGL. With "x11" remembered under "hardware", a hardware run gets x11, gpu. With "gpu"
    // remembered under "hardware", a software run ignores it and still gets x11, gpu.
    if ((remembered == GpuOutput || remembered == X11Output) &&
        memory.openGl.compare(openGlKindName(kind), Qt::CaseInsensitive) == 0) {
        first = remembered;
    }
    return {first, first == GpuOutput ? X11Output : GpuOutput};
}

void followVideoOutputs(MpvPlayer &player, VideoOutputMemory &memory, OpenGlKind kind)
{
    player.setVideoOutputs(chooseVideoOutputs(kind, memory));
    // The lambda holds memory by reference and writes to it at each signal. With the player as
    // context, the connection ends when the player is destroyed.
    QObject::connect(&player, &MpvPlayer::videoOutputServing, &player,
                     [&memory, kind](const QString &name) {
                         memory.output = name;
                         memory.openGl = openGlKindName(kind);
                     });
}
