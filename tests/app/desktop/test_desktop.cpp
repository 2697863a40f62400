// The program as the desktop session sees it, on a session bus of the test's
// own: the media-player interface steers playback and announces what
// changes, the screen stays on while a video plays, and a session without a
// bus or without a screen-saver service is no worse off.
#include "media.h"
#include "privatebus.h"
#include "settingsfiles.h"

#include <QColor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Last: Xlib's macros would clash with the headers above.
#include "x11window.h"

#include <X11/extensions/scrnsaver.h>

namespace {

using x11window::DisplayPtr;

const QString Service = QStringLiteral("org.mpris.MediaPlayer2.quorvin");
const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString RootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
constexpr int Patience = 20000; // ms for anything the engine does

QString configPath()
{
    return QFileInfo(QStringLiteral(QUORVIN_PROGRAM)).absolutePath() +
           QStringLiteral("/config.ini");
}

QString solidClip(const QString &colour)
{
    // Thirty seconds, so that nothing here reaches the end.
    return testmedia::clip(
        QStringLiteral("desktop-%1.mkv").arg(colour),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("color=c=%1:size=320x240:rate=25:duration=30").arg(colour),
         QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"),
         QStringLiteral("2")});
}

QString fileUrl(const QString &path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

// Defaults put the window at 100,100 and 500 by 400; the video area is its
// upper part.
QColor videoMiddle()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixelColor(350, 240);
}

bool looksLike(const QColor &seen, const QColor &wanted)
{
    return std::abs(seen.red() - wanted.red()) < 60 &&
           std::abs(seen.green() - wanted.green()) < 60 &&
           std::abs(seen.blue() - wanted.blue()) < 60;
}

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        removeSettingsFiles(configPath());
        display.reset(XOpenDisplay(nullptr));
        ASSERT_TRUE(display);
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        removeSettingsFiles(configPath());
    }

    // Starts the program on the session bus at address (none: the variable
    // unset) with these arguments.
    void launch(const QStringList &arguments, const std::optional<QString> &address)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        if (address) {
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), *address);
        }
        // The library tests check for leaks; Mesa unloads its driver first.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUORVIN_PROGRAM), arguments);
        ASSERT_TRUE(program.waitForStarted());
    }

    // Starts the program on the private bus and waits for its name there,
    // listening to what it announces.
    void LaunchOnBus(const QStringList &arguments)
    {
        ASSERT_TRUE(bus.isConnected()) << "dbus-daemon did not start";
        QDBusConnection &connection = *bus.connection;
        ASSERT_TRUE(connection.connect(QString(), ObjectPath,
                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                       QStringLiteral("PropertiesChanged"), &recorder,
                                       SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
        ASSERT_TRUE(connection.connect(QString(), ObjectPath, PlayerInterface,
                                       QStringLiteral("Seeked"), &recorder,
                                       SLOT(seeked(qlonglong))));
        ASSERT_NO_FATAL_FAILURE(launch(arguments, bus.address));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return connection.interface()->isServiceRegistered(Service).value(); }, Patience))
            << "the program did not take " << Service.toStdString();
    }

    QDBusMessage Call(const QString &interface, const QString &method,
                      const QVariantList &arguments = {})
    {
        QDBusMessage call = QDBusMessage::createMethodCall(Service, ObjectPath, interface, method);
        call.setArguments(arguments);
        return bus.connection->call(call);
    }

    QDBusMessage CallPlayer(const QString &method, const QVariantList &arguments = {})
    {
        return Call(PlayerInterface, method, arguments);
    }

    QVariant Get(const QString &name, const QString &interface = PlayerInterface)
    {
        const QDBusMessage reply = Call(QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("Get"), {interface, name});
        return reply.arguments().isEmpty() ? QVariant() : unwrapped(reply.arguments().at(0));
    }

    QDBusMessage Set(const QString &name, const QVariant &value)
    {
        return Call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                    {PlayerInterface, name, QVariant::fromValue(QDBusVariant(value))});
    }

    QVariantMap Metadata() { return Get(QStringLiteral("Metadata")).toMap(); }

    QString Title() { return Metadata().value(QStringLiteral("xesam:title")).toString(); }

    QString PlayStatus() { return Get(QStringLiteral("PlaybackStatus")).toString(); }

    qlonglong Position() { return Get(QStringLiteral("Position")).toLongLong(); }

    bool WaitForStatus(const QString &status)
    {
        return QTest::qWaitFor([&] { return PlayStatus() == status; }, Patience);
    }

    bool waitForVideo(const QColor &colour)
    {
        return QTest::qWaitFor([&] { return looksLike(videoMiddle(), colour); }, Patience);
    }

    PrivateBus bus;
    BusRecorder recorder;
    DisplayPtr display;
    QProcess program;
};

} // namespace

// Each call of the player interface reaches the engine: what is read back
// afterwards, and what the player announced on the way, is what was asked.
TEST_F(DesktopTest, TransportCallsChangeThePlaybackAndAreAnnounced)
{
    const QString red = solidClip(QStringLiteral("red"));
    ASSERT_NO_FATAL_FAILURE(LaunchOnBus({red}));
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Playing")));
    ASSERT_TRUE(waitForVideo(Qt::red));

    const auto setter = [this](const char *name, double value) {
        return [this, name, value] { Set(QLatin1String(name), value); };
    };
    const auto method = [this](const char *name) {
        return [this, name] { CallPlayer(QLatin1String(name)); };
    };
    const struct {
        const char *what;
        std::function<void()> call;
        const char *property;
        QVariant expected; // read back, and last announced
    } steps[] = {
        {"Pause", method("Pause"), "PlaybackStatus", QStringLiteral("Paused")},
        {"Play", method("Play"), "PlaybackStatus", QStringLiteral("Playing")},
        {"PlayPause while playing", method("PlayPause"), "PlaybackStatus",
         QStringLiteral("Paused")},
        {"PlayPause while paused", method("PlayPause"), "PlaybackStatus",
         QStringLiteral("Playing")},
        {"Volume 0.25", setter("Volume", 0.25), "Volume", 0.25},
        {"Volume above 1: the loudest", setter("Volume", 1.7), "Volume", 1.0},
        {"Volume below 0: silence", setter("Volume", -0.5), "Volume", 0.0},
        {"Rate 1.5", setter("Rate", 1.5), "Rate", 1.5},
        {"Rate past the fastest speed", setter("Rate", 10.0), "Rate", 4.0},
        {"Rate below the slowest speed", setter("Rate", 0.1), "Rate", 0.25},
        {"Rate 1", setter("Rate", 1.0), "Rate", 1.0},
        {"Rate 0 pauses", setter("Rate", 0.0), "PlaybackStatus", QStringLiteral("Paused")},
        {"Play again", method("Play"), "PlaybackStatus", QStringLiteral("Playing")},
        {"Stop", method("Stop"), "PlaybackStatus", QStringLiteral("Stopped")},
        {"Play after Stop", method("Play"), "PlaybackStatus", QStringLiteral("Playing")},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        recorder.clear();
        step.call();
        const QString property = QLatin1String(step.property);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Get(property) == step.expected; }, Patience))
            << property.toStdString() << " is " << Get(property).toString().toStdString();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return recorder.lastAnnounced(property) == step.expected; }, Patience))
            << "announced " << recorder.lastAnnounced(property).toString().toStdString();
    }
    // Stop went back to the start, and it plays on from there.
    EXPECT_LT(Position(), 5'000'000);
}

// Seek and SetPosition move the film, paused so that it stands where it was
// sent, and announce the jump with Seeked; a SetPosition meant for another
// file, or for a place outside this one, is ignored.
TEST_F(DesktopTest, SeeksMoveThePositionAndAnnounceIt)
{
    const QString red = solidClip(QStringLiteral("red"));
    ASSERT_NO_FATAL_FAILURE(LaunchOnBus({red}));
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Playing")));
    // Its length known: the engine has opened it, and it can seek.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Get(QStringLiteral("CanSeek")).toBool(); }, Patience));
    CallPlayer(QStringLiteral("Pause"));
    ASSERT_TRUE(WaitForStatus(QStringLiteral("Paused")));
    const QVariantMap metadata = Metadata();
    const auto track = metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>();
    ASSERT_FALSE(track.path().isEmpty());
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:length")).toLongLong(), 30'000'000);

    const QDBusObjectPath otherTrack(QStringLiteral("/io/github/quorvin/Player/Track/other"));
    const auto setPosition = [&](const QDBusObjectPath &id, qlonglong us) {
        return QVariantList{QVariant::fromValue(id), us};
    };
    const struct {
        const char *what;
        QString method;
        QVariantList arguments;
        qlonglong expected; // µs, announced and read back
    } steps[] = {
        {"SetPosition 10 s", QStringLiteral("SetPosition"), setPosition(track, 10'000'000),
         10'000'000},
        {"Seek 5 s on", QStringLiteral("Seek"), {qlonglong{5'000'000}}, 15'000'000},
        {"Seek 3 s back", QStringLiteral("Seek"), {qlonglong{-3'000'000}}, 12'000'000},
        {"Seek back past the start", QStringLiteral("Seek"), {qlonglong{-60'000'000}}, 0},
        {"SetPosition 20 s", QStringLiteral("SetPosition"), setPosition(track, 20'000'000),
         20'000'000},
    };
    // Keyframes are half a second apart: a relative seek may land on one.
    constexpr qlonglong Slack = 600'000;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        recorder.clear();
        CallPlayer(step.method, step.arguments);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.seeks.isEmpty(); }, Patience))
            << "no Seeked";
        EXPECT_NEAR(recorder.seeks.first(), step.expected, Slack);
        EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(Position() - step.expected) <= Slack; },
                                    Patience))
            << "Position " << Position();
    }

    // The calls to ignore, then one that counts: the engine takes jumps in
    // the order asked, so the only Seeked is the last call's.
    recorder.clear();
    CallPlayer(QStringLiteral("SetPosition"), setPosition(otherTrack, 2'000'000));
    CallPlayer(QStringLiteral("SetPosition"), setPosition(track, 31'000'000));
    CallPlayer(QStringLiteral("SetPosition"), setPosition(track, -1));
    CallPlayer(QStringLiteral("SetPosition"), setPosition(track, 7'000'000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.seeks.isEmpty(); }, Patience));
    EXPECT_NEAR(recorder.seeks.first(), 7'000'000, Slack);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return std::abs(Position() - 7'000'000) <= Slack; }, Patience))
        << "Position " << Position();
    // Position is read when asked, never announced.
    for (const QVariantMap &change : recorder.changes) {
        EXPECT_FALSE(change.contains(QStringLiteral("Position")));
    }
}

// OpenUri plays a file, Next and Previous step through the playlist; the
// picture follows, and Metadata and CanGoNext/CanGoPrevious say which file
// plays and where it stands.
TEST_F(DesktopTest, OpenUriNextAndPreviousChangeTheFileAndItsMetadata)
{
    const QString red = solidClip(QStringLiteral("red"));
    const QString blue = solidClip(QStringLiteral("blue"));
    ASSERT_NO_FATAL_FAILURE(LaunchOnBus({red}));
    ASSERT_TRUE(waitForVideo(Qt::red));
    const QString redTrack =
        Metadata().value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path();

    const struct {
        const char *what;
        QString method;
        QVariantList arguments;
        bool moves;
        QString file;
        QColor colour;
        bool canGoNext;
        bool canGoPrevious;
    } steps[] = {
        {"OpenUri", QStringLiteral("OpenUri"), {fileUrl(blue)}, true, blue, Qt::blue, false, true},
        {"Previous", QStringLiteral("Previous"), {}, true, red, Qt::red, true, false},
        {"Previous at the first", QStringLiteral("Previous"), {}, false, red, Qt::red, true, false},
        {"Next", QStringLiteral("Next"), {}, true, blue, Qt::blue, false, true},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        recorder.clear();
        CallPlayer(step.method, step.arguments);
        const QString title = QFileInfo(step.file).fileName();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Title() == title; }, Patience))
            << "title " << Title().toStdString();
        EXPECT_TRUE(waitForVideo(step.colour))
            << "the video shows " << videoMiddle().name().toStdString();
        const QVariantMap metadata = Metadata();
        EXPECT_EQ(metadata.value(QStringLiteral("xesam:url")).toString(), fileUrl(step.file));
        EXPECT_EQ(metadata.value(QStringLiteral("mpris:length")).toLongLong(), 30'000'000);
        const QString trackId =
            metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path();
        EXPECT_EQ(trackId == redTrack, step.file == red) << trackId.toStdString();
        EXPECT_EQ(Get(QStringLiteral("CanGoNext")).toBool(), step.canGoNext);
        EXPECT_EQ(Get(QStringLiteral("CanGoPrevious")).toBool(), step.canGoPrevious);
        EXPECT_EQ(PlayStatus(), QStringLiteral("Playing"));
        const auto announcedTitle = [&] {
            return recorder.lastAnnounced(QStringLiteral("Metadata"))
                .toMap()
                .value(QStringLiteral("xesam:title"))
                .toString();
        };
        if (step.moves) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return announcedTitle() == title; }, Patience))
                << "announced " << announcedTitle().toStdString();
        } else {
            EXPECT_FALSE(recorder.lastAnnounced(QStringLiteral("Metadata")).isValid());
        }
    }
}

// The root object names the program and what it opens; Raise brings the
// window up; Quit ends it as File > Exit does, its settings saved.
TEST_F(DesktopTest, RootNamesTheProgramRaisesItAndQuitEndsItWithItsSettingsSaved)
{
    ASSERT_NO_FATAL_FAILURE(LaunchOnBus({solidClip(QStringLiteral("red"))}));
    const struct {
        const char *property;
        QVariant expected;
    } properties[] = {
        {"Identity", QStringLiteral("Quorvin Video Player")},
        {"DesktopEntry", QStringLiteral("io.github.quorvin.Player")},
        {"CanQuit", true},
        {"CanRaise", true},
        {"HasTrackList", false},
    };
    for (const auto &item : properties) {
        EXPECT_EQ(Get(QLatin1String(item.property), RootInterface), item.expected) << item.property;
    }
    const QStringList schemes =
        Get(QStringLiteral("SupportedUriSchemes"), RootInterface).toStringList();
    for (const char *scheme : {"file", "http", "https", "rtsp", "dvd"}) {
        EXPECT_TRUE(schemes.contains(QLatin1String(scheme))) << scheme;
    }
    // As the launcher lists them.
    const QStringList types =
        Get(QStringLiteral("SupportedMimeTypes"), RootInterface).toStringList();
    for (const char *type : {"video/x-matroska", "video/mp4", "audio/mpeg", "audio/flac"}) {
        EXPECT_TRUE(types.contains(QLatin1String(type))) << type;
    }
    EXPECT_EQ(Get(QStringLiteral("CanControl")).toBool(), true);
    EXPECT_EQ(Get(QStringLiteral("MinimumRate")).toDouble(), 0.25);
    EXPECT_EQ(Get(QStringLiteral("MaximumRate")).toDouble(), 4.0);

    // Raise brings the window up over one that covers its video.
    ASSERT_TRUE(waitForVideo(Qt::red));
    QWidget cover;
    cover.setWindowFlags(Qt::FramelessWindowHint);
    cover.setPalette(QPalette(Qt::blue));
    cover.setAutoFillBackground(true);
    cover.setGeometry(300, 200, 100, 80);
    cover.show();
    ASSERT_TRUE(waitForVideo(Qt::blue)) << "the cover did not come up";
    Call(RootInterface, QStringLiteral("Raise"));
    EXPECT_TRUE(waitForVideo(Qt::red)) << "Raise left the window under the cover";

    Set(QStringLiteral("Volume"), 0.4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Get(QStringLiteral("Volume")) == 0.4; }, Patience));
    Call(RootInterface, QStringLiteral("Quit"));
    ASSERT_TRUE(program.waitForFinished(60000)) << "the program did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    QFile saved(configPath());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << "no config.ini";
    const QByteArray text = saved.readAll();
    EXPECT_TRUE(text.contains("[Audio]\nVolume=40")) << text.constData();
    // Its name leaves the bus with it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !bus.connection->interface()->isServiceRegistered(Service).value(); },
        Patience));
}

// Where the desktop offers org.freedesktop.ScreenSaver, the program holds an
// inhibition exactly while a video plays: taken when it plays, given back on
// a pause and on Stop, and not taken for a file of sound alone.
TEST_F(DesktopTest, TheDesktopKeepsTheScreenOnWhileAVideoPlays)
{
    ASSERT_TRUE(bus.isConnected());
    StandInScreenSaver screenSaver;
    ASSERT_TRUE(bus.connection->registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"),
                                               &screenSaver, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.connection->registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    const QString red = solidClip(QStringLiteral("red"));
    const QString sound = testmedia::audioOnly(30);
    ASSERT_NO_FATAL_FAILURE(LaunchOnBus({red}));

    const auto method = [this](const char *name, QVariantList arguments = {}) {
        return [this, name, arguments] { CallPlayer(QLatin1String(name), arguments); };
    };
    const struct {
        const char *what;
        std::function<void()> call;
        const char *status; // once the call has taken effect
        bool inhibited;
    } steps[] = {
        {"started on a video", [] {}, "Playing", true},
        {"Pause", method("Pause"), "Paused", false},
        {"Play", method("Play"), "Playing", true},
        {"Stop", method("Stop"), "Stopped", false},
        {"PlayPause", method("PlayPause"), "Playing", true},
        {"a file of sound alone", method("OpenUri", {fileUrl(sound)}), "Playing", false},
        {"a video again", method("OpenUri", {fileUrl(red)}), "Playing", true},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        const qsizetype asked = screenSaver.inhibitions.size();
        step.call();
        ASSERT_TRUE(WaitForStatus(QLatin1String(step.status)))
            << "status " << PlayStatus().toStdString();
        if (step.inhibited) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return screenSaver.active().size() == 1; }, Patience))
                << screenSaver.active().size() << " inhibitions held";
            EXPECT_EQ(screenSaver.inhibitions.size(), asked + 1) << "asked more than once";
            EXPECT_EQ(screenSaver.inhibitions.last().application,
                      QStringLiteral("Quorvin Video Player"));
            EXPECT_FALSE(screenSaver.inhibitions.last().reason.isEmpty());
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return screenSaver.active().isEmpty(); }, Patience))
                << screenSaver.active().size() << " inhibitions held";
        }
        if (step.status == std::string("Playing") && !step.inhibited) {
            // Sound plays on for a second; a picture would have shown by then.
            ASSERT_TRUE(QTest::qWaitFor([&] { return Position() > 1'000'000; }, Patience));
            EXPECT_TRUE(screenSaver.active().isEmpty());
        }
    }
    // Every cookie given back was one handed out, once.
    for (uint cookie : screenSaver.released) {
        EXPECT_EQ(screenSaver.released.count(cookie), 1) << cookie;
    }
    EXPECT_EQ(screenSaver.released.size(), screenSaver.inhibitions.size() - 1);
}

namespace {

struct SaverState {
    bool on = false;
    unsigned long idleMs = 0;
};

SaverState saverState(Display *display)
{
    SaverState state;
    XScreenSaverInfo *info = XScreenSaverAllocInfo();
    if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), info)) {
        state.on = info->state == ScreenSaverOn;
        state.idleMs = info->idle;
    }
    XFree(info);
    return state;
}

} // namespace

// Without the desktop's service (no session bus, a bus nobody answers at, or
// a bus without a screen-saver service) the X server's own saver is held off
// while a video plays: here drawn through the OpenGL renderer, whose engine
// does nothing about the saver itself. Where there is no bus the program says
// nothing about it.
TEST_F(DesktopTest, WithoutTheDesktopsServiceTheXServersSaverIsHeldOff)
{
    enum class Bus { Absent, Dead, WithoutService };
    const struct {
        const char *what;
        Bus bus;
    } cases[] = {
        {"no session bus", Bus::Absent},
        {"a bus address nobody listens at", Bus::Dead},
        {"a bus without a screen-saver service", Bus::WithoutService},
    };
    const QString red = solidClip(QStringLiteral("red"));
    const QStringList arguments{QStringLiteral("--renderer"), QStringLiteral("opengl"), red};
    for (const auto &item : cases) {
        SCOPED_TRACE(item.what);
        // Two seconds without input blank the screen.
        XSetScreenSaver(display.get(), 2, 0, PreferBlanking, AllowExposures);
        XSync(display.get(), False);
        switch (item.bus) {
        case Bus::Absent:
            ASSERT_NO_FATAL_FAILURE(launch(arguments, std::nullopt));
            break;
        case Bus::Dead:
            ASSERT_NO_FATAL_FAILURE(
                launch(arguments, QStringLiteral("unix:path=/nonexistent/quorvin-test-bus")));
            break;
        case Bus::WithoutService:
            ASSERT_NO_FATAL_FAILURE(LaunchOnBus(arguments));
            break;
        }
        ASSERT_TRUE(waitForVideo(Qt::red))
            << "the video shows " << videoMiddle().name().toStdString();

        // The saver goes off, and the server's idle time keeps being set back
        // before the timeout runs out, three times over.
        int resets = 0;
        bool cameOn = false;
        bool off = false;
        unsigned long lastIdle = 0;
        (void)QTest::qWaitFor(
            [&] {
                const SaverState now = saverState(display.get());
                if (!off) {
                    off = !now.on;
                } else if (now.on) {
                    cameOn = true;
                } else if (now.idleMs < lastIdle) {
                    ++resets;
                }
                lastIdle = now.idleMs;
                return cameOn || resets >= 3;
            },
            Patience);
        EXPECT_TRUE(off) << "the saver stayed on";
        EXPECT_FALSE(cameOn) << "the saver came on while the video played";
        EXPECT_GE(resets, 3);

        if (item.bus == Bus::WithoutService) {
            // Paused, the screen may blank again.
            CallPlayer(QStringLiteral("Pause"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return saverState(display.get()).on; }, Patience))
                << "the saver stayed off while paused";
        }
        const Window window =
            x11window::findWindow(display.get(), DefaultRootWindow(display.get()),
                                  QFileInfo(red).fileName().toUtf8() + " - Quorvin Video Player");
        ASSERT_NE(window, 0u);
        x11window::requestClose(display.get(), window);
        ASSERT_TRUE(program.waitForFinished(60000)) << "the program did not end";
        EXPECT_EQ(program.exitCode(), 0);
        const QByteArray errors = program.readAllStandardError().toLower();
        if (item.bus != Bus::WithoutService) {
            EXPECT_FALSE(errors.contains("dbus") || errors.contains("d-bus")) << errors.constData();
        }
        XSetScreenSaver(display.get(), 0, 0, PreferBlanking, AllowExposures);
        XSync(display.get(), False);
    }
}
