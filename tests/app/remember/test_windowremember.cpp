// What the window keeps from one run to the next, through the real window and
// engine: where a file was left, File › Recent, and the last session's
// playlist. Each "run" is a window made and closed as the program does.
#include "controls.h"
#include "media.h"
#include "playlist/playlist.h"
#include "playlist/playlistpanel.h"
#include "windowfixture.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <QTime>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A disk that is slow to flush, held in this process: this definition comes
// before the C library's for every library that flushes a file (QSaveFile's
// commit ends in fdatasync). While held, a flush waits until let go, or
// gives up after HeldFlush and says so.
class SlowDisk {
public:
    static constexpr std::chrono::seconds HeldFlush{3};
    static SlowDisk &instance()
    {
        static SlowDisk disk;
        return disk;
    }
    void hold()
    {
        const std::lock_guard lock(m_mutex);
        m_held = true;
        m_flushesHeld = 0;
        m_gaveUp = false;
    }
    void letGo()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_held = false;
        }
        m_changed.notify_all();
    }
    int flushesHeld()
    {
        const std::lock_guard lock(m_mutex);
        return m_flushesHeld;
    }
    bool gaveUp()
    {
        const std::lock_guard lock(m_mutex);
        return m_gaveUp;
    }
    void flush()
    {
        std::unique_lock lock(m_mutex);
        if (!m_held) {
            return;
        }
        ++m_flushesHeld;
        if (!m_changed.wait_for(lock, HeldFlush, [this] { return !m_held; })) {
            m_gaveUp = true;
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    int m_flushesHeld = 0;
    bool m_gaveUp = false;
};

} // namespace

extern "C" int fdatasync(int fd)
{
    SlowDisk::instance().flush();
    return static_cast<int>(syscall(SYS_fdatasync, fd));
}

namespace {

// Six minutes, longer than the five below which a file starts from the
// beginning, made small: a tiny picture at five frames a second.
QString sixMinuteClip()
{
    return testmedia::clip(QStringLiteral("remember-6min.mkv"),
                           {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("testsrc2=size=64x48:rate=5:duration=360"),
                            QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"),
                            QStringLiteral("10"), QStringLiteral("-g"), QStringLiteral("50")});
}

class RememberTest : public WindowTest {
protected:
    void start()
    {
        create();
        show();
    }

    // Goes to ms and waits until the engine says it is there.
    void seekAndWait(int32_t ms)
    {
        form->controller()->seek(ms);
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->controller()->position() >= ms; }, 15000))
            << "stands at " << form->controller()->position();
    }

    // Plays the clip in a new run and answers where it started: the first
    // position the engine reports once it plays.
    int32_t startsAt(const QString &clip)
    {
        close();
        start();
        playAndWait(clip);
        // Once something has played: a resumed file stands at its place at
        // once, one from the beginning a moment after it.
        if (!QTest::qWaitFor([&] { return form->controller()->position() >= 500; }, 15000)) {
            ADD_FAILURE() << "the position did not move";
            return -1;
        }
        return form->controller()->position();
    }

    QMenu *recentMenu() const { return form->findChild<QMenu *>(QStringLiteral("MenuRecent")); }

    // The names File › Recent lists, as its items carry them, top first.
    QStringList recentNames() const
    {
        QStringList names;
        QMenu *menu = recentMenu();
        if (!menu) {
            ADD_FAILURE() << "no File › Recent";
            return names;
        }
        emit menu->aboutToShow();
        for (QAction *item : menu->actions()) {
            if (!item->isSeparator() && item->objectName() != QStringLiteral("MenuClearRecent")) {
                names << item->toolTip();
            }
        }
        return names;
    }
};

// A file left part-way starts there the next time it plays, however it was
// left, and the window says so; Home then goes back to the start. A file
// under five minutes, or left in its last 5 %, starts from the beginning.
TEST_F(RememberTest, AFileLeftPartWayStartsWhereItWasLeft)
{
    const QString longClip = sixMinuteClip();
    const QString shortClip = testmedia::videoWithAudio(10);
    const struct {
        const char *how;
        QString clip;
        int32_t leftAt;
        // Stop, another file, or the window closed.
        enum { Stop, Other, Close } leaving;
        int32_t expectedStart; // -1: from the beginning
    } cases[] = {
        {"stopped", longClip, 100000, decltype(cases[0].leaving)::Stop, 100000},
        {"left for another file", longClip, 130000, decltype(cases[0].leaving)::Other, 130000},
        {"closed", longClip, 160000, decltype(cases[0].leaving)::Close, 160000},
        {"shorter than five minutes", shortClip, 5000, decltype(cases[0].leaving)::Close, -1},
        // 95 % of six minutes is 342 s.
        {"in its last 5 %", longClip, 343000, decltype(cases[0].leaving)::Close, -1},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.how);
        start();
        playAndWait(item.clip);
        ASSERT_NO_FATAL_FAILURE(seekAndWait(item.leftAt));
        if (item.leaving == decltype(item.leaving)::Stop) {
            form->controller()->stop();
        } else if (item.leaving == decltype(item.leaving)::Other) {
            playAndWait(shortClip);
        }
        const int32_t started = startsAt(item.clip);
        ASSERT_GE(started, 0);
        if (item.expectedStart < 0) {
            EXPECT_LT(started, 2000);
            EXPECT_FALSE(form->lastFeedback().startsWith(QStringLiteral("Resumed")))
                << form->lastFeedback().toStdString();
        } else {
            // Where it was left, give or take the engine's steps.
            EXPECT_GE(started, item.expectedStart - 1000);
            EXPECT_LT(started, item.expectedStart + 5000);
            const QString time = QTime::fromMSecsSinceStartOfDay(item.expectedStart / 1000 * 1000)
                                     .toString(QStringLiteral("hh:mm:ss"));
            EXPECT_EQ(form->lastFeedback(),
                      QStringLiteral("Resumed at %1 — Home to start over").arg(time));
            // Keys are the active window's.
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form));
            QTest::keyClick(form->windowHandle(), Qt::Key_Home);
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return form->controller()->position() < 2000; }, 10000));
        }
        close();
        removeSettingsFiles(configFilePath());
    }
}

// Options › Remember position, unticked, starts every file from the
// beginning, and stays unticked in the next run.
TEST_F(RememberTest, RememberPositionOffStartsFromTheBeginning)
{
    const QString clip = sixMinuteClip();
    start();
    QAction *option = control<QAction>(form, "MenuRememberPosition");
    ASSERT_TRUE(option);
    EXPECT_TRUE(option->isCheckable());
    EXPECT_TRUE(option->isChecked());
    option->trigger();
    playAndWait(clip);
    ASSERT_NO_FATAL_FAILURE(seekAndWait(100000));
    EXPECT_LT(startsAt(clip), 2000);
    option = control<QAction>(form, "MenuRememberPosition");
    ASSERT_TRUE(option);
    EXPECT_FALSE(option->isChecked());
    EXPECT_TRUE(readConfig().contains("RememberPosition=0")) << readConfig().constData();
}

// File › Recent: the last ten files and URLs played, newest first, each
// once; a file played again moves to the top. The list outlives the run, a
// file gone since is drawn greyed and says so when chosen, and Clear Recent
// empties it for good.
TEST_F(RememberTest, RecentListsTheLastTenNewestFirstOnce)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QStringList files;
    for (int i = 1; i <= 11; ++i) {
        files << folder.filePath(QStringLiteral("recent-%1.mkv").arg(i));
        ASSERT_TRUE(QFile::copy(testmedia::solidColour(QStringLiteral("blue")), files.last()));
    }
    // Refused at once by the engine; it was played all the same.
    const QString url = QStringLiteral("http://127.0.0.1:9/stream.mkv");
    start();
    for (const QString &file : files) {
        playAndWait(file);
    }
    playAndWait(files.at(3)); // again: to the top, not twice
    form->controller()->playFile(url);

    const QStringList expected = {url,         files.at(3), files.at(10), files.at(9), files.at(8),
                                  files.at(7), files.at(6), files.at(5),  files.at(4), files.at(2)};
    EXPECT_EQ(recentNames(), expected);

    // Gone while the program was closed.
    close();
    ASSERT_TRUE(QFile::remove(files.at(5)));
    start();
    EXPECT_EQ(recentNames(), expected);
    QMenu *menu = recentMenu();
    ASSERT_TRUE(menu);
    // Drawn grey: its darkest pixel is far lighter than the black text of a
    // file that is there.
    menu->popup(form->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const auto itemFor = [&](const QString &name) -> QAction * {
        for (QAction *item : menu->actions()) {
            if (item->toolTip() == name) {
                return item;
            }
        }
        return nullptr;
    };
    QAction *gone = itemFor(files.at(5));
    QAction *there = itemFor(files.at(6));
    ASSERT_TRUE(gone && there);
    EXPECT_TRUE(gone->isEnabled()) << "a missing file can still be chosen";
    const QImage drawn = menu->grab().toImage();
    const auto darkest = [&](QAction *item) {
        const QRect row = menu->actionGeometry(item);
        int least = 255;
        for (int y = row.top(); y <= row.bottom(); ++y) {
            for (int x = row.left(); x <= row.right(); ++x) {
                least = std::min(least, qGray(drawn.pixel(x * drawn.width() / menu->width(),
                                                          y * drawn.height() / menu->height())));
            }
        }
        return least;
    };
    EXPECT_LT(darkest(there), 60);
    EXPECT_GT(darkest(gone), 100);
    menu->hide();
    {
        MessageBoxAnswerer answerer;
        gone->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.texts.isEmpty(); }, 5000));
        EXPECT_TRUE(answerer.texts.constFirst().contains(files.at(5)))
            << answerer.texts.constFirst().toStdString();
        EXPECT_TRUE(answerer.texts.constFirst().contains(QStringLiteral("not there")))
            << answerer.texts.constFirst().toStdString();
    }
    EXPECT_TRUE(form->controller()->currentFile().isEmpty()) << "a missing file was started";

    // Chosen from the menu, a file there plays and goes to the top.
    QSignalSpy loaded(form->player(), &MpvPlayer::fileLoaded);
    there->trigger();
    EXPECT_EQ(form->controller()->currentFile(), files.at(6));
    ASSERT_TRUE(loaded.wait(15000));
    EXPECT_EQ(recentNames().constFirst(), files.at(6));

    QAction *clear = control<QAction>(form, "MenuClearRecent");
    ASSERT_TRUE(clear);
    clear->trigger();
    EXPECT_EQ(recentNames(), QStringList());
    close();
    start();
    EXPECT_EQ(recentNames(), QStringList());
}

// The recent list is written as a file starts, the positions while it
// plays: on a disk slow to flush neither holds the window. What was held is
// on the disk once the window closes.
TEST_F(RememberTest, NothingWaitsForTheRememberedFilesToReachTheDisk)
{
    const QString clip = testmedia::solidColour(QStringLiteral("blue"));
    start();
    SlowDisk &disk = SlowDisk::instance();
    disk.hold();
    form->controller()->playFile(clip);
    const bool waitedForTheDisk = disk.gaveUp();
    // The flush is held elsewhere meanwhile; the window goes on.
    const bool flushing = QTest::qWaitFor([&] { return disk.flushesHeld() > 0; }, 5000);
    const bool gaveUpMeanwhile = disk.gaveUp();
    disk.letGo();
    EXPECT_FALSE(waitedForTheDisk)
        << "starting a file waited " << SlowDisk::HeldFlush.count() << " s for the disk";
    EXPECT_TRUE(flushing) << "the recent list was never written";
    EXPECT_FALSE(gaveUpMeanwhile);
    close();
    start();
    EXPECT_EQ(recentNames(), QStringList{clip});
}

// Started without a file, the window shows the last session's playlist again
// (the panel too, as it was), the entry it ended on selected and nothing
// playing until Play asks for it. Started with a file, that list stays and the file is added and
// plays.
TEST_F(RememberTest, TheLastSessionComesBack)
{
    const QString a = testmedia::solidColour(QStringLiteral("red"));
    const QString b = testmedia::solidColour(QStringLiteral("green"));
    const QString c = testmedia::solidColour(QStringLiteral("blue"));
    start();
    playAndWait(a);
    playAndWait(b);
    playAndWait(a);
    form->controller()->enqueue(c);
    control<QToolButton>(form, "SpeedButton4")->click(); // the playlist panel
    ASSERT_TRUE(form->playlistPanel()->isVisible());
    close();

    start();
    EXPECT_EQ(form->playlist().entries(), (QStringList{a, b, c}));
    EXPECT_TRUE(form->playlistPanel()->isVisible());
    const QModelIndexList selected =
        form->playlistPanel()->view()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.constFirst().row(), 0) << "the entry that played last";
    EXPECT_TRUE(form->controller()->currentFile().isEmpty());
    EXPECT_FALSE(form->controller()->isPlaying());
    // Play asks for it.
    QSignalSpy loaded(form->player(), &MpvPlayer::fileLoaded);
    control<QToolButton>(form, "SpeedButton1")->click();
    EXPECT_EQ(form->controller()->currentFile(), a);
    EXPECT_TRUE(loaded.wait(15000));
    // Hidden this time, and hidden next time.
    control<QToolButton>(form, "SpeedButton4")->click();
    close();

    const QString d = testmedia::videoWithAudio(10);
    create({QStringLiteral("quorvin"), d});
    show();
    EXPECT_EQ(form->controller()->currentFile(), d);
    EXPECT_EQ(form->playlist().entries(), (QStringList{a, b, c, d}));
    EXPECT_FALSE(form->playlistPanel()->isVisible());
}

} // namespace
