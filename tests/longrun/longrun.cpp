// Long runs of the real window on the real engine: many play-stop cycles in
// one process, many File › Open dialogs, and a soak of random use under a
// fixed seed. They take minutes and print memory figures, so they are not in
// the suite: tests/longrun/longrun.sh runs them.
//
// Settings come from the environment (each is printed):
//   QUORVIN_CYCLES        play-stop cycles (1000)
//   QUORVIN_OPENS         File › Open dialogs (500)
//   QUORVIN_HEAP_PROFILE  1: in a sanitized build, the live heap by call stack
//                         after the first and the last cancelled dialog (0)
//   QUORVIN_SOAK_ACTIONS  random actions of the soak (3000: five to ten minutes in the
//                         sanitized build)
//   QUORVIN_SOAK_SEED     the soak's seed (20261217)
//   QUORVIN_SOAK_VERBOSE  1: each step named on the error output (0)
#include "controls.h"
#include "media.h"
#include "playlist/playlist.h"
#include "playlist/playlistpanel.h"
#include "widgets/clickableimage.h"
#include "windowfixture.h"
#include "windowsection.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <malloc.h>
#include <random>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

int setting(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    const int chosen = ok ? value : fallback;
    std::printf("%s=%d\n", name, chosen);
    return chosen;
}

// Resident memory of this process, from the kernel's own count.
double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Bytes the allocator has handed out and not had back, over all its arenas:
// unlike the resident figure it does not hide a leak behind freed pages the
// allocator keeps, nor show one for them.
double heapInUseKiB()
{
    return double(mallinfo2().uordblks) / 1024.0;
}

// In a sanitized build, the live heap by the call stack that made it (the
// largest 40), for telling what a run has piled up; elsewhere nothing.
void printHeapProfile(const char *when)
{
#if defined(__SANITIZE_ADDRESS__)
    std::fprintf(stderr, "== live heap %s ==\n", when);
    __sanitizer_print_memory_profile(100, 40);
#else
    Q_UNUSED(when);
#endif
}

// A line of /proc/self/status, in KiB.
double statusKiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toDouble();
        }
    }
    return -1;
}

// Resident memory split into what the process made (heap, stacks) and the
// files it maps (libraries, fonts, icons), and the allocator's count.
void printSample(const char *what, int count)
{
    std::printf("%s %5d: resident %.1f MiB (anonymous %.0f KiB, files %.0f KiB), heap in use "
                "%.0f KiB\n",
                what, count, residentMiB(), statusKiB("RssAnon:"), statusKiB("RssFile:"),
                heapInUseKiB());
    std::fflush(stdout);
}

class LongRunTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        create();
        show();
    }

    // Plays the clip and waits until the engine's clock moves in it.
    void playUntilRunning(const QString &clip)
    {
        ASSERT_NO_FATAL_FAILURE(playAndWait(clip));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return form->player()->propertyDouble("time-pos") > 0.1; }, 15000))
            << "did not start playing";
    }
};

TEST_F(LongRunTest, PlayStopAndPlayAnother)
{
    const int cycles = setting("QUORVIN_CYCLES", 1000);
    const QStringList clips{testmedia::videoWithAudio(10),
                            testmedia::solidColour(QStringLiteral("red")), testmedia::fourTracks()};
    auto *stopButton = control<QToolButton>(form, "SpeedButton8");
    double afterFifty = 0;
    QElapsedTimer clock;
    clock.start();
    printSample("cycle", 0);
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        SCOPED_TRACE(cycle);
        const QString &clip = clips.at(cycle % clips.size());
        ASSERT_NO_FATAL_FAILURE(playUntilRunning(clip));
        ASSERT_EQ(form->player()->fileName(), clip);
        stopButton->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->player()->isPlaying(); }, 15000))
            << "Stop did not stop";
        if (cycle == 50) {
            afterFifty = residentMiB();
        }
        if (cycle == 50 || cycle % 100 == 0) {
            printSample("cycle", cycle);
        }
    }
    const double atEnd = residentMiB();
    if (cycles < 50) {
        // Growth is counted from the 50th cycle on, where the caches are full.
        std::printf("%d cycles in %.0f s; resident at end %.1f MiB; growth not counted below 50 "
                    "cycles\n",
                    cycles, clock.elapsed() / 1000.0, atEnd);
        return;
    }
    std::printf("%d cycles in %.0f s; resident after 50: %.1f MiB, after %d: %.1f MiB, "
                "growth %.1f MiB (limit 10)\n",
                cycles, clock.elapsed() / 1000.0, afterFifty, cycles, atEnd, atEnd - afterFifty);
    EXPECT_LE(atEnd - afterFifty, 10.0);
}

// File › Open over a playing file, again and again: first cancelled, as a
// user who changes their mind, then with a file chosen, which plays. What it
// costs must stop growing.
TEST_F(LongRunTest, FileOpenDialogs)
{
    const int opens = setting("QUORVIN_OPENS", 500);
    // Sanitized builds only: the live heap after the first and the last
    // cancelled dialog, by call stack.
    const bool profile = setting("QUORVIN_HEAP_PROFILE", 0) != 0;
    const QStringList clips{testmedia::videoWithAudio(10),
                            testmedia::solidColour(QStringLiteral("red"))};
    ASSERT_NO_FATAL_FAILURE(playUntilRunning(clips.first()));
    QAction *open = form->findChild<QAction *>(QStringLiteral("MenuItem2"));
    ASSERT_TRUE(open);
    QString choice; // empty: cancel
    int shown = 0;
    QTimer answerer;
    answerer.setInterval(5);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto *fileDialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!fileDialog || !fileDialog->isVisible()) {
            return;
        }
        ++shown;
        if (choice.isEmpty()) {
            fileDialog->reject();
        } else {
            fileDialog->selectFile(choice);
            // As the dialog's Open button: QFileDialog keeps its own accept() protected.
            static_cast<QDialog *>(fileDialog)->accept();
        }
    });
    answerer.start();

    const struct {
        const char *name;
        bool choose;
    } phases[] = {{"cancelled", false}, {"file chosen", true}};
    for (const auto &phase : phases) {
        SCOPED_TRACE(phase.name);
        shown = 0;
        double afterFifty = 0;
        double heapAfterFifty = 0;
        printSample(phase.name, 0);
        for (int count = 1; count <= opens; ++count) {
            choice = phase.choose ? clips.at(count % clips.size()) : QString();
            QSignalSpy loaded(form->player(), &MpvPlayer::fileLoaded);
            open->trigger();
            ASSERT_EQ(shown, count) << "File › Open showed no dialog";
            if (phase.choose) {
                ASSERT_EQ(form->controller()->currentFile(), choice);
                form->player()->applyOption(QStringLiteral("ao=null"));
                ASSERT_TRUE(loaded.count() > 0 || loaded.wait(15000)) << "did not load";
            }
            // Deferred deletions finish here.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTest::qWait(1);
            if (count == 50) {
                afterFifty = residentMiB();
                heapAfterFifty = heapInUseKiB();
            }
            if (profile && !phase.choose && (count == 1 || count == opens)) {
                printHeapProfile(count == 1 ? "after the first open" : "after the last open");
            }
            // Closely at first, where a cache fills, then every 50.
            if (count <= 5 || (count <= 50 && count % 10 == 0) || count % 50 == 0) {
                printSample(phase.name, count);
            }
        }
        const double heapGrowth = heapInUseKiB() - heapAfterFifty;
        const int counted = opens - 50;
        std::printf("%s, %d opens: resident after 50 %.1f MiB, at end %.1f MiB; heap in use "
                    "grew %.0f KiB over the last %d (%.2f KiB each)\n",
                    phase.name, opens, afterFifty, residentMiB(), heapGrowth, counted,
                    counted > 0 ? heapGrowth / counted : 0.0);
        if (counted > 0) {
            EXPECT_LE(residentMiB() - afterFifty, 10.0);
        }
    }
}

// What the soak believes the playlist holds: entries kept once each, compared
// by the rule of this system, in the order they came.
struct ExpectedPlaylist {
    QStringList entries;
    void add(const QString &entry)
    {
        if (!entries.contains(entry, platformNameCase() == NameCase::Folded ? Qt::CaseInsensitive
                                                                            : Qt::CaseSensitive)) {
            entries << entry;
        }
    }
};

class SoakTest : public LongRunTest {
protected:
    template <typename T> T pick(const QList<T> &items)
    {
        return items.at(std::uniform_int_distribution<qsizetype>(0, items.size() - 1)(random));
    }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    // The actions of a menu a user can choose now.
    static QList<QAction *> choosable(const QMenu *menu, const QAction *except = nullptr)
    {
        QList<QAction *> found;
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator() && action->isEnabled() && action->isVisible() &&
                !action->menu() && action != except) {
                found << action;
            }
        }
        return found;
    }

    std::mt19937 random;
};

TEST_F(SoakTest, RandomUseLosesNothing)
{
    const int actions = setting("QUORVIN_SOAK_ACTIONS", 3000);
    const int seed = setting("QUORVIN_SOAK_SEED", 20261217);
    // Each step named on the error output, to find the one before a fault.
    const bool verbose = setting("QUORVIN_SOAK_VERBOSE", 0) != 0;
    random.seed(static_cast<std::mt19937::result_type>(seed));

    const QStringList clips{testmedia::sixTracks(), testmedia::fourTracks(),
                            testmedia::videoWithAudio(10)};
    const QString subtitles = testmedia::subtitleFile(QStringLiteral("Soak"));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString listFile = folder.filePath(QStringLiteral("soak.qpl"));
    constexpr int EntryNames = 40;
    for (int i = 0; i < EntryNames; ++i) {
        for (const QString &fileName :
             {QStringLiteral("Soak %1.mkv").arg(i), QStringLiteral("SOAK %1.MKV").arg(i)}) {
            ASSERT_TRUE(QFile::link(clips.at(i % clips.size()), folder.filePath(fileName)));
        }
    }
    form->setPlaylistPathQuestions([&] { return listFile; }, [&] { return listFile; });
    form->setSubtitleFileChooser([&] { return subtitles; });

    // A message box would wait for a person; count it as a fault and go on.
    QStringList boxes;
    QTimer boxWatch;
    boxWatch.setInterval(20);
    QObject::connect(&boxWatch, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxes << box->text();
            box->reject();
        }
    });
    boxWatch.start();

    ExpectedPlaylist expected;
    std::optional<QStringList> saved;
    QRect windowed(form->pos(), form->size());
    auto *grid = control<QTableView>(form, "SG");
    QMenu *audio = control<QMenu>(form, "MenuItem6");
    QMenu *subtitlesMenu = control<QMenu>(form, "MenuItem5");
    QAction *loadSubtitle = form->findChild<QAction *>(QStringLiteral("MenuItem7"));
    const char *speeds[] = {"MenuSpeed",  "MenuItem16", "MenuItem15", "MenuItem9", "MenuItem13",
                            "MenuItem14", "MenuItem10", "MenuItem12", "MenuItem11"};
    const char *filters[] = {"MenuItem26", "MenuItem27", "MenuItem30",
                             "MenuItem28", "MenuItem29", "MenuItem31"};
    const char *zooms[] = {"MenuItem33", "MenuItem34", "MenuItem35", "MenuItem36"};
    const auto trigger = [&](const char *name) {
        QAction *action = form->findChild<QAction *>(QLatin1String(name));
        ASSERT_TRUE(action) << name;
        action->trigger();
    };
    const auto click = [&](const char *name) { control<QToolButton>(form, name)->click(); };
    // Play and pause share a place and one toggle; a user can press only the
    // one shown, and pressing the hidden one would do the opposite of its name.
    const auto playShown = [&] {
        return control<QToolButton>(form, "SpeedButton1")->isVisibleTo(form);
    };

    ASSERT_NO_FATAL_FAILURE(playUntilRunning(clips.first()));
    expected.add(clips.first());

    std::map<QString, int> done;
    QElapsedTimer clock;
    clock.start();
    for (int step = 1; step <= actions; ++step) {
        SCOPED_TRACE(step);
        const int kind = between(0, 19);
        QString name;
        switch (kind) {
        case 0:
            name = QStringLiteral("play another file");
            {
                const QString clip = pick(clips);
                ASSERT_NO_FATAL_FAILURE(playAndWait(clip));
                expected.add(clip);
            }
            break;
        case 1:
            name = QStringLiteral("seek on the bar");
            {
                QWidget *bar = control<QWidget>(form, "Panel1");
                QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(between(0, bar->width() - 1), 5));
            }
            break;
        case 2:
            name = QStringLiteral("seek 10 s");
            click(between(0, 1) ? "SpeedButton2" : "SpeedButton7");
            break;
        case 3:
            name = QStringLiteral("pause or play");
            click(playShown() ? "SpeedButton1" : "SpeedButton9");
            break;
        case 4:
            name = QStringLiteral("speed");
            trigger(speeds[between(0, std::size(speeds) - 1)]);
            break;
        case 5:
            name = QStringLiteral("audio track");
            if (const auto items = choosable(audio); !items.isEmpty()) {
                pick(items)->trigger();
            }
            break;
        case 6:
            name = QStringLiteral("subtitle track");
            if (const auto items = choosable(subtitlesMenu, loadSubtitle); !items.isEmpty()) {
                pick(items)->trigger();
            }
            break;
        case 7:
            name = QStringLiteral("load subtitles");
            loadSubtitle->trigger();
            break;
        case 8:
            name = QStringLiteral("filter");
            trigger(filters[between(0, std::size(filters) - 1)]);
            break;
        case 9:
            name = QStringLiteral("zoom");
            trigger(zooms[between(0, std::size(zooms) - 1)]);
            break;
        case 10:
            name = QStringLiteral("fullscreen toggle");
            click("SpeedButton6");
            break;
        case 11:
            name = QStringLiteral("move the window");
            if (!form->isFullscreen()) {
                windowed.moveTo(between(0, 400), between(0, 300));
                form->move(windowed.topLeft());
            }
            break;
        case 12:
            name = QStringLiteral("volume");
            QTest::mouseClick(control<ClickableImage>(form, "Image1"), Qt::LeftButton, {},
                              QPoint(between(0, 60), 10));
            break;
        case 13:
        case 14:
            name = QStringLiteral("playlist add");
            {
                // Names that meet again in other case, as a user's folders
                // do; each names a clip, so the list plays on at a file's end.
                QString fileName = QStringLiteral("Soak %1.mkv").arg(between(0, EntryNames - 1));
                if (between(0, 1)) {
                    fileName = fileName.toUpper();
                }
                const QString entry = folder.filePath(fileName);
                form->addToPlaylist(entry, between(0, 1));
                expected.add(entry);
            }
            break;
        case 15:
            name = QStringLiteral("playlist clear");
            if (between(0, 3) == 0) {
                trigger("MenuItem39");
                expected.entries.clear();
            }
            break;
        case 16:
            name = QStringLiteral("playlist save");
            trigger("MenuItem37");
            saved = expected.entries;
            break;
        case 17:
            name = QStringLiteral("playlist load");
            if (saved) {
                QSignalSpy reset(grid->model(), &QAbstractItemModel::modelReset);
                trigger("MenuItem38");
                ASSERT_TRUE(reset.count() > 0 || reset.wait(15000)) << "the list did not load";
                expected.entries = *saved;
            }
            break;
        case 18:
            name = QStringLiteral("play a listed entry");
            // A click on a row of the grid plays what it names; only the
            // clips can play.
            if (const qsizetype row = form->playlist().indexOf(pick(clips)); row >= 0) {
                QSignalSpy loaded(form->player(), &MpvPlayer::fileLoaded);
                emit form->playlistPanel()->entryActivated(int(row));
                form->player()->applyOption(QStringLiteral("ao=null"));
                ASSERT_TRUE(loaded.wait(15000));
            }
            break;
        default:
            name = QStringLiteral("let it play");
            break;
        }
        ++done[name];
        if (verbose) {
            std::fprintf(stderr, "step %d: %s\n", step, qPrintable(name));
        }
        ASSERT_EQ(form->playlist().entries(), expected.entries) << name.toStdString();
        QTest::qWait(between(0, 120));
    }
    const double seconds = clock.elapsed() / 1000.0;

    if (form->isFullscreen()) {
        click("SpeedButton6");
    }
    // Still playing: resumed, it moves on by the engine's own clock, unless
    // the last file ran out with nothing listed after it. Either way the
    // engine holds the file the window names.
    if (playShown()) {
        click("SpeedButton1");
    }
    EXPECT_EQ(form->player()->propertyString("path"), form->controller()->currentFile());
    if (!form->player()->propertyFlag("eof-reached")) {
        const double from = form->player()->propertyDouble("time-pos");
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return form->player()->propertyDouble("time-pos") != from; }, 15000))
            << "the engine no longer plays " << form->controller()->currentFile().toStdString();
    }
    EXPECT_EQ(form->playlist().entries(), expected.entries);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();

    // Closing writes the place the window was given and the engine's volume.
    const int volume = qRound(form->player()->propertyDouble("volume"));
    close();
    const QByteArray text = readConfig();
    EXPECT_TRUE(text.contains(windowSection(windowed))) << text.constData();
    EXPECT_TRUE(text.contains(QStringLiteral("[Audio]\nVolume=%1").arg(volume).toUtf8()))
        << text.constData();

    std::printf("soak: seed %d, %d actions in %.0f s\n", seed, actions, seconds);
    for (const auto &[what, count] : done) {
        std::printf("  %-20s %d\n", qPrintable(what), count);
    }
}

} // namespace
