// The program as a person starts it: a clip of one colour shows that colour in
// the video area, keys reach the window, and closing the window, or ending the
// process politely, writes config.ini.
#include "filebytes.h"
#include "media.h"
#include "ordinaryuser.h"
#include "settingsfiles.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

// Last: Xlib's macros would clash with the headers above.
#include "x11window.h"

namespace {

using x11window::DisplayPtr;
using x11window::findWindow;
using x11window::requestClose;

bool isRed(const QColor &colour)
{
    return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
}

QString configPath()
{
    return QFileInfo(QStringLiteral(QUORVIN_PROGRAM)).absolutePath() +
           QStringLiteral("/config.ini");
}

QString redClip()
{
    // A name of its own, so no other test's window can pass for ours.
    return testmedia::clip(QStringLiteral("endtoend-red.mkv"),
                           {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("color=c=red:size=320x240:rate=25:duration=10"),
                            QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"),
                            QStringLiteral("2")});
}

const QByteArray RedClipTitle = "endtoend-red.mkv - Quorvin Video Player";

// The program started on the red clip; its error output is kept for the test.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        removeSettingsFiles(configPath());
        display.reset(XOpenDisplay(nullptr));
        ASSERT_TRUE(display);
    }

    void TearDown() override
    {
        if (player.state() != QProcess::NotRunning) {
            player.kill();
            player.waitForFinished();
        }
        removeSettingsFiles(configPath());
    }

    // Starts the program on the clip and waits for its window. `preload` is
    // a library put in front of the program's own.
    void start(const QString &preload = QString()) { launch({redClip()}, RedClipTitle, preload); }

    // Starts the program with these arguments and waits for a window with
    // this title.
    void launch(const QStringList &arguments, const QByteArray &title,
                const QString &preload = QString(),
                const QString &program = QStringLiteral(QUORVIN_PROGRAM))
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Mesa unloads its driver before the exit-time leak check, which then
        // cannot name the leaks' owner; the library tests check for leaks.
        QString asanOptions = QStringLiteral("detect_leaks=0");
        if (!preload.isEmpty()) {
            environment.insert(QStringLiteral("LD_PRELOAD"), preload);
            // The sanitizer runtime would insist on coming first.
            asanOptions += QStringLiteral(":verify_asan_link_order=0");
        }
        environment.insert(QStringLiteral("ASAN_OPTIONS"), asanOptions);
        for (const QString &name : environmentChanges.keys()) {
            environment.insert(name, environmentChanges.value(name));
        }
        player.setProcessEnvironment(environment);
        if (asOrdinaryUser) {
            player.setChildProcessModifier([] {
                // Group first: only root may change it.
                if (::setgid(OrdinaryUser::NobodyId) != 0 ||
                    ::setuid(OrdinaryUser::NobodyId) != 0) {
                    ::_exit(126);
                }
            });
        }
        player.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        player.start(program, arguments);
        ASSERT_TRUE(player.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                window = findWindow(display.get(), DefaultRootWindow(display.get()), title);
                return window != 0;
            },
            20000))
            << "no window titled " << title.constData();
        // Qt names the window before it maps it; the X server refuses the
        // focus, and xdotool a key, for a window that cannot be seen yet.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                XWindowAttributes attributes{};
                return XGetWindowAttributes(display.get(), window, &attributes) != 0 &&
                       attributes.map_state == IsViewable;
            },
            20000))
            << "the window titled " << title.constData() << " was not shown";
    }

    // Waits for the program to end by itself and checks it ended well.
    void expectCleanEnd()
    {
        if (!player.waitForFinished(60000)) {
            // Say where it hangs before giving up on it.
            QProcess::execute(QStringLiteral("gdb"), {"-p", QString::number(player.processId()),
                                                      "-batch", "-ex", "thread apply all bt"});
            player.kill();
            player.waitForFinished();
            FAIL() << "the program did not end";
        }
        EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(player.exitCode(), 0);
    }

    // Defaults put the window at 100,100 and 500 by 400; the video area is
    // its upper part. Looks at its middle until the engine has drawn.
    static void expectRedVideo()
    {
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
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QStringLiteral("endtoend-failed.png"));
        }
        EXPECT_TRUE(red) << "middle of the video area is " << seen.name().toStdString();
    }

    QByteArray errorOutput()
    {
        m_errors += player.readAllStandardError();
        return m_errors;
    }

    static QByteArray readConfig()
    {
        QFile saved(configPath());
        return saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray();
    }

    DisplayPtr display;
    QProcess player;
    Window window = 0;
    // Set before Launch: variables the program gets on top of ours, and
    // whether it runs with an ordinary user's rights (when we are root).
    QProcessEnvironment environmentChanges;
    bool asOrdinaryUser = false;

private:
    QByteArray m_errors;
};

} // namespace

TEST_F(ProgramTest, ShowsTheVideoAndSavesItsSettingsOnClose)
{
    ASSERT_NO_FATAL_FAILURE(start());
    expectRedVideo();

    requestClose(display.get(), window);
    expectCleanEnd();

    const QByteArray text = readConfig();
    EXPECT_TRUE(text.contains("[Window]\nLeft=100\nTop=100\nWidth=500\nHeight=400\n"))
        << text.constData();
    EXPECT_TRUE(text.contains("[Audio]\nVolume=100")) << text.constData();
}

// The engine library is mapped on a worker while the windows are built. Here
// the worker always gets as far as its first library call before the thread
// that started it goes on, the order a loaded machine produces now and then:
// the GUI thread must still be Qt's main thread, and a key pressed on the
// window must still work.
TEST_F(ProgramTest, KeysWorkWhenTheWorkerBeginsMappingTheEngineFirst)
{
    ASSERT_NO_FATAL_FAILURE(start(QStringLiteral(QUORVIN_START_GATE)));

    const int screenWidth = DisplayWidth(display.get(), DefaultScreen(display.get()));
    const int screenHeight = DisplayHeight(display.get(), DefaultScreen(display.get()));
    const auto size = [&] {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display.get(), window, &attributes);
        return QSize(attributes.width, attributes.height);
    };
    ASSERT_NE(size(), QSize(screenWidth, screenHeight));
    // F toggles fullscreen, through the application-wide key handling.
    const int pressed =
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                           QString::number(window), QStringLiteral("key"), QStringLiteral("f")});
    ASSERT_EQ(pressed, 0) << "xdotool could not press F";
    EXPECT_TRUE(QTest::qWaitFor([&] { return size() == QSize(screenWidth, screenHeight); }, 10000))
        << "F did not make the window fullscreen";
    EXPECT_FALSE(errorOutput().contains("not created in the main() thread"))
        << errorOutput().constData();
    EXPECT_FALSE(errorOutput().contains("start gate")) << errorOutput().constData();

    requestClose(display.get(), window);
    expectCleanEnd();
}

// An installed program's folder takes no file. The settings left there by a
// portable copy are read once and written, whole, into the user's XDG
// folder, which the program makes; the old file stays as it was.
TEST_F(ProgramTest, AProgramInAReadOnlyFolderKeepsItsSettingsInTheUsersFolder)
{
    // Beside the program, so a hard link can stand for a copy of it.
    QTemporaryDir root(QFileInfo(QStringLiteral(QUORVIN_PROGRAM)).absolutePath() +
                       QStringLiteral("/installed-XXXXXX"));
    ASSERT_TRUE(root.isValid());
    const QString bin = root.filePath(QStringLiteral("bin"));
    const QString home = root.filePath(QStringLiteral("home"));
    const QString program = bin + QStringLiteral("/quorvin");
    ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(home));
    ASSERT_EQ(::link(QUORVIN_PROGRAM, QFile::encodeName(program).constData()), 0);
    const QByteArray stored("; mine\n[Subtitles]\nSize=20\nName=Arial\nColor=FFFFFF\n\n"
                            "[Screenshot]\nLocation=0\nPath=\n\n"
                            "[Window]\nLeft=100\nTop=100\nWidth=500\nHeight=400\n\n"
                            "[Audio]\nVolume=37\n\n[Other]\nKey=kept\n");
    ASSERT_TRUE(writeFileBytes(bin + QStringLiteral("/config.ini"), stored));
    ASSERT_TRUE(OrdinaryUser::own(home));
    const auto open =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(root.path(), open));
    ASSERT_TRUE(QFile::setPermissions(bin, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                               QFile::ExeOther));
    const auto reopen = qScopeGuard([&] { QFile::setPermissions(bin, open); });
    environmentChanges.insert(QStringLiteral("HOME"), home);
    environmentChanges.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    // Root writes into any folder; an ordinary user's rights make it read-only.
    asOrdinaryUser = ::geteuid() == 0;

    launch({}, "Quorvin Video Player", QString(), program);
    requestClose(display.get(), window);
    expectCleanEnd();
    EXPECT_EQ(readFileBytes(home + QStringLiteral("/config/quorvin/config.ini")), stored);
    EXPECT_EQ(readFileBytes(bin + QStringLiteral("/config.ini")), stored);
    EXPECT_EQ(QDir(bin).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("config.ini"), QStringLiteral("quorvin")}));
}

// Asking for help, the version or a renderer that does not exist answers on
// the terminal and opens no window.
TEST(ProgramOptions, AnswerWithoutAWindow)
{
    const struct {
        QStringList arguments;
        int exitCode;
        const char *output;
        const char *errors;
    } cases[] = {
        {{"--version"}, 0, "Quorvin Video Player 0.1\n", ""},
        {{"--help"}, 0, "--renderer <embed|opengl|sdl>", ""},
        {{"--renderer", "vulkan", "a.mkv"}, 2, "", "unknown renderer \"vulkan\""},
        {{"--volume", "5"}, 2, "", "volume"},
    };
    for (const auto &item : cases) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUORVIN_PROGRAM), item.arguments);
        const std::string said = item.arguments.join(QLatin1Char(' ')).toStdString();
        ASSERT_TRUE(program.waitForFinished(20000)) << said << ": still running";
        EXPECT_EQ(program.exitCode(), item.exitCode) << said;
        EXPECT_TRUE(program.readAllStandardOutput().contains(item.output)) << said;
        EXPECT_TRUE(program.readAllStandardError().contains(item.errors)) << said;
    }
}

// A file may be named like one of Qt's own options; after "--" it is still a
// file. The renderer option reaches the player: the OpenGL renderer draws.
TEST_F(ProgramTest, PlaysAFileNamedLikeAnOptionWithTheChosenRenderer)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QFile::copy(redClip(), folder.filePath(QStringLiteral("-reverse"))));
    player.setWorkingDirectory(folder.path());
    ASSERT_NO_FATAL_FAILURE(launch({QStringLiteral("--renderer"), QStringLiteral("opengl"),
                                    QStringLiteral("--"), QStringLiteral("-reverse")},
                                   "-reverse - Quorvin Video Player"));
    expectRedVideo();
    requestClose(display.get(), window);
    expectCleanEnd();
}

// Settings that cannot be written at the close (here the disk is full) leave
// the old file whole and the program still ends. Closed by the user, it says
// why in a box first; ended by a logout or kill, only on its error output, as
// a box would keep it from ending.
TEST_F(ProgramTest, SettingsThatCannotBeWrittenLeaveTheOldFileAndTheProgramEnds)
{
    const QByteArray stored("; mine\n[Audio]\nVolume=50\n");
    player.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    for (const bool byUser : {true, false}) {
        SCOPED_TRACE(byUser ? "closed by the user" : "terminated");
        {
            QFile old(configPath());
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(stored);
        }
        ASSERT_NO_FATAL_FAILURE(start());
        if (byUser) {
            requestClose(display.get(), window);
            Window box = 0;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    box = findWindow(display.get(), DefaultRootWindow(display.get()),
                                     "Quorvin Video Player");
                    return box != 0;
                },
                20000))
                << "the user was not told";
            requestClose(display.get(), box);
        } else {
            ASSERT_EQ(::kill(static_cast<pid_t>(player.processId()), SIGTERM), 0);
        }
        expectCleanEnd();
        EXPECT_EQ(readConfig(), stored);
        EXPECT_TRUE(errorOutput().contains(configPath().toUtf8())) << errorOutput().constData();
    }
}

// Other names that a command line could take for something else, as a person
// types them: after "--", or behind "./". "-" alone is what the engine reads
// as its standard input; the file of that name plays all the same.
TEST_F(ProgramTest, PlaysFilesNamedLikeOptionsGivenAsAPersonTypesThem)
{
    const struct {
        const char *file;
        QStringList arguments;
        QByteArray title;
    } cases[] = {
        {"-style", {"--", "-style"}, "-style - Quorvin Video Player"},
        {"-reverse", {"./-reverse"}, "-reverse - Quorvin Video Player"},
        {"-", {"--", "-"}, "- - Quorvin Video Player"},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.file);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QFile::copy(redClip(), folder.filePath(QLatin1String(item.file))));
        player.setWorkingDirectory(folder.path());
        ASSERT_NO_FATAL_FAILURE(launch(item.arguments, item.title));
        expectRedVideo();
        requestClose(display.get(), window);
        expectCleanEnd();
    }
}

// "fdclose://3" names the program's own descriptor 3, its connection to the
// X server: given to the engine it took that connection, and the window froze
// for good, deaf to its close button and to SIGTERM. The name is refused; the
// program stays alive, and a close or SIGTERM ends it at once with the
// settings written.
TEST_F(ProgramTest, AnEngineProtocolNameLeavesTheProgramAliveAndEndable)
{
    for (const bool byUser : {true, false}) {
        SCOPED_TRACE(byUser ? "closed by the user" : "terminated");
        removeSettingsFiles(configPath());
        // Through a shell that frees descriptor 3, so that the program's
        // first own descriptor, its X connection, gets that number, as it
        // does when a person starts it.
        ASSERT_NO_FATAL_FAILURE(
            launch({QStringLiteral("-c"), QStringLiteral("exec 3>&-; exec \"$0\" fdclose://3"),
                    QStringLiteral(QUORVIN_PROGRAM)},
                   "Quorvin Video Player", QString(), QStringLiteral("/bin/sh")));
        if (byUser) {
            requestClose(display.get(), window);
        } else {
            ASSERT_EQ(::kill(static_cast<pid_t>(player.processId()), SIGTERM), 0);
        }
        const bool ended = player.waitForFinished(5000);
        if (!ended) {
            player.kill();
            player.waitForFinished();
        }
        ASSERT_TRUE(ended) << "did not end within 5 s";
        EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(player.exitCode(), 0);
        EXPECT_TRUE(readConfig().contains("[Window]\n")) << readConfig().constData();
    }
}

// A name that is not UTF-8, as a shell hands it over: the file plays, and
// the caption shows a replacement character for the byte.
TEST_F(ProgramTest, PlaysAFileWhoseNameIsNotUtf8)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("/bin/sh"),
                          {QStringLiteral("-c"),
                           QStringLiteral("cd \"$1\" && cp \"$0\" \"$(printf 'caf\\351.mkv')\""),
                           redClip(), folder.path()}),
        0);
    player.setWorkingDirectory(folder.path());
    // QProcess would encode the name as UTF-8; the shell passes the byte.
    ASSERT_NO_FATAL_FAILURE(
        launch({QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf 'caf\\351.mkv')\""),
                QStringLiteral(QUORVIN_PROGRAM)},
               "caf\xEF\xBF\xBD.mkv - Quorvin Video Player", QString(), QStringLiteral("/bin/sh")));
    expectRedVideo();
    requestClose(display.get(), window);
    expectCleanEnd();
}

// A logout, kill or Ctrl+C ends the program as closing its window does.
class PoliteEndTest : public ProgramTest, public ::testing::WithParamInterface<int> {};

TEST_P(PoliteEndTest, SavesTheSettingsAndEndsCleanly)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(::kill(static_cast<pid_t>(player.processId()), GetParam()), 0);
    expectCleanEnd();
    const QByteArray text = readConfig();
    EXPECT_TRUE(text.contains("[Window]\nLeft=100\nTop=100\nWidth=500\nHeight=400\n"))
        << text.constData();
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, PoliteEndTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto &tested) {
                             switch (tested.param) {
                             case SIGTERM:
                                 return std::string("Terminate");
                             case SIGHUP:
                                 return std::string("HangUp");
                             default:
                                 return std::string("Interrupt");
                             }
                         });

// A killed program cannot save at its end: it saves where a file stands
// while it plays, not at every report of the position but often enough that
// a kill loses less than 10 s. Started again, the file goes on from there.
TEST_F(ProgramTest, AKilledProgramResumesWhereItLastSaved)
{
    // Six minutes, longer than the five below which a file starts from the
    // beginning, made small.
    const QString clip =
        testmedia::clip(QStringLiteral("endtoend-6min.mkv"),
                        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("testsrc2=size=64x48:rate=5:duration=360"),
                         QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"),
                         QStringLiteral("10"), QStringLiteral("-g"), QStringLiteral("50")});
    const QByteArray title = "endtoend-6min.mkv - Quorvin Video Player";
    const QString positionsFile =
        QFileInfo(configPath()).absolutePath() + QStringLiteral("/positions.txt");
    // Where the positions file says the clip stands, -1 while it names none.
    const auto saved = [&] {
        for (const QByteArray &entry : readFileBytes(positionsFile).split('\n')) {
            const QList<QByteArray> fields = entry.split(' ');
            if (fields.size() >= 3 && entry.endsWith(QFile::encodeName(clip))) {
                return fields.at(0).toInt();
            }
        }
        return -1;
    };

    ASSERT_NO_FATAL_FAILURE(launch({clip}, title));
    // The keys seek only once the file is open; its first save shows it is.
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved() > 0; }, 20000)) << "not saved while playing";
    // Two minutes on, by the keys a person presses.
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                                 QString::number(window), QStringLiteral("key"),
                                 QStringLiteral("shift+Right"), QStringLiteral("shift+Right")}),
              0);
    int first = -1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (first = saved()) >= 120000; }, 20000))
        << "not saved after the seek: " << saved();
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    int second = -1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (second = saved()) != first; }, 20000));
    // Saved again after a while of playing, not at every report (seven a
    // second), and within 10 s of playing.
    EXPECT_GT(second - first, 5000);
    EXPECT_LE(second - first, 10000);
    EXPECT_LE(sinceFirst.elapsed(), 10500);

    ASSERT_EQ(::kill(static_cast<pid_t>(player.processId()), SIGKILL), 0);
    ASSERT_TRUE(player.waitForFinished(10000));

    // Started again, it plays on from there: its own next save stands beyond
    // the place it was killed at, where a start from the beginning would be
    // some seconds in.
    ASSERT_NO_FATAL_FAILURE(launch({clip}, title));
    EXPECT_TRUE(QTest::qWaitFor([&] { return saved() > second; }, 20000))
        << "saved at " << saved() << ", killed after " << second;
    requestClose(display.get(), window);
    expectCleanEnd();
    EXPECT_GE(saved(), second);
}
