/*
 * Sends the reset over the XCB connection Qt already holds, then reads the saver's settings back
 * for the timeout; a build without QUORVIN_HAVE_XCB answers nothing.
 */
#include "desktop/x11screensaver.h"

#include <QGuiApplication>
#include <cstdlib>

#ifdef QUORVIN_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace x11screensaver {

std::optional<int> reset()
{
#ifdef QUORVIN_HAVE_XCB
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        return std::nullopt;
    }
    xcb_force_screen_saver(connection, XCB_SCREEN_SAVER_RESET);
    // Waiting for this reply also flushes the reset request, which XCB may only have queued.
    xcb_get_screen_saver_reply_t *reply =
        xcb_get_screen_saver_reply(connection, xcb_get_screen_saver(connection), nullptr);
    if (!reply) {
        return std::nullopt;
    }
    // The server counts in 16-bit seconds: 600 gives 600000, and the largest value still fits an
    // int.
    const int timeoutMs = int{reply->timeout} * 1000;
    std::free(reply);
    return timeoutMs;
#else
    return std::nullopt;
#endif
}

} // namespace x11screensaver
