// The program as a person starts it: a clip of one colour shows that colour in
// the video area, and closing the window writes config.ini.
#include "media.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

struct DisplayCloser {
    void operator()(Display *display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// The window whose title is exactly `title`, searched depth-first.
Window findWindow(Display *display, Window from, const QByteArray &title)
{
    char *name = nullptr;
    if (XFetchName(display, from, &name) && name) {
        const bool match = QByteArray(name) == title;
        XFree(name);
        if (match) {
            return from;
        }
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

// Asks the window to close, as a window manager's close button does.
void requestClose(Display *display, Window window)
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

bool isRed(const QColor &colour)
{
    return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
}

} // namespace

TEST(EndToEnd, ShowsTheVideoAndSavesItsSettingsOnClose)
{
    const QString program = QStringLiteral(QUORVIN_PROGRAM);
    const QString config = QFileInfo(program).absolutePath() + QStringLiteral("/config.ini");
    QFile::remove(config);
    // A name of its own, so no other test's window can pass for ours.
    const QString clip = testmedia::Clip(
        QStringLiteral("endtoend-red.mkv"),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("color=c=red:size=320x240:rate=25:duration=10"), QStringLiteral("-c:v"),
         QStringLiteral("mpeg4"), QStringLiteral("-q:v"), QStringLiteral("2")});

    QProcess player;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Mesa unloads its driver before the exit-time leak check, which then
    // cannot name the leaks' owner; the library tests check for leaks.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    player.setProcessEnvironment(environment);
    player.setProcessChannelMode(QProcess::ForwardedChannels);
    player.start(program, {clip});
    ASSERT_TRUE(player.waitForStarted());

    DisplayPtr display(XOpenDisplay(nullptr));
    ASSERT_TRUE(display);
    Window window = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            window = findWindow(display.get(), DefaultRootWindow(display.get()),
                                "endtoend-red.mkv - Quorvin Video Player");
            return window != 0;
        },
        20000))
        << "no window with the clip's name";

    // Defaults put the window at 100,100 and 500 by 400; the video area is
    // its upper part. Look at its middle until the engine has drawn.
    const QPoint middle(100 + 250, 100 + 140);
    QColor seen;
    const bool red = QTest::qWaitFor(
        [&] {
            const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            seen = shot.pixelColor(middle);
            return isRed(seen);
        },
        20000);
    if (!red) {
        QGuiApplication::primaryScreen()->grabWindow(0).save(QStringLiteral("endtoend-failed.png"));
    }
    EXPECT_TRUE(red) << "middle of the video area is " << seen.name().toStdString();

    requestClose(display.get(), window);
    if (!player.waitForFinished(60000)) {
        // Say where it hangs before giving up on it.
        QProcess::execute(QStringLiteral("gdb"), {"-p", QString::number(player.processId()),
                                                  "-batch", "-ex", "thread apply all bt"});
        player.kill();
        player.waitForFinished();
        FAIL() << "the window did not close";
    }
    EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player.exitCode(), 0);

    QFile saved(config);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << "config.ini was not written";
    const QByteArray text = saved.readAll();
    EXPECT_TRUE(text.contains("[Window]\nLeft=100\nTop=100\nWidth=500\nHeight=400\n"))
        << text.constData();
    EXPECT_TRUE(text.contains("[Audio]\nVolume=100")) << text.constData();
    saved.close();
    QFile::remove(config);
}
