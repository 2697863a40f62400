#include "renderchoice.h"

#include "settings/videooutputmemory.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <iterator>

#ifdef QUORVIN_HAVE_XCB
#include <xcb/xcb.h>
#endif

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
    return std::nullopt;
}

QString refusedRenderer(const QString &platformName, const QString &option)
{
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

const QString GpuOutput = QStringLiteral("gpu");
const QString X11Output = QStringLiteral("x11");

// As Mesa reads its boolean variables.
bool mesaFlagSet(const char *name)
{
    const QByteArray value = qgetenv(name).trimmed().toLower();
    return value == "1" || value == "true" || value == "y" || value == "yes";
}

// A display named with a host in front of the colon ("host:0",
// "localhost:10" of a forwarded connection) is reached through a socket that
// cannot carry the descriptors direct rendering needs.
bool remoteDisplay()
{
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype colon = display.lastIndexOf(':');
    const QByteArray host = colon < 0 ? QByteArray() : display.left(colon);
    return !host.isEmpty() && host != "unix" && !host.startsWith('/');
}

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

OpenGlKind probeOpenGl()
{
#ifdef QUORVIN_HAVE_XCB
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        return OpenGlKind::Unknown;
    }
    if (mesaFlagSet("LIBGL_ALWAYS_SOFTWARE") || remoteDisplay()) {
        return OpenGlKind::Software;
    }
    static const char *const direct[] = {"DRI3", "DRI2", "NV-GLX"};
    // Sent together, answered in one round trip.
    xcb_query_extension_cookie_t cookies[std::size(direct)];
    for (size_t i = 0; i < std::size(direct); ++i) {
        cookies[i] = xcb_query_extension(connection, uint16_t(std::strlen(direct[i])), direct[i]);
    }
    bool found = false;
    for (const xcb_query_extension_cookie_t cookie : cookies) {
        xcb_query_extension_reply_t *reply = xcb_query_extension_reply(connection, cookie, nullptr);
        found = found || (reply && reply->present);
        std::free(reply);
    }
    return found ? OpenGlKind::Hardware : OpenGlKind::Software;
#else
    return OpenGlKind::Unknown;
#endif
}

QStringList chooseVideoOutputs(OpenGlKind kind, const VideoOutputMemory &memory)
{
    QString first = kind == OpenGlKind::Software ? X11Output : GpuOutput;
    const QString remembered = memory.output.toLower();
    if ((remembered == GpuOutput || remembered == X11Output) &&
        memory.openGl.compare(openGlKindName(kind), Qt::CaseInsensitive) == 0) {
        first = remembered;
    }
    return {first, first == GpuOutput ? X11Output : GpuOutput};
}

void followVideoOutputs(MpvPlayer &player, VideoOutputMemory &memory, OpenGlKind kind)
{
    player.setVideoOutputs(chooseVideoOutputs(kind, memory));
    QObject::connect(&player, &MpvPlayer::videoOutputServing, &player,
                     [&memory, kind](const QString &name) {
                         memory.output = name;
                         memory.openGl = openGlKindName(kind);
                     });
}
