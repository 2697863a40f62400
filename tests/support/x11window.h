#pragma once

// Finding a program's top-level window on the X display and asking it to
// close, for the tests that drive the program from outside.
#include <QByteArray>
#include <memory>

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace x11window {

struct DisplayCloser {
    void operator()(Display *display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// The window's title in UTF-8 (_NET_WM_NAME); empty when it has none. The
// older WM_NAME cannot hold every character (a U+FFFD, say).
inline QByteArray utf8Title(Display *display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    QByteArray title;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 4096,
                           False, XInternAtom(display, "UTF8_STRING", False), &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        if (format == 8) {
            title = QByteArray(reinterpret_cast<const char *>(data), qsizetype(count));
        }
        XFree(data);
    }
    return title;
}

// The window whose title is exactly `title`, searched depth-first.
inline Window findWindow(Display *display, Window from, const QByteArray &title)
{
    char *name = nullptr;
    if (XFetchName(display, from, &name) && name) {
        const bool match = QByteArray(name) == title;
        XFree(name);
        if (match) {
            return from;
        }
    }
    if (utf8Title(display, from) == title) {
        return from;
    }
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, from, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i) {
            found = findWindow(display, children[i], title);
        }
        XFree(children);
    }
    return found;
}

// Asks the window to close, as a window manager's close button does; the
// window stays until the program itself lets it go.
inline void requestClose(Display *display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

} // namespace x11window
