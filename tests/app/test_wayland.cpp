// The program under a Wayland compositor of the test's own (weston, headless,
// drawing with OpenGL): a clip of one colour shows that colour in every video
// output, and ending the process politely writes config.ini. The compositor
// places windows where it likes, so the picture is looked for on the whole
// screen, which has no red of its own.
#include "media.h"
#include "settingsfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace {

QString configPath()
{
    return QFileInfo(QStringLiteral(QUORVIN_PROGRAM)).absolutePath() +
           QStringLiteral("/config.ini");
}

QString redClip()
{
    return testmedia::clip(QStringLiteral("wayland-red.mkv"),
                           {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("color=c=red:size=320x240:rate=25:duration=30"),
                            QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"),
                            QStringLiteral("2")});
}

// Pixels of the screenshot that are clearly red.
int redPixels(const QImage &shot)
{
    int count = 0;
    for (int y = 0; y < shot.height(); y += 4) {
        for (int x = 0; x < shot.width(); x += 4) {
            const QColor colour = shot.pixelColor(x, y);
            if (colour.red() > 200 && colour.green() < 60 && colour.blue() < 60) {
                ++count;
            }
        }
    }
    return count * 16;
}

// Pixels of the screenshot that are pure white: in the program's window only
// the part of the progress bar the fill has not reached yet.
int whitePixels(const QImage &shot)
{
    int count = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixel(x, y) == qRgb(255, 255, 255)) {
                ++count;
            }
        }
    }
    return count;
}

// A compositor in a runtime folder and under a socket name of its own, so
// that test programs running side by side never meet.
class WaylandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        removeSettingsFiles(configPath());
        environment = QProcessEnvironment::systemEnvironment();
        xDisplay = environment.value(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), Socket);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        // Mesa unloads its driver before the exit-time leak check.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        QProcessEnvironment compositorEnvironment = environment;
        compositorEnvironment.insert(QStringLiteral("DISPLAY"), xDisplay);
        compositor.setProcessEnvironment(compositorEnvironment);
        compositor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // --debug opens the screenshot protocol.
        compositor.start(
            QStringLiteral("weston"),
            backend() + QStringList{QStringLiteral("--socket=") + Socket,
                                    QStringLiteral("--width=1280"), QStringLiteral("--height=1024"),
                                    QStringLiteral("--idle-time=0"), QStringLiteral("--debug")});
        ASSERT_TRUE(compositor.waitForStarted()) << "weston cannot be started";
        const QString socket = QDir(runtime.path()).filePath(Socket);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, 20000))
            << "weston did not open its socket";
        // Until its desktop is drawn the compositor shows red all over.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QImage shot = screenshot();
                return !shot.isNull() && redPixels(shot) == 0;
            },
            30000))
            << "weston did not draw its desktop";
    }

    void TearDown() override
    {
        if (player.state() != QProcess::NotRunning) {
            player.kill();
            player.waitForFinished();
        }
        compositor.terminate();
        if (!compositor.waitForFinished(10000)) {
            compositor.kill();
            compositor.waitForFinished();
        }
        removeSettingsFiles(configPath());
    }

    virtual QStringList backend() const
    {
        return {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-gl")};
    }

    void start(const QStringList &arguments)
    {
        player.setProcessEnvironment(environment);
        player.start(QStringLiteral(QUORVIN_PROGRAM), arguments);
        ASSERT_TRUE(player.waitForStarted());
    }

    // A picture of the whole screen through the compositor's screenshot
    // protocol; null when none could be taken.
    QImage screenshot()
    {
        QTemporaryDir folder;
        QProcess shooter;
        shooter.setProcessEnvironment(environment);
        shooter.setWorkingDirectory(folder.path());
        shooter.start(QStringLiteral("weston-screenshooter"), QStringList());
        if (!shooter.waitForFinished(20000) || shooter.exitCode() != 0) {
            shooter.kill();
            shooter.waitForFinished();
            return QImage();
        }
        const QStringList shots =
            QDir(folder.path()).entryList({QStringLiteral("wayland-screenshot-*.png")});
        return shots.isEmpty() ? QImage() : QImage(QDir(folder.path()).filePath(shots.first()));
    }

    // Waits until the screen holds a red area of at least `least` pixels and
    // no more than `most` (the window's own area).
    void expectRedVideo(const char *what, int least = 300 * 200, int most = 500 * 400)
    {
        int seen = 0;
        QImage last;
        const bool red = QTest::qWaitFor(
            [&] {
                last = screenshot();
                seen = last.isNull() ? 0 : redPixels(last);
                return (seen >= least && seen <= most) || player.state() == QProcess::NotRunning;
            },
            30000);
        if (!red || seen < least || seen > most) {
            last.save(QStringLiteral("wayland-failed-%1.png").arg(QLatin1String(what)));
        }
        EXPECT_GE(seen, least) << what << ": red pixels on the screen";
        EXPECT_LE(seen, most) << what << ": red pixels on the screen";
    }

    inline static const QString Socket =
        QStringLiteral("quorvin-test-%1").arg(QCoreApplication::applicationPid());
    QTemporaryDir runtime;
    QString xDisplay; // the test's own X display, for a compositor that needs one
    QProcessEnvironment environment;
    QProcess compositor;
    QProcess player;
};

} // namespace

// Each output the command line can ask for draws the picture, or, where
// Wayland cannot have it, says so and lets OpenGL draw; a polite end saves
// the settings in every one.
TEST_F(WaylandTest, EveryOutputShowsThePictureAndEndsSavingItsSettings)
{
    const struct {
        const char *renderer;
        const char *said; // on the error output; nullptr: nothing about it
    } cases[] = {
        {nullptr, nullptr},
        {"opengl", nullptr},
        {"sdl", "SDL cannot draw into this program's window under Wayland"},
        {"embed", "Wayland has no windows of another program to embed"},
    };
    for (const auto &item : cases) {
        const char *what = item.renderer ? item.renderer : "default";
        SCOPED_TRACE(what);
        QStringList arguments;
        if (item.renderer) {
            arguments << QStringLiteral("--renderer") << QLatin1String(item.renderer);
        }
        arguments << redClip();
        ASSERT_NO_FATAL_FAILURE(start(arguments));
        expectRedVideo(what);

        ASSERT_EQ(player.state(), QProcess::Running) << "the program ended by itself";
        ASSERT_EQ(::kill(static_cast<pid_t>(player.processId()), SIGTERM), 0);
        ASSERT_TRUE(player.waitForFinished(60000)) << "the program did not end";
        EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
        const QByteArray errors = player.readAllStandardError();
        EXPECT_EQ(player.exitCode(), 0) << errors.constData();
        QFile saved(configPath());
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << "config.ini was not written";
        EXPECT_TRUE(saved.readAll().contains("[Window]\n"));
        saved.close();
        removeSettingsFiles(configPath());
        if (item.said) {
            EXPECT_TRUE(errors.contains(item.said)) << errors.constData();
        }
    }
}

// The picture follows the window's size: a window of 1000 by 800 (its place
// and size come from config.ini) shows the clip over far more than the
// default window could, and no more than its own area.
TEST_F(WaylandTest, ThePictureFillsALargerWindow)
{
    {
        QFile config(configPath());
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("[Window]\nLeft=0\nTop=0\nWidth=1000\nHeight=800\n");
    }
    ASSERT_NO_FATAL_FAILURE(start({redClip()}));
    // The video area is about 1000 by 680; the 4:3 clip fills 900 by 675 of it.
    expectRedVideo("larger", 800 * 600, 1000 * 800);
    ASSERT_EQ(::kill(static_cast<pid_t>(player.processId()), SIGTERM), 0);
    ASSERT_TRUE(player.waitForFinished(60000)) << "the program did not end";
    EXPECT_EQ(player.exitCode(), 0) << player.readAllStandardError().constData();
}

// The progress fill grows over the white bar as the clip plays: about 12
// pixels of the bar a second in the default window, for each of its rows.
TEST_F(WaylandTest, TheProgressFillGrowsAsTheClipPlays)
{
    ASSERT_NO_FATAL_FAILURE(start({redClip()}));
    expectRedVideo("progress");
    const int before = whitePixels(screenshot());
    ASSERT_GT(before, 0) << "no progress bar on the screen";
    int after = before;
    QImage last;
    const bool grew = QTest::qWaitFor(
        [&] {
            last = screenshot();
            after = last.isNull() ? before : whitePixels(last);
            return before - after >= 40 * 10;
        },
        20000);
    if (!grew) {
        last.save(QStringLiteral("wayland-failed-progress.png"));
    }
    EXPECT_GE(before - after, 40 * 10) << "white pixels went from " << before << " to " << after;
}

// A compositor drawn in a window of the test's X display, so that keys
// pressed there reach the program as a Wayland user's would.
class WaylandKeysTest : public WaylandTest {
protected:
    QStringList backend() const override { return {QStringLiteral("--backend=x11-backend.so")}; }

    void press(const char *key)
    {
        QProcess xdotool;
        QProcessEnvironment keys = environment;
        keys.insert(QStringLiteral("DISPLAY"), xDisplay);
        xdotool.setProcessEnvironment(keys);
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QLatin1String(key)});
        ASSERT_TRUE(xdotool.waitForFinished(10000));
        ASSERT_EQ(xdotool.exitCode(), 0) << key;
    }
};

// F fills the screen with the picture and Esc gives the window back its size.
TEST_F(WaylandKeysTest, FullscreenAndBack)
{
    ASSERT_NO_FATAL_FAILURE(start({redClip()}));
    expectRedVideo("windowed");
    ASSERT_NO_FATAL_FAILURE(press("f"));
    // The 4:3 clip on a 1280 by 1024 screen: 1280 by 960.
    expectRedVideo("fullscreen", 1200 * 900, 1280 * 1024);
    ASSERT_NO_FATAL_FAILURE(press("Escape"));
    expectRedVideo("back");
    ASSERT_EQ(::kill(static_cast<pid_t>(player.processId()), SIGTERM), 0);
    ASSERT_TRUE(player.waitForFinished(60000)) << "the program did not end";
    EXPECT_EQ(player.exitCode(), 0) << player.readAllStandardError().constData();
}
