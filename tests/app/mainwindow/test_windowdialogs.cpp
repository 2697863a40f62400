// The details, URL, configuration and about dialogs as the main window's menus
// show them, with the real engine and files made by ffmpeg.
#include "controls.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/detailsdialog.h"
#include "dialogs/urldialog.h"
#include "fileserver.h"
#include "media.h"
#include "playlist/playlist.h"
#include "windowfixture.h"

#include <QApplication>
#include <QFile>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>
#include <clocale>
#include <cstdlib>
#include <mpvplayer/mpvplayer.h>

namespace {

// Triggers the main window's menu actions and checks the dialogs they open against what the engine
// has loaded. Setup builds and shows the window, then borrows pointers to three of its dialogs;
// the configuration dialog's pointer is inherited. The helpers open the details dialog, wait for
// the first decoded frame and read boxes or labels as plain strings, so a test can compare a whole
// dialog at once. Tests that need a film must load it, wait for the picture size and only then
// open the details.
class WindowDialogsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        create();
        show();
        // These pointers are borrowed from the smart pointers in windows, which exist only after
        // create(), so they must not be deleted here or used after the base teardown.
        details = windows->detailsDialog.get();
        url = windows->urlDialog.get();
        about = windows->aboutDialog.get();
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp failed fatally, so a pointer may still be null.
        // The hiding comes before the base teardown, while the dialogs are still there.
        for (QWidget *open : std::initializer_list<QWidget *>{details, url, about, dialog}) {
            if (open) {
                open->hide();
            }
        }
        WindowTest::TearDown();
    }

    // The seven boxes, top to bottom.
    QStringList boxes() const
    {
        // By index: 0 picture size, 1 duration, 2 frame rate, 3 frame count, 4 video codec, 5
        // audio codec, 6 file type such as mkv. The tests rely on this order.
        return {control<QLineEdit>(details, "Edit1")->text(),
                control<QLineEdit>(details, "Edit2")->text(),
                control<QLineEdit>(details, "Edit3")->text(),
                control<QLineEdit>(details, "Edit4")->text(),
                control<QLineEdit>(details, "Edit5")->text(),
                control<QLineEdit>(details, "Edit6")->text(),
                control<QLineEdit>(details, "Edit7")->text()};
    }

    // The picture's size is the engine's report of its first decoded frame,
    // which may come a moment after the file is loaded.
    void waitForPictureSize()
    {
        // A failed ASSERT leaves only this helper, so after a timeout the calling test is marked
        // failed but still runs on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->player()->videoWidth() > 0; }, 15000));
    }

    void chooseVideoInfo()
    {
        control<QAction>(form, "MenuItem23")->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(details));
    }

    QString label(const char *name) const
    {
        // A missing label yields a text with its name, such as "(no label toolkitLabel)", so a
        // comparison fails with a readable message instead of a null pointer crash.
        const auto *found = about->findChild<QLabel *>(QLatin1String(name));
        return found ? found->text() : QStringLiteral("(no label %1)").arg(QLatin1String(name));
    }

    DetailsDialog *details = nullptr;
    UrlDialog *url = nullptr;
    AboutDialog *about = nullptr;
};

} // namespace

TEST_F(WindowDialogsTest, EachDialogStaysOnTopLeavesTheWindowUsableAndComesForward)
{
    const struct {
        const char *name;
        QAction *command;
        QDialog *shown;
    } dialogs[] = {
        {"details", control<QAction>(form, "MenuItem23"), details},
        {"URL", control<QAction>(form, "MenuItem8"), url},
        {"configuration", control<QAction>(form, "MenuItem20"), dialog},
        {"about", control<QAction>(form, "MenuItem19"), about},
    };
    for (const auto &d : dialogs) {
        d.command->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.shown)) << d.name;
        EXPECT_TRUE(d.shown->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << d.name;
        EXPECT_FALSE(d.shown->isModal()) << d.name;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << d.name;

        // The main window still takes a click: the playlist button shows its panel.
        const bool listShown = control<QTableView>(form, "SG")->isVisible();
        // The click toggles the panel once per dialog, so its state alternates from pass to pass
        // and is compared with the one read just before, not with a fixed value.
        QTest::mouseClick(control<QToolButton>(form, "SpeedButton4"), Qt::LeftButton);
        EXPECT_NE(control<QTableView>(form, "SG")->isVisible(), listShown) << d.name;

        // Asked for again while open behind the main window: the same dialog
        // comes to the front.
        form->activateWindow();
        // The main window must really be active first; otherwise the dialog could still be the
        // active window and the check after the second trigger would prove nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form)) << d.name;
        d.command->trigger();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.shown)) << d.name;
        EXPECT_TRUE(d.shown->isVisible()) << d.name;

        // Escape goes where a real key press would, to the focused widget, and to the dialog
        // itself when nothing has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d.shown,
                        Qt::Key_Escape);
        EXPECT_FALSE(d.shown->isVisible()) << d.name << " stays open after Escape";
    }
}

TEST_F(WindowDialogsTest, DetailsBeforeAnyFileAndOfAnHourLongFullHdFilm)
{
    chooseVideoInfo();
    EXPECT_EQ(boxes(), QStringList({"0x0", "00:00:00", "0.000", "0", "", "", ""}));
    QTest::mouseClick(control<QPushButton>(details, "Button1"), Qt::LeftButton);
    EXPECT_FALSE(details->isVisible()) << "OK leaves the dialog open";

    // 1920x1080 at 24000/1001 frames a second for 1 h 2 min 3.5 s.
    playAndWait(testmedia::longFullHd());
    // Without this wait the size box could still read 0x0, because loading can finish before a
    // frame is decoded.
    waitForPictureSize();
    chooseVideoInfo();
    const QStringList shown = boxes();
    EXPECT_EQ(shown.at(0), QStringLiteral("1920x1080"));
    // 3723.5 s is 3600 + 120 + 3.5, and the half second is dropped, not rounded up to 01:02:04.
    EXPECT_EQ(shown.at(1), QStringLiteral("01:02:03"));
    EXPECT_EQ(shown.at(2), QStringLiteral("23.976"));
    // 3723.5 s at 23.976 frames a second is 89,275.7 frames; the engine
    // estimates the count from the duration and the rate.
    EXPECT_NEAR(shown.at(3).toInt(), 89276, 2) << shown.at(3).toStdString();
    EXPECT_EQ(shown.at(4), QStringLiteral("h264"));
    EXPECT_EQ(shown.at(5), QString());
    EXPECT_EQ(shown.at(6), QStringLiteral("mkv"));

    // The next file, chosen again while the dialog is open: the boxes are
    // those of the new file, and the absent video's codec box is empty.
    playAndWait(testmedia::audioOnly(3));
    // There is no wait for a picture size here: an audio file never gets a width above 0, so the
    // wait would run its full 15 s and fail.
    chooseVideoInfo();
    EXPECT_EQ(boxes(), QStringList({"0x0", "00:00:03", "0.000", "0", "", "pcm_s16le", "wav"}));
}

TEST_F(WindowDialogsTest, DetailsUnderADecimalCommaLocale)
{
    // A German user: the C library's numbers and Qt's default locale.
    const char *name = std::getenv("QUORVIN_TEST_LOCALE");
    ASSERT_NE(name, nullptr) << "the test environment names no locale";
    // setlocale returns null and changes nothing for a locale that is not installed, so leaving
    // the test here needs no restoring.
    ASSERT_NE(std::setlocale(LC_ALL, name), nullptr) << name << " is not installed";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The destructor runs on every way out of the test, a failed ASSERT included, so the German
    // settings do not leak into later tests in the same process.
    struct Restore {
        ~Restore()
        {
            QLocale::setDefault(QLocale::c());
            std::setlocale(LC_ALL, "C");
        }
    } restore;

    playAndWait(testmedia::longFullHd());
    waitForPictureSize();
    chooseVideoInfo();
    EXPECT_EQ(control<QLineEdit>(details, "Edit1")->text(), QStringLiteral("1920x1080"));
    EXPECT_EQ(control<QLineEdit>(details, "Edit2")->text(), QStringLiteral("01:02:03"));
    // Only the frame rate has a decimal separator, so it is the one box of the three that differs
    // from the run without a locale.
    EXPECT_EQ(control<QLineEdit>(details, "Edit3")->text(), QStringLiteral("23,976"));
}

TEST_F(WindowDialogsTest, AnAddressFromTheUrlDialogPlaysLikeAFile)
{
    FileServer server(testmedia::sixTracks());
    ASSERT_TRUE(server.ready());
    const QString address =
        QStringLiteral("http://127.0.0.1:%1/films/six-tracks.mkv").arg(server.port());

    control<QAction>(form, "MenuItem8")->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(url));
    // Nothing typed, or only blanks: nothing starts.
    for (const char *blank : {"", "   "}) {
        control<QLineEdit>(url, "Edit1")->setText(QLatin1String(blank));
        QTest::mouseClick(control<QPushButton>(url, "Button1"), Qt::LeftButton);
        EXPECT_TRUE(form->playlist().isEmpty()) << '"' << blank << '"';
        EXPECT_TRUE(form->controller()->currentFile().isEmpty()) << '"' << blank << '"';
        EXPECT_FALSE(form->player()->isInitialized()) << '"' << blank << '"';
        // Opens the dialog again for the next blank and, after the last one, for the typing below.
        control<QAction>(form, "MenuItem8")->trigger();
    }

    control<QLineEdit>(url, "Edit1")->clear();
    url->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(url));
    QTest::keyClicks(control<QLineEdit>(url, "Edit1"), address);
    // The spy is connected before Enter starts the load, so the signal cannot be missed.
    QSignalSpy loaded(form->player(), &MpvPlayer::fileLoaded);
    // Enter in the box is the OK button.
    QTest::keyClick(control<QLineEdit>(url, "Edit1"), Qt::Key_Return);
    // The player was not initialized until Enter, so the option follows it. With ao=null mpv plays
    // without a sound device.
    form->player()->applyOption(QStringLiteral("ao=null"));
    EXPECT_FALSE(url->isVisible());
    EXPECT_TRUE(form->controller()->isLoading());
    EXPECT_EQ(form->controller()->currentFile(), address);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("six-tracks.mkv - Quorvin Video Player"));
    EXPECT_EQ(form->playlistIndexOf(address), 0);
    EXPECT_EQ(form->playlist().entries(), QStringList{address});
    ASSERT_TRUE(loaded.wait(15000)) << "the address did not load";
    // A request count above zero shows that the film came over HTTP.
    EXPECT_GT(server.requests(), 0);
    EXPECT_FALSE(form->controller()->isLoading());
    EXPECT_EQ(form->player()->propertyString("path"), address);

    QStringList audio;
    for (const QAction *action : control<QMenu>(form, "MenuItem6")->actions()) {
        audio << action->text();
    }
    QStringList subtitles;
    for (const QAction *action : control<QMenu>(form, "MenuItem5")->actions()) {
        // A separator has no text of its own, so a marker keeps its place visible in the
        // comparison.
        subtitles << (action->isSeparator() ? QStringLiteral("---") : action->text());
    }
    EXPECT_EQ(audio, QStringList({"Stereo mix", "fra"}));
    EXPECT_EQ(subtitles,
              QStringList({"Load from file", "---", "None", "English", "deu", "Default"}));
    // The text stays for the next visit.
    EXPECT_EQ(control<QLineEdit>(url, "Edit1")->text(), address);
}

TEST_F(WindowDialogsTest, AboutNamesTheProgramTheEngineAndTheToolkit)
{
    const QString program = QStringLiteral("Quorvin Video Player " QUORVIN_EXPECTED_VERSION);
    // qVersion() names the Qt library loaded at run time, which can differ from the one the
    // program was compiled against.
    const QString toolkit = QStringLiteral("Qt ") + QLatin1String(qVersion());
    const QString licence =
        QStringLiteral("Free software under the GNU General Public License, version 2 or later.");

    control<QAction>(form, "MenuItem19")->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    EXPECT_EQ(label("programLabel"), program);
    EXPECT_EQ(label("toolkitLabel"), toolkit);
    EXPECT_EQ(label("licenceLabel"), licence);
    // No engine runs before the first file, so there is no version to name.
    EXPECT_FALSE(label("engineLabel").contains(QStringLiteral("mpv")))
        << label("engineLabel").toStdString();
    QTest::mouseClick(control<QPushButton>(about, "Button1"), Qt::LeftButton);
    EXPECT_FALSE(about->isVisible());

    playAndWait(testmedia::audioOnly(3));
    const QString version = form->player()->propertyString("mpv-version");
    // Guards the comparison below: if the property came back empty, a label without any version
    // would pass.
    ASSERT_TRUE(version.startsWith(QStringLiteral("mpv "))) << version.toStdString();
    // This is the same dialog object as before, so its engine line has to be refreshed when it is
    // shown again.
    control<QAction>(form, "MenuItem19")->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    EXPECT_EQ(label("engineLabel"), QStringLiteral("Playback engine: ") + version);
    EXPECT_EQ(label("programLabel"), program);
}
