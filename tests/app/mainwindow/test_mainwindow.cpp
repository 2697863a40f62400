// The main window: start-up from config.ini, the layout, starting a file and
// the settings written at the close.
#include "controls.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/detailsdialog.h"
#include "dialogs/urldialog.h"
#include "filesizelimit.h"
#include "mainwindow/displaytext.h"
#include "media.h"
#include "playlist/playlist.h"
#include "widgets/clickableimage.h"
#include "windowfixture.h"
#include "windowsection.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <mpvplayer/mpvplayer.h>
#include <optional>

namespace {

// What a first start writes at its close: the defaults.
const QByteArray FreshFile("[Subtitles]\nSize=20\nName=Arial\nColor=FFFFFF\n\n"
                           "[Screenshot]\nLocation=0\nPath=\n\n"
                           "[Window]\nLeft=100\nTop=100\nWidth=500\nHeight=400\n\n"
                           "[Audio]\nVolume=100\n");

// An unreadable path gives a marker text instead of an empty array, so a missing file cannot pass
// for an empty one in a comparison, and the failure message shows what happened.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The path may be a file, a folder or nothing at all. The first call deals with a file, the second
// with a folder and its contents; results are ignored because an absent path is fine here.
void removeAll(const QString &path)
{
    QFile::remove(path);
    QDir(path).removeRecursively();
}

// Collects the warnings the program writes to its error output while it lives.
class WarningCatcher {
public:
    // The lambda captures nothing because qInstallMessageHandler takes a plain function pointer.
    // It can therefore reach only static storage, which is emptied first so that texts from an
    // earlier catcher do not count.
    WarningCatcher()
    {
        s_texts.clear();
        m_previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &, const QString &text) {
                // Messages of other types are dropped, and nothing is passed on to the previous
                // handler while the catcher lives.
                if (type == QtWarningMsg) {
                    s_texts.append(text);
                }
            });
    }
    // Puts back the handler that was active before, so catchers have to end in the reverse order
    // of their creation.
    ~WarningCatcher() { qInstallMessageHandler(m_previous); }
    QString all() const { return s_texts.join(u'\n'); }

private:
    // Shared by all instances, so two catchers alive at once would mix their texts, and creating
    // the second would clear those of the first.
    static inline QStringList s_texts;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

// With no stored settings the volume is 100, which shows as the full fill width of 85. The close
// then has to write the defaults byte for byte.
TEST_F(WindowTest, FirstStartUsesTheDefaultsAndWritesAFreshFile)
{
    create();
    show();
    EXPECT_EQ(form->pos(), QPoint(100, 100));
    EXPECT_EQ(form->size(), QSize(500, 400));
    EXPECT_EQ(control<ClickableImage>(form, "Image2")->width(), 85);
    EXPECT_EQ(dialog->subtitleFont().family(), QStringLiteral("Arial"));
    EXPECT_EQ(dialog->subtitleFont().pointSize(), 20);
    EXPECT_EQ(dialog->subtitleColor(), QColor(Qt::white));
    EXPECT_EQ(dialog->screenshotLocation(), 0);
    EXPECT_EQ(control<QLineEdit>(dialog, "Edit1")->text(), QString());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quorvin Video Player"));

    close();
    EXPECT_EQ(readConfig(), FreshFile);
}

TEST_F(WindowTest, StoredSettingsComeBackUnchanged)
{
    // Besides changed values this holds a comment line, an unknown key and an unknown section. The
    // byte comparison at the end therefore also proves that the writer leaves alone what it does
    // not know, and keeps the trailing backslash of the path.
    const QByteArray stored = "; kept\n[Subtitles]\nSize=14\nName=DejaVu Sans\nColor=0000FF\n"
                              "Extra=1\n\n[Screenshot]\nLocation=2\nPath=C:\\Shots\\\n\n"
                              "[Window]\nLeft=30\nTop=40\nWidth=640\nHeight=480\n\n"
                              "[Audio]\nVolume=50\n\n[Other]\nKey=value\n";
    writeConfig(stored);
    create();
    show();
    EXPECT_EQ(dialog->subtitleColor(), QColor(255, 0, 0)); // 0000FF is blue-green-red
    EXPECT_EQ(dialog->subtitleFont().pointSize(), 14);
    EXPECT_EQ(dialog->screenshotLocation(), 2);
    EXPECT_EQ(control<QLineEdit>(dialog, "Edit1")->text(), QStringLiteral("C:\\Shots\\"));
    EXPECT_EQ(form->geometry(), QRect(30, 40, 640, 480));
    EXPECT_EQ(control<ClickableImage>(form, "Image2")->width(),
              42); // 42.5 goes to the even neighbour
    close();
    // Nothing played, nothing moved: the file is written back as it was.
    EXPECT_EQ(readConfig(), stored);
}

// The file is read without calling the fixture's close() first, so the menu action alone must have
// both closed the window and written the settings.
TEST_F(WindowTest, ExitClosesTheWindowAndSavesTheSettings)
{
    create();
    show();
    control<QAction>(form, "MenuItem4")->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(readConfig().contains("[Audio]\nVolume=100"));
}

// A config.ini that cannot be settings does not hold up the start: the
// defaults are used at once. At the close it goes aside, untouched, under a
// free name, and a fresh file takes its place, so nothing is lost and the
// settings heal.
TEST_F(WindowTest, UnreadableSettingsAreKeptAsideAndReplaced)
{
    // The name used for keeping the old file is the config path plus ".unreadable"; if that is
    // taken, ".2" is added to it.
    const QString file = configFilePath();
    const QString aside = file + QStringLiteral(".unreadable");
    const QString secondAside = aside + QStringLiteral(".2");
    QByteArray binary;
    // Goes through all 256 byte values sixteen times, NUL and line breaks included.
    for (int i = 0; i < 4096; ++i) {
        binary.append(char(i % 256));
    }
    // Starts with well-formed settings, so a program that read even the beginning would show
    // volume 37 at 30,40. The defaults expected below prove that nothing of an oversized file is
    // used.
    QByteArray huge("[Audio]\nVolume=37\n[Window]\nLeft=30\nTop=40\n");
    const QByteArray comment = "; " + QByteArray(1000, 'c') + "\n";
    // Each added line is 1003 bytes long, so the loop ends just past 52,428,800 bytes.
    while (huge.size() < 50 * 1024 * 1024) {
        huge += comment;
    }
    const QByteArray older("older\n");
    const struct {
        const char *name;
        std::optional<QByteArray> bytes; // none: a folder holding a file
        bool asideTaken;                 // an earlier one is aside already
    } cases[] = {
        {"folder", std::nullopt, false},
        {"binary", binary, false},
        {"50 MB", huge, false},
        {"binary, name taken", binary, true},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.name);
        // Every case starts with all three paths free; otherwise a file kept aside by the previous
        // case would push the next one to the second name.
        for (const QString &path : {file, aside, secondAside}) {
            removeAll(path);
        }
        if (item.bytes) {
            writeConfig(*item.bytes);
        } else {
            // Makes a folder at the very path where the settings file belongs. The file inside it
            // shows later whether the folder was moved whole.
            ASSERT_TRUE(QDir().mkpath(file));
            QFile inside(file + QStringLiteral("/inside.txt"));
            ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
            inside.write("kept\n");
        }
        if (item.asideTaken) {
            QFile earlier(aside);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write(older);
        }
        create();
        show();
        // These are the default bounds, also for the large file, which asks for Left=30 and
        // Top=40.
        EXPECT_EQ(form->geometry(), QRect(100, 100, 500, 400));
        EXPECT_EQ(control<ClickableImage>(form, "Image2")->width(), 85); // volume 100
        // With the first name taken, the notice and the move must both use the second one.
        const QString kept = item.asideTaken ? secondAside : aside;
        // The user, whose volume and window just went back to the defaults,
        // is told in the window why, and where the old file will be.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form->lastNotice().isEmpty(); }, 5000));
        EXPECT_TRUE(form->lastNotice().contains(QDir::toNativeSeparators(kept)))
            << form->lastNotice().toStdString();
        // The notice comes while the window is open, but the old file is moved only at the close,
        // so the checks of the files have to follow this call.
        close();

        EXPECT_EQ(readConfig(), FreshFile);
        if (item.bytes) {
            // EXPECT_TRUE on a comparison rather than EXPECT_EQ, so that a mismatch does not print
            // 50 MB of bytes.
            EXPECT_TRUE(readBytes(kept) == *item.bytes)
                << "not kept whole as " << kept.toStdString();
        } else {
            EXPECT_EQ(readBytes(kept + QStringLiteral("/inside.txt")), QByteArray("kept\n"));
        }
        if (item.asideTaken) {
            // The file that was aside already must not be overwritten by the newer one.
            EXPECT_EQ(readBytes(aside), older);
        }
    }
    for (const QString &path : {aside, secondAside}) {
        removeAll(path);
    }
}

// Settings that cannot be written at the close (here the disk is full) leave
// the old file as it was, the user is told, and the window closes all the same.
TEST_F(WindowTest, SettingsThatCannotBeWrittenKeepTheOldFileAndAreReported)
{
    const QByteArray stored("; mine\n[Audio]\nVolume=50\n");
    // Both ways of closing must leave the old file and write a warning. They differ in the message
    // box: a user can answer it, while at a logout a modal box would hold up the close.
    const struct {
        const char *name;
        std::function<void(MainWindow *)> close;
        bool box;
    } cases[] = {
        {"closed by the user", [](MainWindow *window) { window->close(); }, true},
        {"closed for a logout", [](MainWindow *window) { window->closeUnattended(); }, false},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.name);
        writeConfig(stored);
        create();
        show();
        // Created after the start-up, so that only what the close reports is collected. Both
        // objects live to the end of the iteration and so cover the second close below as well.
        WarningCatcher warnings;
        MessageBoxAnswerer boxes;
        {
            // The limit lives only in this block, around the one close under test. The checks and
            // the fixture's close() run after it has ended.
            FileSizeLimit limit(16);
            // Without a working limit the settings would simply be written and the case would test
            // nothing, so the test stops here.
            ASSERT_TRUE(limit.active());
            item.close(form);
        }
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(readConfig(), stored);
        EXPECT_TRUE(warnings.all().contains(configFilePath())) << warnings.all().toStdString();
        if (item.box) {
            // ASSERT, because the next lines index the first text; a second box for the same
            // failure would be wrong too.
            ASSERT_EQ(boxes.texts.size(), 1);
            EXPECT_TRUE(boxes.texts[0].contains(configFilePath())) << boxes.texts[0].toStdString();
            EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("File too large")))
                << boxes.texts[0].toStdString();
        } else {
            EXPECT_EQ(boxes.texts, QStringList());
        }
        close();
    }
}

// The dialogs have no parent and are only hidden by their buttons: one left
// open must not keep the program, and its engine, running once the main window
// has closed.
TEST_F(WindowTest, ClosingTheMainWindowEndsTheLoopWhateverDialogsAreOpen)
{
    create();
    show();
    const std::vector<SecondaryDialog *> dialogs = {
        dialog, windows->detailsDialog.get(), windows->urlDialog.get(), windows->aboutDialog.get()};
    for (SecondaryDialog *open : dialogs) {
        open->showDialog();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(open));
    }

    // A zero timer fires once the event loop runs, so the window closes inside exec(). Closed
    // before it, the window could not show that its closing ends the loop.
    QTimer::singleShot(0, form, &QWidget::close);
    // Only there so that a loop that never ends fails the test instead of
    // hanging it; the answer comes at once when it works.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Ends the loop with 1, which the check of exec() tells apart from the normal 0.
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(30000);
    EXPECT_EQ(QApplication::exec(), 0) << "the loop went on with the main window closed";
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(readConfig().contains("[Audio]\nVolume=100")) << readConfig().constData();
    // The loop can end with dialogs still showing, so they are hidden here and do not stay on the
    // screen.
    for (SecondaryDialog *open : dialogs) {
        open->hide();
    }
}

TEST_F(WindowTest, volumeFill)
{
    const struct {
        const char *volume;
        int fill;
    } cases[] = {{"0", 0}, {"50", 42}, {"100", 85}, {"1", 1}, {"99", 84}, {"x", 85}};
    for (const auto &item : cases) {
        writeConfig(QByteArray("[Audio]\nVolume=") + item.volume + "\n");
        create();
        EXPECT_EQ(control<ClickableImage>(form, "Image2")->width(), item.fill) << item.volume;
        EXPECT_EQ(control<ClickableImage>(form, "Image1")->width(), 85);
        close();
    }
}

// Both sides lie below the minimum of 320 by 240, and each is raised to it.
TEST_F(WindowTest, TooSmallAWindowIsRaisedToTheMinimum)
{
    writeConfig("[Window]\nWidth=100\nHeight=50\n");
    create();
    show();
    EXPECT_EQ(form->size(), QSize(320, 240));
}

TEST_F(WindowTest, StoredBoundsOutsideTheScreenAreFittedAndStoredAsShown)
{
    // Bounds a moved monitor, a hand-edited file or a crash can leave behind.
    const struct {
        const char *text;
    } cases[] = {{"Left=-10000\nTop=-10000\nWidth=500\nHeight=400"},
                 {"Left=100000\nTop=100000\nWidth=500\nHeight=400"},
                 {"Left=0\nTop=0\nWidth=3840\nHeight=2160"},
                 {"Left=100\nTop=100\nWidth=99999\nHeight=99999"}};
    // Writes a rectangle as "x,y widthxheight" for the failure messages.
    const auto text = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.text);
        writeConfig(QByteArray("[Window]\n") + item.text + "\n");
        create();
        show();
        // Taken while the window is open, because the stored section is compared with it after the
        // close. What counts is the fitted bounds on the screen, not the numbers read from the
        // file.
        const QRect shown(form->pos(), form->size());
        const QRect available = form->screen()->availableGeometry();
        EXPECT_TRUE(available.contains(shown))
            << text(shown).toStdString() << " on " << text(available).toStdString();
        EXPECT_GE(shown.width(), 320);
        EXPECT_GE(shown.height(), 240);
        // The control panel is on the screen.
        const QRect panel(control<QWidget>(form, "Panel3")->mapToGlobal(QPoint(0, 0)),
                          control<QWidget>(form, "Panel3")->size());
        EXPECT_TRUE(available.contains(panel)) << text(panel).toStdString();
        close();
        // The close has to replace the unusable bounds with the fitted ones, so the next start
        // does not begin from them again.
        EXPECT_TRUE(readConfig().contains(windowSection(shown))) << readConfig().constData();
    }
}

// SpeedButton3 mutes and SpeedButton10 unmutes. With no file started there is no playback to take
// the volume back from, so the stored 60 has to survive in the window itself: 85 times 0.60 is a
// fill of 51.
TEST_F(WindowTest, MuteAndUnmuteBeforeAnyFileKeepTheStoredVolume)
{
    writeConfig("[Audio]\nVolume=60\n");
    create();
    show();
    QTest::mouseClick(control<QToolButton>(form, "SpeedButton3"), Qt::LeftButton);
    QTest::mouseClick(control<QToolButton>(form, "SpeedButton10"), Qt::LeftButton);
    EXPECT_EQ(control<ClickableImage>(form, "Image2")->width(), 51);
    close();
    EXPECT_TRUE(readConfig().contains("[Audio]\nVolume=60\n")) << readConfig().constData();

    // The next start plays at that volume.
    create();
    const QString clip = testmedia::videoWithAudio(2);
    // The spy has to exist before playFile(), or a signal sent early would be missed and the wait
    // would run out.
    QSignalSpy loaded(form->player(), &MpvPlayer::fileLoaded);
    form->controller()->playFile(clip);
    ASSERT_TRUE(loaded.wait(15000));
    EXPECT_EQ(form->player()->volume(), 60);
}

// Each case sets the volume to 35 with the slider, mutes, closes and starts again. The stored 60
// is only the starting point, so finding 60 or 0 in the file would both be failures.
TEST_F(WindowTest, ClosingWhileMutedStoresTheVolumeFromBeforeMuting)
{
    // Muting is not a volume the user chose: the next start plays at the one
    // set before it, which is also what unmuting would have given back.
    const struct {
        const char *name;
        bool playing;
        int pressWhileMuted; // slider x pressed while muted, or -1
    } cases[] = {{"before any file", false, -1},
                 {"while a file plays", true, -1},
                 {"slider pressed while muted", true, 60}};
    const QString clip = testmedia::videoWithAudio(2);
    for (const auto &item : cases) {
        SCOPED_TRACE(item.name);
        writeConfig("[Audio]\nVolume=60\n");
        create();
        show();
        if (item.playing) {
            playAndWait(clip);
        }
        // The slider is 85 wide, so a press at x 30 gives 30 / 85, about 35.3 percent, stored as
        // 35.
        QTest::mouseClick(control<ClickableImage>(form, "Image1"), Qt::LeftButton, {},
                          QPoint(30, 10));
        QTest::mouseClick(control<QToolButton>(form, "SpeedButton3"), Qt::LeftButton);
        // The unmute button takes the place of the mute button while muted, so its being visible
        // confirms that the click worked.
        ASSERT_TRUE(control<QToolButton>(form, "SpeedButton10")->isVisible());
        // A press at x 60 would stand for about 71 percent. As the sound is muted, it must not
        // replace the 35 that is to be stored.
        if (item.pressWhileMuted >= 0) {
            QTest::mouseClick(control<ClickableImage>(form, "Image1"), Qt::LeftButton, {},
                              QPoint(item.pressWhileMuted, 10));
        }
        close();
        EXPECT_TRUE(readConfig().contains("[Audio]\nVolume=35\n")) << readConfig().constData();

        create();
        show();
        // 85 times 0.35 is 29.75, which rounds to 30.
        EXPECT_EQ(control<ClickableImage>(form, "Image2")->width(), 30);
        // Being muted is not carried over to the next start: the mute button shows again and the
        // sound plays at 35.
        EXPECT_TRUE(control<QToolButton>(form, "SpeedButton3")->isVisible());
        EXPECT_FALSE(control<QToolButton>(form, "SpeedButton10")->isVisible());
        playAndWait(clip);
        EXPECT_EQ(int{form->player()->volume()}, 35);
        close();
    }
}

TEST_F(WindowTest, ControlPanelLayoutFollowsTheWidth)
{
    create();
    show();
    // Starts at the minimum width and includes an odd one, 777, so that a layout which halves or
    // scales widths would be noticed.
    for (const int width : {320, 500, 777, 1200}) {
        form->resize(width, 400);
        // Lets the resize and the layout it causes take effect before positions are read.
        QApplication::processEvents();
        ASSERT_EQ(form->width(), width);
        EXPECT_EQ(control<QWidget>(form, "Panel1")->x(), 70) << width;
        EXPECT_EQ(control<QWidget>(form, "Panel1")->width(), width - 140) << width;
        EXPECT_EQ(control<QLabel>(form, "TotalTime")->x(), width - 62) << width;
        EXPECT_EQ(control<QToolButton>(form, "SpeedButton6")->x(), width - 40) << width;
        EXPECT_EQ(control<QToolButton>(form, "SpeedButton5")->x(), width - 80) << width;
        // The mute and unmute buttons share one place, since only one of them shows at a time.
        EXPECT_EQ(control<QToolButton>(form, "SpeedButton3")->x(), width - 120) << width;
        EXPECT_EQ(control<QToolButton>(form, "SpeedButton10")->x(), width - 120) << width;
        // The two images share their left edge, so the fill of Image2 reads against the full
        // length of Image1.
        EXPECT_EQ(control<ClickableImage>(form, "Image1")->x(), width - 213) << width;
        EXPECT_EQ(control<ClickableImage>(form, "Image2")->x(), width - 213) << width;
        // The left-hand group never moves.
        EXPECT_EQ(control<QLabel>(form, "CurTime")->x(), 8);
        EXPECT_EQ(control<QToolButton>(form, "SpeedButton4")->x(), 168);
        EXPECT_EQ(control<QWidget>(form, "Panel3")->height(), 82);
        EXPECT_EQ(control<QWidget>(form, "StatusBar1")->height(), 23);
        EXPECT_EQ(control<QWidget>(form, "Panel3")->width(), width);
    }
    form->resize(320, 400);
    QApplication::processEvents();
    // The same rules in plain numbers at the minimum width: 320 - 140 = 180 and 320 - 213 = 107.
    // The slider then ends at 107 + 85 = 192, before the mute button at 200.
    EXPECT_EQ(control<QWidget>(form, "Panel1")->width(), 180);
    EXPECT_EQ(control<ClickableImage>(form, "Image1")->x(), 107);
}

TEST_F(WindowTest, ControlsAndMenusExistWithTheirNames)
{
    create();
    for (const char *name : {"mpv", "Panel3", "StatusBar1", "SG", "Splitter1", "CurTime", "Panel1",
                             "Panel2", "TotalTime", "Image1", "Image2"}) {
        EXPECT_NE(form->findChild<QWidget *>(QLatin1String(name)), nullptr) << name;
    }
    for (int i = 1; i <= 10; ++i) {
        const QString name = QStringLiteral("SpeedButton%1").arg(i);
        auto *button = form->findChild<QToolButton *>(name);
        // ASSERT rather than EXPECT, because the pointer is used right after.
        ASSERT_NE(button, nullptr) << name.toStdString();
        EXPECT_EQ(button->size(), QSize(32, 32));
        EXPECT_EQ(button->y(), 40);
    }
    // Nothing plays yet: the pair shows play.
    EXPECT_TRUE(control<QToolButton>(form, "SpeedButton1")->isVisibleTo(form));
    EXPECT_FALSE(control<QToolButton>(form, "SpeedButton9")->isVisibleTo(form));
    EXPECT_FALSE(control<QToolButton>(form, "SpeedButton10")->isVisibleTo(form));
    EXPECT_FALSE(control<QTableView>(form, "SG")->isVisibleTo(form));
    // An empty playlist still has four rows in the table; with one entry the count is 1, so rows
    // equal entries only once something is listed.
    EXPECT_EQ(control<QTableView>(form, "SG")->model()->rowCount(), 4);
    EXPECT_EQ(control<QTableView>(form, "SG")->model()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("Playlist"));
    EXPECT_EQ(form->player()->rendererMode(), RenderMode::Embedding);

    const struct {
        const char *name;
        const char *caption;
    } items[] = {{"MenuItem2", "Open"},
                 {"MenuItem3", "Save as"},
                 {"MenuItem22", "Screenshot"},
                 {"MenuItem8", "Open from URL"},
                 {"MenuItem4", "Exit"},
                 {"MenuItem7", "Load from file"},
                 {"MenuItem23", "Video Info"},
                 {"MenuItem20", "Configure"},
                 {"MenuItem19", "About"},
                 {"MenuSpeed", "0.25x"},
                 {"MenuItem11", "4x"},
                 {"MenuItem37", "Save Playlist"},
                 {"MenuItem39", "Clear Playlist"},
                 {"MenuItem42", "Screenshot"},
                 {"MenuItem43", "Play"},
                 {"MenuItem41", "Pause"},
                 {"MenuItem40", "Fullscreen"},
                 {"MenuItem26", "Sharpen"},
                 {"MenuItem36", "200%"}};
    for (const auto &item : items) {
        // Looked up by object name, since captions repeat: "Screenshot" belongs to two of these
        // actions.
        auto *action = form->findChild<QAction *>(QLatin1String(item.name));
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->text(), QLatin1String(item.caption)) << item.name;
    }
    // Hidden as long as no file has been started; starting one makes it visible.
    EXPECT_FALSE(control<QAction>(form, "Separator2")->isVisible());
}

TEST_F(WindowTest, FirstParameterPlaysOnceAndOnlyTheFirst)
{
    const QString clip = testmedia::videoWithAudio();
    const QString other = testmedia::audioOnly();
    writeConfig("[Audio]\nVolume=37\n");
    // The first item is the program's own name, so the clip is the first parameter and the other
    // file must be ignored.
    create({QStringLiteral("quorvin"), clip, other});
    show();
    EXPECT_EQ(form->windowTitle(), displaytext::windowCaption(clip));
    EXPECT_EQ(form->playlist().entries(), QStringList{clip});
    EXPECT_EQ(form->controller()->currentFile(), clip);
    ASSERT_TRUE(form->player()->isInitialized());
    // The stored volume is the one the first file plays at.
    EXPECT_EQ(form->player()->volume(), 37);
    EXPECT_TRUE(control<QAction>(form, "Separator2")->isVisible());

    // Shows the window a second time after playback was stopped. The parameter belongs to the
    // first showing only, so the playlist must not gain another row, and the player still names
    // the clip.
    form->hide();
    form->player()->sendCommand({QStringLiteral("stop")});
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_EQ(form->playlist().entries(), QStringList{clip});
    EXPECT_EQ(form->player()->fileName(), clip);
}

TEST_F(WindowTest, OpeningAFileShowsItsName)
{
    create();
    show();
    const QString clip = testmedia::videoWithAudio();
    QSignalSpy loaded(form->player(), &MpvPlayer::fileLoaded);
    form->controller()->playFile(clip);
    // playFile() returns before the file is loaded, so the loading state and the new caption are
    // checked before the wait.
    EXPECT_TRUE(form->controller()->isLoading());
    EXPECT_EQ(form->windowTitle(), displaytext::windowCaption(clip));
    ASSERT_TRUE(loaded.wait(15000));
    // The subtitle style reached the running engine.
    EXPECT_EQ(form->player()->propertyString("options/sub-font"), QStringLiteral("Arial"));
    // The default size of 20 in the settings reaches the engine as 40.
    EXPECT_EQ(form->player()->propertyDouble("options/sub-font-size"), 40.0);

    // A second start of the same entry adds no row.
    form->addToPlaylist(clip, false);
    EXPECT_EQ(form->playlist().size(), 1);
    // One row for one entry, where the empty table had four.
    EXPECT_EQ(control<QTableView>(form, "SG")->model()->rowCount(), 1);
}

TEST_F(WindowTest, MissingEngineLibraryIsReportedAndTheWindowStillWorks)
{
    // An unset variable and an empty one both read as empty here, so an empty value is put back by
    // unsetting it.
    const QByteArray previous = qgetenv("QUORVIN_LIBMPV");
    qputenv("QUORVIN_LIBMPV", "/nonexistent/libmpv-missing.so");
    QString shown;
    // The message box is modal: answer it the way a person does.
    QTimer answer;
    // The box runs its own event loop inside create(), which does not return until the box is
    // answered. The timer therefore starts first and looks every 20 ms; without a modal widget the
    // cast gives null and the tick does nothing.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    answer.start(20);
    create();
    answer.stop();
    // Restored before the first check, so a failing one cannot leave the wrong library path to
    // later tests.
    if (previous.isEmpty()) {
        qunsetenv("QUORVIN_LIBMPV");
    } else {
        qputenv("QUORVIN_LIBMPV", previous);
    }
    EXPECT_EQ(shown, QStringLiteral("/nonexistent/libmpv-missing.so is missing"));

    show();
    // Without an engine nothing can play, yet the caption and the playlist still have to follow
    // the request.
    form->controller()->playFile(QStringLiteral("/films/a.mkv"));
    EXPECT_FALSE(form->player()->isInitialized());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("a.mkv - Quorvin Video Player"));
    EXPECT_EQ(form->playlist().entries(), QStringList{"/films/a.mkv"});
}
