// Starts of the real program while one of the same user runs: they hand
// their files to it and end, and it plays or queues them in its one window.
// Each test has a runtime folder of its own, so the socket is its own.
#include "media.h"
#include "settingsfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Last: Xlib's macros would clash with the headers above.
#include "x11window.h"

namespace {

using x11window::DisplayPtr;

QString configPath()
{
    return QFileInfo(QStringLiteral(QUORVIN_PROGRAM)).absolutePath() +
           QStringLiteral("/config.ini");
}

QString clip(const char *name, const char *colour, int seconds)
{
    return testmedia::clip(
        QString::fromLatin1(name),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("color=c=%1:size=320x240:rate=25:duration=%2").arg(colour).arg(seconds),
         QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"),
         QStringLiteral("2")});
}

QByteArray titleOf(const QString &file)
{
    return QFileInfo(file).fileName().toUtf8() + " - Quorvin Video Player";
}

class OneWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        removeSettingsFiles(configPath());
        display.reset(XOpenDisplay(nullptr));
        ASSERT_TRUE(display);
        ASSERT_TRUE(runtime.isValid());
        ASSERT_TRUE(QFile::setPermissions(runtime.path(),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void TearDown() override
    {
        for (const auto &process : processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        }
        removeSettingsFiles(configPath());
    }

    // Starts the program with these arguments and the test's runtime folder;
    // its error output is kept for the test with `keepErrors`.
    QProcess *start(const QStringList &arguments, bool keepErrors = false)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Mesa unloads its driver before the exit-time leak check, which then
        // cannot name the leaks' owner; the library tests check for leaks.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(keepErrors ? QProcess::ForwardedOutputChannel
                                                  : QProcess::ForwardedChannels);
        process->start(QStringLiteral(QUORVIN_PROGRAM), arguments);
        EXPECT_TRUE(process->waitForStarted());
        processes.push_back(std::move(process));
        return processes.back().get();
    }

    // Starts the program and expects it to end by itself with 0 soon: it has
    // handed its request over and opened no window.
    void expectHandedOver(const QStringList &arguments)
    {
        QProcess *process = start(arguments);
        const std::string said = arguments.join(QLatin1Char(' ')).toStdString();
        ASSERT_TRUE(process->waitForFinished(20000)) << said << ": still running";
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit) << said;
        EXPECT_EQ(process->exitCode(), 0) << said;
    }

    // Waits for a window with this title; 0 when none comes.
    Window waitForWindow(const QByteArray &title)
    {
        Window window = 0;
        // No window is told by the 0 it answers.
        (void)QTest::qWaitFor(
            [&] {
                window =
                    x11window::findWindow(display.get(), DefaultRootWindow(display.get()), title);
                return window != 0;
            },
            20000);
        return window;
    }

    // Waits until `window` bears this title.
    bool waitForTitle(Window window, const QByteArray &title)
    {
        return QTest::qWaitFor([&] { return x11window::utf8Title(display.get(), window) == title; },
                               20000);
    }

    // The error output of the program started with Start, gathered.
    QByteArray errorsOf(QProcess *process)
    {
        m_errors += process->readAllStandardError();
        return m_errors;
    }

    QString socketPath() const { return runtime.filePath(QStringLiteral("quorvin.socket")); }

    DisplayPtr display;
    QTemporaryDir runtime;
    std::vector<std::unique_ptr<QProcess>> processes;

private:
    QByteArray m_errors;
};

} // namespace

// Two starts at the same moment: one ends at once, the other plays the
// second's file in its window. Both files are in its playlist: started
// again, the first one's file plays, and at its end the playlist moves on
// to the second's.
TEST_F(OneWindowTest, TwoStartsTogetherEndWithOneWindowHoldingBothFiles)
{
    const QString files[] = {clip("onewindow-red.mkv", "red", 2),
                             clip("onewindow-blue.mkv", "blue", 2)};
    QProcess *first = start({files[0]});
    QProcess *second = start({files[1]});
    QProcess *ended = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QProcess *process : {first, second}) {
                if (process->state() == QProcess::NotRunning) {
                    ended = process;
                }
            }
            return ended != nullptr;
        },
        20000))
        << "both still run";
    EXPECT_EQ(ended->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ended->exitCode(), 0);
    QProcess *survivor = ended == first ? second : first;
    const QString handed = ended == first ? files[0] : files[1];
    const QString own = ended == first ? files[1] : files[0];
    ASSERT_EQ(survivor->state(), QProcess::Running);

    const Window window = waitForWindow(titleOf(handed));
    ASSERT_NE(window, 0u) << "the handed file does not play";

    ASSERT_NO_FATAL_FAILURE(expectHandedOver({own}));
    EXPECT_TRUE(waitForTitle(window, titleOf(own)));
    EXPECT_TRUE(waitForTitle(window, titleOf(handed))) << "the playlist did not move on to it";
    EXPECT_EQ(survivor->state(), QProcess::Running);
}

// --enqueue and a start without a file leave the playing file playing; the
// queued file follows it. --new-window opens a window of its own.
TEST_F(OneWindowTest, EnqueueAndAStartWithoutFileDoNotInterrupt)
{
    const QString playing = clip("onewindow-green.mkv", "green", 6);
    const QString queued = clip("onewindow-yellow.mkv", "yellow", 10);
    QProcess *player = start({playing});
    const Window window = waitForWindow(titleOf(playing));
    ASSERT_NE(window, 0u);

    ASSERT_NO_FATAL_FAILURE(expectHandedOver({QStringLiteral("--enqueue"), queued}));
    ASSERT_NO_FATAL_FAILURE(expectHandedOver({}));
    EXPECT_EQ(x11window::utf8Title(display.get(), window), titleOf(playing));
    // Not before the playing file's end, which is seconds away.
    EXPECT_TRUE(waitForTitle(window, titleOf(queued)));

    QProcess *separate = start({QStringLiteral("--new-window"), playing});
    // Another window than the first: that one may still bear the old title
    // in its older WM_NAME for a moment, as Qt sets the two one after the
    // other.
    Window other = 0;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            other = x11window::findWindow(display.get(), DefaultRootWindow(display.get()),
                                          titleOf(playing));
            return other != 0 && other != window;
        },
        20000))
        << "--new-window opened no window";
    EXPECT_EQ(separate->state(), QProcess::Running);
    EXPECT_EQ(player->state(), QProcess::Running);
}

// A player killed outright leaves its socket file behind; the next start
// takes it over and so takes the requests of the starts after it.
TEST_F(OneWindowTest, ASocketLeftByAKilledPlayerIsTakenOver)
{
    const QString first = clip("onewindow-red.mkv", "red", 2);
    const QString later = clip("onewindow-yellow.mkv", "yellow", 10);
    QProcess *killed = start({first});
    ASSERT_NE(waitForWindow(titleOf(first)), 0u);
    ASSERT_EQ(::kill(static_cast<pid_t>(killed->processId()), SIGKILL), 0);
    ASSERT_TRUE(killed->waitForFinished());
    ASSERT_TRUE(QFileInfo::exists(socketPath())) << "no socket was left behind";

    QProcess *player = start({first});
    const Window window = waitForWindow(titleOf(first));
    ASSERT_NE(window, 0u);
    ASSERT_NO_FATAL_FAILURE(expectHandedOver({later}));
    EXPECT_TRUE(waitForTitle(window, titleOf(later)));
    EXPECT_EQ(player->state(), QProcess::Running);
}

// Bytes that are no request of ours, written straight to the socket, are
// dropped unanswered and logged; a well-formed request naming an engine
// protocol is taken, and the name refused as on the command line. The
// player goes on and takes the next request.
TEST_F(OneWindowTest, MalformedAndOversizedMessagesAreIgnoredAndLogged)
{
    const QString playing = clip("onewindow-yellow.mkv", "yellow", 10);
    const QString later = clip("onewindow-blue.mkv", "blue", 2);
    QProcess *player = start({playing}, true);
    const Window window = waitForWindow(titleOf(playing));
    ASSERT_NE(window, 0u);

    // The length first, big-endian, then the body.
    const auto framed = [](const QByteArray &body) {
        const auto size = static_cast<uint32_t>(body.size());
        const char length[] = {char(size >> 24), char(size >> 16 & 0xFF), char(size >> 8 & 0xFF),
                               char(size & 0xFF)};
        return QByteArray(length, 4) + body;
    };
    const struct {
        const char *what;
        QByteArray bytes;
        bool answered;
        const char *logged;
    } cases[] = {
        {"another version", framed(QByteArray("quorvin 2\0play\0/\0a.mkv\0", 23)), false,
         "version"},
        {"not NUL-ended", framed("hello"), false, "cut short"},
        {"over 1 MiB", QByteArray("\x00\x10\x00\x01", 4) + QByteArray(4096, 'a'), false,
         "1048577 bytes long"},
        {"an engine protocol", framed(QByteArray("quorvin 1\0play\0/\0fdclose://3\0", 29)), true,
         nullptr},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.what);
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        ASSERT_TRUE(socket.waitForConnected(5000)) << socket.errorString().toStdString();
        socket.write(item.bytes);
        // The player ends the connection either way.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return socket.state() == QLocalSocket::UnconnectedState; }, 10000));
        EXPECT_EQ(socket.readAll(), item.answered ? QByteArray("\x01") : QByteArray());
        if (item.logged) {
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return errorsOf(player).contains(item.logged); }, 10000))
                << errorsOf(player).constData();
        }
    }
    EXPECT_EQ(x11window::utf8Title(display.get(), window), titleOf(playing));
    ASSERT_NO_FATAL_FAILURE(expectHandedOver({later}));
    EXPECT_TRUE(waitForTitle(window, titleOf(later)));
    EXPECT_EQ(player->state(), QProcess::Running);
}
