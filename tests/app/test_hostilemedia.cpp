// What users and files bring that is not a good film: damaged and odd files
// played one after another, names in any script or shape, and network
// addresses that refuse, stall or break off. The window must stay alive and
// responsive, tell the user what the engine says went wrong, and keep its
// caption, playlist and controls true to what is (not) playing.
#include "controls.h"
#include "filebytes.h"
#include "media.h"
#include "playlist/playlist.h"
#include "windowfixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <random>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString TitleSuffix = QStringLiteral(" - Quorvin Video Player");

// The largest gap between the ticks of a 20 ms timer on the GUI thread while
// it lives: how long the window was deaf at worst.
class GuiGapWatch {
public:
    GuiGapWatch()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(20);
        m_clock.start();
    }
    qint64 largestGapMs()
    {
        tick();
        return m_largest;
    }
    // What was going on during the largest gap, for the report.
    void setDoing(const QString &doing) { m_doing = doing; }
    QString doingAtLargest() const { return m_doingAtLargest; }

private:
    void tick()
    {
        const qint64 gap = m_clock.restart();
        if (gap > m_largest) {
            m_largest = gap;
            m_doingAtLargest = m_doing;
        }
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_largest = 0;
    QString m_doing;
    QString m_doingAtLargest;
};

// A hang, not slowness: the target of 200 ms is measured by
// bench/hostile_media.sh on a quiet build; here a blocked window fails.
constexpr qint64 HangMs = 2000;

// The id of the sound-off request: its answer is not waited for.
constexpr int32_t SoundOffReply = 1;

// The damaged files, made afresh from good ones at each run with a fixed
// seed. Kinds take turns, so any count from 7 up holds every kind.
class DamagedFiles {
public:
    explicit DamagedFiles(const QString &folder) : m_folder(folder)
    {
        m_mkv = readFileBytes(testmedia::videoWithAudio(10));
        m_mp4 = readFileBytes(testmedia::clip(
            QStringLiteral("hostile-source.mp4"),
            {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
             QStringLiteral("testsrc2=size=160x120:rate=25:duration=3"), QStringLiteral("-f"),
             QStringLiteral("lavfi"), QStringLiteral("-i"),
             QStringLiteral("sine=frequency=440:duration=3"), QStringLiteral("-c:v"),
             QStringLiteral("mpeg4"), QStringLiteral("-c:a"), QStringLiteral("aac"),
             QStringLiteral("-shortest")}));
        m_png = readFileBytes(
            testmedia::clip(QStringLiteral("hostile-image.png"),
                            {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                             QStringLiteral("testsrc2=size=64x48"), QStringLiteral("-frames:v"),
                             QStringLiteral("1")}));
    }

    bool isValid() const { return !m_mkv.isEmpty() && !m_mp4.isEmpty() && !m_png.isEmpty(); }

    // Makes damaged file number n and answers its path ("" when it could not
    // be made).
    QString make(int n)
    {
        static const char *const extensions[] = {".mkv", ".mp4", ".avi", ".mp3", ".webm"};
        const QString extension = QLatin1String(extensions[n / Kinds % std::size(extensions)]);
        const int round = n / Kinds;
        const QByteArray &source = round % 2 ? m_mp4 : m_mkv;
        const QString base =
            m_folder + QStringLiteral("/damaged-%1").arg(n, 3, 10, QLatin1Char('0'));
        switch (n % Kinds) {
        case 0: { // cut short: in the header, in the first packets, near the end
            static const double cuts[] = {0.0, 0.0005, 0.004, 0.03, 0.1, 0.33, 0.5, 0.9, 0.999};
            const auto size =
                static_cast<qsizetype>(source.size() * cuts[round / 2 % std::size(cuts)]);
            return written(base + QStringLiteral("-cut") + extension,
                           source.left(size + round % 2));
        }
        case 1: { // bytes flipped: from a few to many, anywhere
            QByteArray bytes = source;
            const int flips = 1 << (round % 13);
            std::uniform_int_distribution<qsizetype> where(0, bytes.size() - 1);
            for (int i = 0; i < flips; ++i) {
                bytes[where(m_random)] = static_cast<char>(bytes[where(m_random)] ^ 0x5A);
            }
            return written(base + QStringLiteral("-flipped") + extension, bytes);
        }
        case 2: { // zero bytes, none at all up to a megabyte
            static const qsizetype sizes[] = {0, 1, 4096, 1 << 20};
            return written(base + QStringLiteral("-zeros") + extension,
                           QByteArray(sizes[round % std::size(sizes)], '\0'));
        }
        case 3: { // random bytes under a media name
            static const qsizetype sizes[] = {1, 188, 4096, 65536, 1 << 20};
            QByteArray bytes(sizes[round % std::size(sizes)], '\0');
            std::uniform_int_distribution<int> byte(0, 255);
            for (char &b : bytes) {
                b = static_cast<char>(byte(m_random));
            }
            return written(base + QStringLiteral("-random") + extension, bytes);
        }
        case 4: // a picture, under its own name and under a film's
            return written(base + (round % 2 ? QStringLiteral("-image.png")
                                             : QStringLiteral("-image") + extension),
                           m_png);
        case 5: { // a folder with a media name, empty or holding junk
            const QString folder = base + QStringLiteral("-folder") + extension;
            if (!QDir().mkpath(folder)) {
                return QString();
            }
            if (round % 2 && !writeFileBytes(folder + QStringLiteral("/junk.mkv"), "not a film")) {
                return QString();
            }
            return folder;
        }
        default: // nothing there
            return base + QStringLiteral("-missing") + extension;
        }
    }

    static constexpr int Kinds = 7;

private:
    static QString written(const QString &path, const QByteArray &bytes)
    {
        return writeFileBytes(path, bytes) ? path : QString();
    }

    QString m_folder;
    QByteArray m_mkv;
    QByteArray m_mp4;
    QByteArray m_png;
    std::mt19937 m_random{20261217};
};

// How many damaged files a run plays; the bench plays 300 on a quiet build.
int damagedFileCount()
{
    const int asked = qEnvironmentVariableIntValue("QUORVIN_HOSTILE_FILES");
    return asked > 0 ? asked : 70;
}

// A film whose index (the "moov" box) comes after its data, as ffmpeg writes
// an .mp4 unless told to move it to the front: a player that cannot go back
// in the stream finds the index only after all the data has gone by.
QString indexLastMp4()
{
    return testmedia::clip(QStringLiteral("index-last.mp4"),
                           {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("testsrc2=size=320x240:rate=25:duration=10"),
                            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("sine=frequency=440:duration=10"),
                            QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-c:a"),
                            QStringLiteral("aac"), QStringLiteral("-shortest")});
}

// The same film with its index in front.
QString indexFirstMp4()
{
    return testmedia::clip(QStringLiteral("index-first.mp4"),
                           {QStringLiteral("-i"), indexLastMp4(), QStringLiteral("-c"),
                            QStringLiteral("copy"), QStringLiteral("-movflags"),
                            QStringLiteral("+faststart")});
}

// A web server on this machine that answers every request with the same
// bytes, whatever range was asked for. With close set it hangs up once they
// are sent, as a plain file server that knows nothing of ranges does;
// otherwise it keeps the connection open and sends nothing more.
class OneAnswerServer {
public:
    OneAnswerServer(const QByteArray &answer, bool close) : m_answer(answer)
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this, close] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                m_sockets << socket;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, close] {
                    if (socket->readAll().contains("\r\n\r\n")) {
                        ++m_requests;
                        socket->write(m_answer);
                        if (close) {
                            socket->disconnectFromHost();
                        }
                    }
                });
            }
        });
    }
    ~OneAnswerServer() { hangUp(); }

    // A whole file as a plain file server sends it: no word of ranges.
    static QByteArray wholeFile(const QByteArray &body, qsizetype sent = -1)
    {
        return "HTTP/1.0 200 OK\r\nContent-Type: video/mp4\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\n\r\n" + (sent < 0 ? body : body.left(sent));
    }

    bool isListening() const { return m_server.isListening(); }
    QString url(const QString &name) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(name);
    }
    // Requests answered so far.
    int requests() const { return m_requests; }
    // Every answer has left for the client.
    bool allSent() const
    {
        return m_requests > 0 && std::all_of(m_sockets.begin(), m_sockets.end(), [](auto &socket) {
                   return !socket || socket->bytesToWrite() == 0;
               });
    }
    void hangUp()
    {
        for (QTcpSocket *socket : std::as_const(m_sockets)) {
            if (socket) {
                socket->abort();
            }
        }
    }

private:
    QTcpServer m_server;
    QByteArray m_answer;
    QList<QPointer<QTcpSocket>> m_sockets;
    int m_requests = 0;
};

class HostileMediaTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        create();
        ASSERT_NO_FATAL_FAILURE(show());
    }

    QLabel *errorText() { return control<QLabel>(form, "PlaybackErrorText"); }

    // Plays through the window and waits until the engine has either loaded
    // the file or given up on it; answers whether it failed.
    bool playAndSettle(const QString &path)
    {
        QSignalSpy loaded(form->player(), &MpvPlayer::fileLoaded);
        QSignalSpy failed(form->player(), &MpvPlayer::playbackFailed);
        form->controller()->playFile(path);
        // Without waiting: an option set while the engine opens a file waits
        // for it, and the stall measured would be this test's own.
        form->player()->sendCommand(
            {QStringLiteral("set"), QStringLiteral("ao"), QStringLiteral("null")}, SoundOffReply);
        const bool settled =
            QTest::qWaitFor([&] { return !loaded.isEmpty() || !failed.isEmpty(); }, 20000);
        EXPECT_TRUE(settled) << "neither loaded nor failed: " << path.toStdString();
        return !failed.isEmpty();
    }

    // The caption names the file the window holds as current, and that file
    // is listed exactly once.
    void expectCaptionAndListAgree(const QString &played)
    {
        const QString current = form->controller()->currentFile();
        EXPECT_EQ(form->windowTitle(), QFileInfo(current).fileName() + TitleSuffix);
        EXPECT_EQ(form->playlist().entries().count(current), 1) << current.toStdString();
        EXPECT_EQ(form->playlist().entries().count(played), 1) << played.toStdString();
    }

    // The controls as Stop leaves them: nothing claims that a file plays.
    void expectStoppedControls()
    {
        EXPECT_TRUE(control<QToolButton>(form, "SpeedButton1")->isVisible()) << "play button";
        EXPECT_FALSE(control<QToolButton>(form, "SpeedButton9")->isVisible()) << "pause button";
        EXPECT_EQ(control<QWidget>(form, "Panel2")->width(), 0) << "progress";
        EXPECT_EQ(control<QLabel>(form, "CurTime")->text(), QStringLiteral("00:00:00"));
        EXPECT_EQ(control<QLabel>(form, "TotalTime")->text(), QStringLiteral("00:00:00"));
        EXPECT_FALSE(form->controller()->isLoading());
        EXPECT_TRUE(form->player()->isPaused());
    }

    // A good file plays after whatever came before: it loads and its position
    // moves on, with no failure text left over.
    void expectGoodFilePlays()
    {
        const QString good = testmedia::videoWithAudio(10);
        ASSERT_FALSE(playAndSettle(good)) << errorText()->text().toStdString();
        EXPECT_TRUE(errorText()->text().isEmpty());
        EXPECT_TRUE(control<QToolButton>(form, "SpeedButton9")->isVisible()) << "pause button";
        QSignalSpy moved(form->player(), &MpvPlayer::positionChanged);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !moved.isEmpty() && moved.last().at(0).toInt() > 200; }, 15000));
        EXPECT_EQ(form->windowTitle(), QFileInfo(good).fileName() + TitleSuffix);
    }

    // Whether the middle of the video area shows red on the screen.
    bool videoShowsRed()
    {
        const QPoint middle = form->player()->mapToGlobal(form->player()->rect().center());
        const QColor colour =
            QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixelColor(middle);
        return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
    }

    QTemporaryDir folder;
};

// Damaged files one after another, then a good one. Files the engine cannot
// open say so with its reason and leave the controls stopped; files it can
// open in part simply play; nothing brings the window down or holds it.
TEST_F(HostileMediaTest, DamagedFilesInARowLeaveTheWindowWhole)
{
    DamagedFiles damaged(folder.path());
    ASSERT_TRUE(damaged.isValid());
    const int count = damagedFileCount();
    std::set<int> kindsFailed;
    int failures = 0;
    GuiGapWatch watch;
    for (int n = 0; n < count; ++n) {
        const QString path = damaged.make(n);
        ASSERT_FALSE(path.isEmpty()) << "could not make damaged file " << n;
        watch.setDoing(QFileInfo(path).fileName());
        const bool failed = playAndSettle(path);
        ASSERT_NO_FATAL_FAILURE(expectCaptionAndListAgree(path));
        if (failed) {
            ++failures;
            kindsFailed.insert(n % DamagedFiles::Kinds);
            // The reason stands beside the name of the file it belongs to.
            EXPECT_TRUE(errorText()->text().startsWith(
                QStringLiteral("Cannot play %1: ").arg(QFileInfo(path).fileName())))
                << errorText()->text().toStdString();
            expectStoppedControls();
        } else {
            EXPECT_TRUE(errorText()->text().isEmpty()) << errorText()->text().toStdString();
        }
        if (HasFailure()) {
            FAIL() << "at damaged file " << n << ": " << path.toStdString();
        }
    }
    // Every file was listed once, in order.
    EXPECT_EQ(form->playlist().size(), count);
    // Zero bytes, random bytes and a missing file can never play; they must
    // have been reported.
    for (int kind : {2, 6}) {
        EXPECT_TRUE(kindsFailed.count(kind)) << "kind " << kind << " was never reported";
    }
    watch.setDoing(QStringLiteral("the good file"));
    expectGoodFilePlays();
    const qint64 gap = watch.largestGapMs();
    std::printf("%d damaged files, %d reported as failed; largest GUI-thread gap: %lld ms "
                "(while playing %s)\n",
                count, failures, static_cast<long long>(gap), qPrintable(watch.doingAtLargest()));
    RecordProperty("largest_gui_gap_ms", static_cast<int>(gap));
    EXPECT_LT(gap, HangMs);
}

// Bench only (bench/hostile_media.sh runs them; the suite leaves them out):
// the GUI thread's largest stall while the engine waits on a server that
// accepts and never answers, and while the window seeks fifty times a second.
// They print their figure and check only that the window is still whole.
TEST_F(HostileMediaTest, DISABLED_BenchSilentServer)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> kept;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *socket = silent.nextPendingConnection()) {
            kept << socket;
        }
    });
    const QString url = QStringLiteral("http://127.0.0.1:%1/film.mkv").arg(silent.serverPort());
    GuiGapWatch watch;
    // Opened, waited on for two seconds and given up, five times over: the
    // engine's core works on the opening while the window goes on.
    for (int round = 0; round < 5; ++round) {
        watch.setDoing(QStringLiteral("round %1").arg(round));
        form->controller()->playFile(url);
        QTest::qWait(2000);
        ASSERT_TRUE(form->controller()->isLoading()) << "the silent server was answered";
        form->controller()->stop();
    }
    watch.setDoing(QStringLiteral("the good file"));
    expectGoodFilePlays();
    const qint64 gap = watch.largestGapMs();
    std::printf("silent server, %lld connections; largest GUI-thread gap: %lld ms (during %s)\n",
                static_cast<long long>(kept.size()), static_cast<long long>(gap),
                qPrintable(watch.doingAtLargest()));
    qDeleteAll(kept);
}

TEST_F(HostileMediaTest, DISABLED_BenchSeekStorm)
{
    playAndWait(testmedia::videoWithAudio(60));
    GuiGapWatch watch;
    watch.setDoing(QStringLiteral("the seek storm"));
    // 500 seeks 20 ms apart, across the film, as a fast drag of the seek bar.
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int32_t> anywhere(0, 58000);
    int seeks = 0;
    QTimer storm;
    QObject::connect(&storm, &QTimer::timeout, [&] {
        form->controller()->seek(anywhere(random));
        if (++seeks == 500) {
            storm.stop();
        }
    });
    storm.start(20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seeks == 500; }, 60000));
    watch.setDoing(QStringLiteral("after the storm"));
    form->controller()->seek(1000);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return std::abs(form->player()->positionMs() - 1000) < 2000; }, 10000))
        << form->player()->positionMs();
    const qint64 gap = watch.largestGapMs();
    std::printf("seek storm, %d seeks; largest GUI-thread gap: %lld ms (during %s)\n", seeks,
                static_cast<long long>(gap), qPrintable(watch.doingAtLargest()));
}

// A file that opens and later breaks off is no different for the controls:
// overwritten with junk while it plays, the engine stops at the damage and
// the window says so (or reaches the end, which pauses it).
TEST_F(HostileMediaTest, AFileOverwrittenWhilePlayingLeavesNoPlayingControls)
{
    const QString path = folder.filePath(QStringLiteral("overwritten.mkv"));
    ASSERT_TRUE(QFile::copy(testmedia::videoWithAudio(10), path));
    ASSERT_FALSE(playAndSettle(path));
    QSignalSpy moved(form->player(), &MpvPlayer::positionChanged);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !moved.isEmpty(); }, 15000));
    QSignalSpy ended(form->player(), &MpvPlayer::fileEnded);
    QSignalSpy failed(form->player(), &MpvPlayer::playbackFailed);
    // Cut to its first kilobyte: the rest the engine has not read yet is gone.
    ASSERT_TRUE(QFile::resize(path, 1024));
    form->player()->seek(8000, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ended.isEmpty(); }, 20000));
    if (!failed.isEmpty()) {
        EXPECT_TRUE(
            errorText()->text().startsWith(QStringLiteral("Cannot play overwritten.mkv: ")));
        expectStoppedControls();
    } else {
        // At the end the player pauses itself.
        EXPECT_TRUE(form->player()->isPaused());
    }
    expectGoodFilePlays();
}

// Names in many scripts and shapes: each plays, the engine opens that very
// file, the caption shows it, it is listed once, and a saved playlist reads
// back as it was. A name with a line break cannot live in a one-name-a-line
// file: saving refuses and says why, rather than write a list that reads
// back otherwise.
TEST_F(HostileMediaTest, NamesPlayListAndSurviveThePlaylistFile)
{
    const QString clip = testmedia::videoWithAudio(10);
    // Folders of 200 characters, deep enough to come near PATH_MAX (4096).
    QString deep = folder.path();
    while (deep.size() < 3800) {
        deep += QLatin1Char('/') + QString(200, QLatin1Char('d'));
    }
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString longName = QString(4000 - deep.size(), QLatin1Char('n')) + QStringLiteral(".mkv");

    const struct {
        QString path;    // relative ones are taken from the folder
        QString caption; // written out by hand
    } names[] = {
        {QStringLiteral("Café déjà vu – ça.mkv"), QStringLiteral("Café déjà vu – ça.mkv")},
        {QStringLiteral("Фильм о ёжике.mkv"), QStringLiteral("Фильм о ёжике.mkv")},
        {QStringLiteral("Ταινία ωμέγα.mkv"), QStringLiteral("Ταινία ωμέγα.mkv")},
        {QStringLiteral("映画の夜 电影.mkv"), QStringLiteral("映画の夜 电影.mkv")},
        {QStringLiteral("فيلم عربي.mkv"), QStringLiteral("فيلم عربي.mkv")},
        {QStringLiteral("🎬 clip 👩‍👩‍👧.mkv"),
         QStringLiteral("🎬 clip 👩‍👩‍👧.mkv")},
        {QStringLiteral("  spaces  around .mkv"), QStringLiteral("  spaces  around .mkv")},
        {QStringLiteral("a, b, and c.mkv"), QStringLiteral("a, b, and c.mkv")},
        {QStringLiteral("it's \"quoted\" `x`.mkv"), QStringLiteral("it's \"quoted\" `x`.mkv")},
        {QStringLiteral("-leading-dash.mkv"), QStringLiteral("-leading-dash.mkv")},
        {QStringLiteral("-"), QStringLiteral("-")}, // the engine's word for standard input
        {QStringLiteral("proto:colon.mkv"), QStringLiteral("colon.mkv")},
        {deep + QLatin1Char('/') + longName, longName},
        {QStringLiteral("two\nlines.mkv"), QStringLiteral("two\u240Alines.mkv")},
    };
    // Relative names are given as a person types them, from the folder.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    struct Restore {
        QString path;
        ~Restore() { QDir::setCurrent(path); }
    } restore{before};

    QStringList played;
    for (const auto &name : names) {
        SCOPED_TRACE(name.path.toStdString());
        ASSERT_TRUE(QFile::copy(clip, name.path));
        EXPECT_FALSE(playAndSettle(name.path)) << errorText()->text().toStdString();
        // The engine opened this very file, not a namesake or a stream.
        EXPECT_EQ(QFileInfo(form->player()->propertyString("path")).canonicalFilePath(),
                  QFileInfo(name.path).canonicalFilePath());
        EXPECT_EQ(form->player()->fileName(), name.path);
        EXPECT_EQ(form->windowTitle(), name.caption + TitleSuffix);
        EXPECT_EQ(form->playlist().entries().count(name.path), 1);
        played << name.path;
    }
    EXPECT_EQ(form->playlist().entries(), played);

    // Every name but the one with a line break reads back unchanged.
    QString answer = folder.filePath(QStringLiteral("names.qpl"));
    form->setPlaylistPathQuestions([&] { return answer; }, [&] { return answer; });
    const QString withBreak = played.takeLast();
    form->clearPlaylist();
    for (const QString &path : played) {
        form->addToPlaylist(path, false);
    }
    form->savePlaylist();
    form->clearPlaylist();
    form->loadPlaylist();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->playlist().size() > 0; }, 10000));
    EXPECT_EQ(form->playlist().entries(), played);

    // With it, nothing is written over the good file, and the user is told.
    const QByteArray saved = readFileBytes(answer);
    form->addToPlaylist(withBreak, false);
    MessageBoxAnswerer boxes;
    form->savePlaylist();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("line break")))
        << boxes.texts.first().toStdString();
    EXPECT_EQ(readFileBytes(answer), saved);
}

// Addresses on this machine that refuse, accept and never answer, or answer
// in part and hang up. The window stays responsive throughout, Stop ends a
// wait for a silent server at once, the user learns why an address did not
// play, and a good file plays right after.
TEST_F(HostileMediaTest, UnfriendlyAddressesLeaveTheWindowResponsive)
{
    // A port nobody listens on: open it, learn its number, close it.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 refusingPort = closed.serverPort();
    closed.close();

    // Accepts and then says nothing; the connections are kept open.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> kept;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *socket = silent.nextPendingConnection()) {
            kept << socket;
        }
    });

    // Answer the request with these bytes, then hang up.
    const auto hangingUpAfter = [](QTcpServer &server, const QByteArray &answer) {
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, answer] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, answer] {
                    if (socket->readAll().contains("\r\n\r\n")) {
                        socket->write(answer);
                        socket->disconnectFromHost();
                    }
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    };
    // Breaks off in the middle of its header.
    QTcpServer cutHeader;
    ASSERT_TRUE(cutHeader.listen(QHostAddress::LocalHost));
    hangingUpAfter(cutHeader, "HTTP/1.1 200 OK\r\nContent-Type: video/x-matr");
    // Promises a megabyte, sends the first 4 KiB of a good film.
    QTcpServer cutBody;
    ASSERT_TRUE(cutBody.listen(QHostAddress::LocalHost));
    hangingUpAfter(cutBody, "HTTP/1.1 200 OK\r\nContent-Type: video/x-matroska\r\n"
                            "Content-Length: 1048576\r\nConnection: close\r\n\r\n" +
                                readFileBytes(testmedia::videoWithAudio(10)).left(4096));

    const auto url = [](quint16 port) {
        return QStringLiteral("http://127.0.0.1:%1/film.mkv").arg(port);
    };
    GuiGapWatch watch;

    // Refused and broken off: the engine gives up by itself, and says why.
    for (const quint16 port : {refusingPort, cutHeader.serverPort()}) {
        SCOPED_TRACE(port);
        QSignalSpy failed(form->player(), &MpvPlayer::playbackFailed);
        QSignalSpy ended(form->player(), &MpvPlayer::fileEnded);
        form->controller()->playFile(url(port));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !failed.isEmpty(); }, 30000))
            << "no failure reported; ended " << ended.size() << " times";
        EXPECT_EQ(errorText()->text(),
                  QStringLiteral("Cannot play film.mkv: ") + failed.first().at(0).toString());
        expectStoppedControls();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("film.mkv") + TitleSuffix);
    }

    // Broken off after the film's first bytes: the engine may take what came
    // for a film that ends there, or give up on it. Either way it comes to
    // rest, and no control says that it plays.
    {
        QSignalSpy failed(form->player(), &MpvPlayer::playbackFailed);
        QSignalSpy ended(form->player(), &MpvPlayer::fileEnded);
        form->controller()->playFile(url(cutBody.serverPort()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !failed.isEmpty() || !ended.isEmpty(); }, 30000));
        if (!failed.isEmpty()) {
            EXPECT_EQ(errorText()->text(),
                      QStringLiteral("Cannot play film.mkv: ") + failed.first().at(0).toString());
            expectStoppedControls();
        } else {
            EXPECT_TRUE(form->player()->isPaused()); // at its end
        }
    }

    // Silent: Stop gives up the wait at once; the engine is idle long before
    // the network would have given up on the server.
    form->controller()->playFile(url(silent.serverPort()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !kept.isEmpty(); }, 10000)) << "never connected";
    ASSERT_TRUE(form->controller()->isLoading());
    control<QToolButton>(form, "SpeedButton8")->click();
    expectStoppedControls();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->player()->propertyFlag("idle-active"); }, 5000))
        << "still waiting for the silent server";

    // And again, this time replaced by a good file without a Stop.
    form->controller()->playFile(url(silent.serverPort()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return kept.size() > 1; }, 10000)) << "never connected";
    expectGoodFilePlays();

    EXPECT_LT(watch.largestGapMs(), HangMs);
    qDeleteAll(kept);
}

// A film whose index comes last, from a server that ignores ranges: the
// engine opens it, learns its length, and then cannot go back for the data.
// Played after a film that was playing, the window says so within seconds in
// the engine's own words, shows that nothing plays, and the engine lets go of
// the file, so nothing of the film before is left to show.
TEST_F(HostileMediaTest, AnAddressThatOpensButCannotBeReadSaysWhy)
{
    const QByteArray film = readFileBytes(indexLastMp4());
    ASSERT_FALSE(film.isEmpty());
    ASSERT_GT(film.lastIndexOf("moov"), film.indexOf("mdat")) << "the index must come last";
    OneAnswerServer server(OneAnswerServer::wholeFile(film), true);
    ASSERT_TRUE(server.isListening());

    ASSERT_FALSE(playAndSettle(testmedia::solidColour(QStringLiteral("red"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return videoShowsRed(); }, 10000)) << "no red film";

    QSignalSpy failed(form->player(), &MpvPlayer::playbackFailed);
    form->controller()->playFile(server.url(QStringLiteral("late.mp4")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failed.isEmpty(); }, 5000))
        << "nothing said; the strip says \"" << errorText()->text().toStdString() << '"';
    EXPECT_GT(server.requests(), 0);
    EXPECT_TRUE(errorText()->text().startsWith(
        QStringLiteral("Cannot play late.mp4: Cannot seek backward in linear streams")))
        << errorText()->text().toStdString();
    expectStoppedControls();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("late.mp4") + TitleSuffix);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->player()->propertyFlag("idle-active"); }, 5000))
        << "the engine still holds the file";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !videoShowsRed(); }, 5000))
        << "the picture of the film before stays";
    expectGoodFilePlays();
}

// Servers that accept and then stop sending: at once, or after the start of
// a film (its index last: the engine is still looking for it; its index
// first: the engine has opened it and plays what came). While the engine
// opens, the strip (in fullscreen the notice over the video) says so; once
// it plays, that goes. Stop gives up the wait at once and leaves nothing of
// it behind: no text, no controls that say something plays, nothing that
// turns up when the server hangs up afterwards.
TEST_F(HostileMediaTest, AddressesThatStopSendingSayOpeningUntilStop)
{
    const QByteArray late = readFileBytes(indexLastMp4());
    const QByteArray early = readFileBytes(indexFirstMp4());
    ASSERT_FALSE(late.isEmpty());
    ASSERT_FALSE(early.isEmpty());
    ASSERT_LT(early.indexOf("moov"), early.indexOf("mdat")) << "the index must come first";
    const struct {
        const char *what;
        QByteArray answer;
        bool opens; // the engine gets as far as playing
        bool fullscreen;
    } cases[] = {
        {"says nothing", QByteArray(), false, false},
        {"says nothing, fullscreen", QByteArray(), false, true},
        {"sends the start of a film whose index is last",
         OneAnswerServer::wholeFile(late, 64 * 1024), false, false},
        {"sends the start of a film whose index is first",
         OneAnswerServer::wholeFile(early, 128 * 1024), true, false},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.what);
        OneAnswerServer server(item.answer, false);
        ASSERT_TRUE(server.isListening());
        if (item.fullscreen) {
            form->enterFullscreen();
        }
        QSignalSpy loaded(form->player(), &MpvPlayer::fileLoaded);
        QSignalSpy failed(form->player(), &MpvPlayer::playbackFailed);
        form->controller()->playFile(server.url(QStringLiteral("film.mp4")));
        const QString opening = QStringLiteral("Opening film.mp4\u2026");
        EXPECT_TRUE(form->controller()->isLoading());
        EXPECT_EQ(item.fullscreen ? form->lastNotice() : errorText()->text(), opening);
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests() > 0; }, 10000)) << "never asked";
        if (item.opens) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, 10000));
            EXPECT_TRUE(errorText()->text().isEmpty()) << errorText()->text().toStdString();
        } else {
            // All that was sent has gone out, and the engine still waits and
            // the window still says so.
            ASSERT_TRUE(QTest::qWaitFor([&] { return server.allSent(); }, 10000));
            EXPECT_TRUE(loaded.isEmpty());
            EXPECT_TRUE(form->controller()->isLoading());
            EXPECT_EQ(errorText()->text(), opening);
        }
        if (item.fullscreen) {
            form->leaveFullscreen();
        }
        control<QToolButton>(form, "SpeedButton8")->click();
        EXPECT_TRUE(errorText()->text().isEmpty()) << errorText()->text().toStdString();
        if (item.opens) {
            // An open film stops as any film does: paused, at its start.
            EXPECT_TRUE(form->player()->isPaused());
            EXPECT_TRUE(control<QToolButton>(form, "SpeedButton1")->isVisible()) << "play button";
            EXPECT_FALSE(control<QToolButton>(form, "SpeedButton9")->isVisible()) << "pause button";
        } else {
            expectStoppedControls();
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return form->player()->propertyFlag("idle-active"); }, 5000))
                << "still waiting for the server";
        }
        server.hangUp();
        EXPECT_TRUE(failed.isEmpty());
        expectGoodFilePlays();
    }
}

} // namespace

// The engine reads "fdclose://N" and "fd://N" as this very process's
// descriptor N (the X connection, say) and knows other protocols no person
// means. Such a name, from the playlist or anywhere else, never reaches it:
// the window says it cannot play the name, and the descriptor stays open
// and unread. A local playlist or EDL file naming one is opened, but the
// engine does not follow that name.
TEST_F(HostileMediaTest, EngineProtocolsInNamesNeverReachTheEngine)
{
    int pair[2] = {-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ASSERT_EQ(::write(pair[1], "x", 1), 1);
    // Closed, so an engine that reads it meets the end rather than a wait.
    ::close(pair[1]);
    const QString fd = QString::number(pair[0]);
    auto expectUntouched = [&] {
        char byte = 0;
        EXPECT_NE(::fcntl(pair[0], F_GETFD), -1) << "descriptor closed";
        EXPECT_EQ(::recv(pair[0], &byte, 1, MSG_PEEK | MSG_DONTWAIT), 1) << "descriptor read";
    };

    const QString refused[] = {
        QStringLiteral("fdclose://") + fd,
        QStringLiteral("fd://") + fd,
        QStringLiteral("FdClose://") + fd,
        QStringLiteral("edl://fdclose://") + fd,
        QStringLiteral("slice://0-1@fdclose://") + fd,
        QStringLiteral("lavf://fd:") + fd,
        QStringLiteral("memory://not a film"),
        QStringLiteral("av://lavfi:testsrc"),
    };
    for (const QString &name : refused) {
        SCOPED_TRACE(name.toStdString());
        QSignalSpy loaded(form->player(), &MpvPlayer::fileLoaded);
        form->controller()->playFile(name);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !loaded.isEmpty() || !errorText()->text().isEmpty(); }, 20000));
        EXPECT_EQ(errorText()->text(),
                  QStringLiteral("Cannot play %1: not a file or a supported address").arg(name));
        EXPECT_TRUE(loaded.isEmpty());
        expectUntouched();
    }

    const struct {
        const char *name;
        QByteArray text;
    } indirect[] = {
        {"list.m3u", "#EXTM3U\nfdclose://" + fd.toUtf8() + "\n"},
        {"cut.edl", "# mpv EDL v0\nfdclose://" + fd.toUtf8() + ",0,1\n"},
    };
    for (const auto &file : indirect) {
        SCOPED_TRACE(file.name);
        const QString path = folder.filePath(QLatin1String(file.name));
        ASSERT_TRUE(writeFileBytes(path, file.text));
        playAndSettle(path);
        expectUntouched();
    }
    ::close(pair[0]);
    expectGoodFilePlays();
}

// A name with a NUL byte would reach the engine cut at it, and the window
// would show one file while another plays.
TEST_F(HostileMediaTest, ANameHoldingANulByteIsRefusedNotCut)
{
    const QString clip = testmedia::videoWithAudio(10);
    const QString name = clip + QChar(0) + QStringLiteral("/other/film.mkv");
    QSignalSpy loaded(form->player(), &MpvPlayer::fileLoaded);
    form->controller()->playFile(name);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty() || !errorText()->text().isEmpty(); },
                                20000));
    EXPECT_TRUE(loaded.isEmpty()) << "played "
                                  << form->player()->propertyString("path").toStdString();
    EXPECT_EQ(errorText()->text(),
              QStringLiteral("Cannot play %1\u2400/other/film.mkv: not a file or a supported "
                             "address")
                  .arg(clip));
    expectGoodFilePlays();
}

// A name whose bytes are not UTF-8 (written on a system with another code
// page) arrives with each such byte held as U+DC80 + byte. The engine gets
// the name's real bytes and plays that file; the caption shows a
// replacement character. A playlist file holds UTF-8 only, so saving one
// that lists the name refuses and says why rather than write another name.
TEST_F(HostileMediaTest, ANameThatIsNotUtf8PlaysTheRealFile)
{
    const QByteArray bytes = QFile::encodeName(folder.path()) + "/caf\xE9.mkv";
    {
        const QByteArray clip = readFileBytes(testmedia::videoWithAudio(10));
        const int out = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_NE(out, -1);
        ASSERT_EQ(::write(out, clip.constData(), size_t(clip.size())), clip.size());
        ::close(out);
    }
    const QString name =
        folder.path() + QStringLiteral("/caf") + QChar(0xDCE9) + QStringLiteral(".mkv");
    EXPECT_FALSE(playAndSettle(name)) << errorText()->text().toStdString();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("caf\uFFFD.mkv") + TitleSuffix);
    EXPECT_EQ(form->playlist().entries(), QStringList{name});

    const QString answer = folder.filePath(QStringLiteral("names.qpl"));
    form->setPlaylistPathQuestions([&] { return answer; }, [&] { return answer; });
    MessageBoxAnswerer boxes;
    form->savePlaylist();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("UTF-8")))
        << boxes.texts.first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(answer));
}
