// The program started, played, and closed politely again and again: every
// start shows the clip where the last close put the window, and every close
// writes config.ini. QUORVIN_RESTARTS sets how many times (100).
#include "media.h"
#include "settingsfiles.h"
#include "windowsection.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>

// Last: Xlib's macros would clash with the headers above.
#include "x11window.h"

namespace {

QString configPath()
{
    return QFileInfo(QStringLiteral(QUORVIN_PROGRAM)).absolutePath() +
           QStringLiteral("/config.ini");
}

QByteArray readConfig()
{
    QFile saved(configPath());
    return saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray();
}

bool isRed(const QColor &colour)
{
    return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
}

// Where the window's top-left corner is on the screen.
QPoint placeOf(Display *display, Window window)
{
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y};
}

TEST(ProgramRestarts, EachStartPlaysAndEachCloseSaves)
{
    bool ok = false;
    const int restarts = [&] {
        const int value = qEnvironmentVariableIntValue("QUORVIN_RESTARTS", &ok);
        return ok ? value : 100;
    }();
    std::printf("QUORVIN_RESTARTS=%d\n", restarts);
    const QString clip = testmedia::clip(
        QStringLiteral("restart-red.mkv"),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("color=c=red:size=320x240:rate=25:duration=30"), QStringLiteral("-c:v"),
         QStringLiteral("mpeg4"), QStringLiteral("-q:v"), QStringLiteral("2")});
    const QByteArray title = "restart-red.mkv - Quorvin Video Player";
    x11window::DisplayPtr display(XOpenDisplay(nullptr));
    ASSERT_TRUE(display);
    removeSettingsFiles(configPath());

    // A fresh file puts the window at 100,100, 500 by 400.
    QPoint expectedPlace(100, 100);
    int saved = 0;
    QElapsedTimer clock;
    clock.start();
    for (int run = 1; run <= restarts; ++run) {
        SCOPED_TRACE(run);
        QProcess player;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Mesa unloads its driver before the exit-time leak check, which then
        // cannot name the leaks' owner; the library tests check for leaks.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        player.setProcessEnvironment(environment);
        player.setProcessChannelMode(QProcess::ForwardedChannels);
        player.start(QStringLiteral(QUORVIN_PROGRAM), {clip});
        ASSERT_TRUE(player.waitForStarted());
        Window window = 0;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                window =
                    x11window::findWindow(display.get(), DefaultRootWindow(display.get()), title);
                return window != 0;
            },
            20000))
            << "no window";

        // The place the last close wrote, and the clip playing there.
        EXPECT_EQ(placeOf(display.get(), window), expectedPlace);
        const QPoint middle = expectedPlace + QPoint(250, 140);
        QColor seen;
        const bool red = QTest::qWaitFor(
            [&] {
                seen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixelColor(middle);
                return isRed(seen);
            },
            20000);
        EXPECT_TRUE(red) << "video area shows " << seen.name().toStdString();

        // A new place each time, so each close has something new to write.
        expectedPlace = QPoint(20 + (run * 37) % 400, 20 + (run * 53) % 300);
        XMoveWindow(display.get(), window, expectedPlace.x(), expectedPlace.y());
        XSync(display.get(), False);
        x11window::requestClose(display.get(), window);
        if (!player.waitForFinished(30000)) {
            player.kill();
            player.waitForFinished();
            FAIL() << "the program did not end after the close request";
        }
        EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(player.exitCode(), 0);

        const QByteArray text = readConfig();
        const QByteArray place = windowSection(QRect(expectedPlace, QSize(500, 400)));
        if (text.contains(place)) {
            ++saved;
        } else {
            ADD_FAILURE() << "config.ini after close:\n" << text.constData();
        }
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
    std::printf("%d starts in %.0f s; %d closes wrote the new place to config.ini\n", restarts,
                clock.elapsed() / 1000.0, saved);
    EXPECT_EQ(saved, restarts);
    removeSettingsFiles(configPath());
}

} // namespace
