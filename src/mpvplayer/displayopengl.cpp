#include <QByteArray>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mpvplayer/displayopengl.h>

#ifdef QUORVIN_PLAYER_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

// As Mesa reads its boolean variables.
[[maybe_unused]] bool mesaFlagSet(const char *name)
{
    const QByteArray value = qgetenv(name).trimmed().toLower();
    return value == "1" || value == "true" || value == "y" || value == "yes";
}

// A display named with a host in front of the colon ("host:0",
// "localhost:10" of a forwarded connection) is reached through a socket that
// cannot carry the descriptors direct rendering needs.
[[maybe_unused]] bool remoteDisplay()
{
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype colon = display.lastIndexOf(':');
    const QByteArray host = colon < 0 ? QByteArray() : display.left(colon);
    return !host.isEmpty() && host != "unix" && !host.startsWith('/');
}

} // namespace

OpenGlKind probeDisplayOpenGl()
{
#ifdef QUORVIN_PLAYER_HAVE_XCB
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
