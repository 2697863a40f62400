// The Video menu's presets, screenshots and "Save as" driven through the real
// window with the real engine.
#include "controls.h"
#include "filebytes.h"
#include "fileserver.h"
#include "libmpv_binding.h"
#include "media.h"
#include "mpvplayer_testaccess.h"
#include "openfiles.h"
#include "specialfiles.h"
#include "videotools/filecopier.h"
#include "windowfixture.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolTip>
#include <atomic>
#include <functional>
#include <mpvplayer/mpvplayer.h>

namespace {

// Group 1 is the time, group 3 the counter of the optional suffix: "QVP_2024-03-05 07-08-09
// (2).png" gives "2024-03-05 07-08-09" and "2". Without a suffix group 3 is empty, and toInt()
// makes 0 of it.
const QRegularExpression
    ShotName(QStringLiteral(R"(^QVP_(\d{4}-\d{2}-\d{2} \d{2}-\d{2}-\d{2})( \((\d+)\))?\.png$)"));

// The presets' parameters as the engine keeps them: its first value tells the
// four convolution kernels apart.
const QString SharpenKernel = QStringLiteral("0 -1 0 -1 5 -1 0 -1 0");
const QString BlurKernel = QStringLiteral("1 1 1 1 1 1 1 1 1");

// The limits leave room for what the conversion from YUV does to a pure red, and still tell it
// from black, white and the other primaries.
bool isRed(const QColor &colour)
{
    return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
}

bool isPng(const QString &path)
{
    // A file that cannot be opened gives false before anything is read, and one shorter than eight
    // bytes fails the comparison. The suffix of the path plays no part.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8);
}

// Plain names, sorted, without the path. A folder that does not exist gives an empty list, the
// same as an empty one, and QDir leaves hidden files out unless it is asked for them.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

// The name a shot taken at `moment` gets, written out by hand.
QString shotNameAt(const QDateTime &moment)
{
    // Each field is padded with zeros: the fifth of March 2024 at 7:08:09 gives "QVP_2024-03-05
    // 07-08-09.png". The time uses dashes, as the names the tests expect do.
    const QDate d = moment.date();
    const QTime t = moment.time();
    return QString::asprintf("QVP_%04d-%02d-%02d %02d-%02d-%02d.png", d.year(), d.month(), d.day(),
                             t.hour(), t.minute(), t.second());
}

// Uncompressed video of a few hundred megabytes: a copy long enough to watch.
QString largeClip()
{
    // A yuv420p frame of 320x240 takes 320 * 240 * 1.5 = 115200 bytes, and 100 s at 25 frames a
    // second are 2500 frames, so the file holds about 288 million bytes.
    return testmedia::clip(QStringLiteral("raw-red-100s.mkv"),
                           {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("color=c=red:size=320x240:rate=25:duration=100"),
                            QStringLiteral("-c:v"), QStringLiteral("rawvideo"),
                            QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")});
}

// How the test answers a file dialog the window opens.
struct DialogAnswer {
    QString file; // selected and confirmed; empty: cancelled
};

// What the window showed in its file dialog.
struct DialogSeen {
    QString objectName;
    QStringList nameFilters;
    QString defaultSuffix;
    QString proposed; // the file name the dialog offered
};

} // namespace

// The window with its file dialogs answered by the test. A test queues answers, triggers an
// action, and then reads from `dialogs` what was asked and from `notices` what the window told.
// Both lists grow in order over the whole test, so a test compares sizes before and after, or
// clears the list, to pick out one action's share.
class VideoToolsWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        create();
        QObject::connect(form, &MainWindow::noticeShown, form,
                         [this](const QString &text) { notices << text; });
        // The runner takes the place of showing the dialog, so the answer is given inside the call
        // that opened it. That is why an answer has to be queued before the action is triggered.
        form->setFileDialogRunner([this](QFileDialog &fileDialog) {
            // The dialog is recorded before it is answered, since selectFile() below would replace
            // the proposed name. With nothing selected, value(0) is an empty string and so is the
            // proposed name.
            DialogSeen seen{fileDialog.objectName(), fileDialog.nameFilters(),
                            fileDialog.defaultSuffix(),
                            QFileInfo(fileDialog.selectedFiles().value(0)).fileName()};
            dialogs.push_back(seen);
            // With no answer queued the dialog counts as cancelled, so one that a test did not
            // expect cannot hold it up. A queued empty answer cancels too, but is used up, which
            // leaves the next answer for the next dialog.
            if (answers.empty() || answers.front().file.isEmpty()) {
                if (!answers.empty()) {
                    answers.erase(answers.begin());
                }
                return int(QDialog::Rejected);
            }
            // Copied out first, because the erase destroys the element it comes from.
            const QString file = answers.front().file;
            answers.erase(answers.begin());
            fileDialog.selectFile(file);
            return int(QDialog::Accepted);
        });
        show();
    }

    // Plays a copy of the red clip from the test's folder, under `name`.
    QString playRedCopy(const QString &name = QStringLiteral("red.mkv"))
    {
        // QFile::copy() does not overwrite, so each name can be used once in a test. The copy lies
        // in the test's own folder, where shots "beside the file" and attempts to save over it do
        // no harm to the shared clip.
        const QString path = folder.filePath(name);
        EXPECT_TRUE(QFile::copy(testmedia::solidColour(QStringLiteral("red")), path));
        playAndWait(path);
        waitForVideo();
        return path;
    }

    // Returns once frames really flow. Screenshots and the filter chain depend on that, and a file
    // that has merely been loaded need not have shown a picture yet.
    void waitForVideo()
    {
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return form->player()->propertyFlag("vo-configured"); }, 10000));
        // A frame has passed the chain once the position moves.
        const double from = form->player()->propertyDouble("time-pos");
        // The position must pass its first reading by more than 0.1 s: from 0.04 it has to get
        // beyond 0.14. A paused player would run into the timeout here.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return form->player()->propertyDouble("time-pos") > from + 0.1; }, 10000));
    }

    QAction *item(const char *name) const
    {
        // The lookup goes by object name through all of the window's children, so an item is found
        // whichever menu holds it. The tests whose loop variable is also called `item` hide this
        // method and use control<QAction>() instead.
        auto *item = form->findChild<QAction *>(QLatin1String(name));
        EXPECT_NE(item, nullptr) << name;
        return item;
    }

    // The engine's filter chain: one entry per filter, its name and, when it
    // has parameters, the first of their values.
    QStringList engineChain() const
    {
        // On success the engine allocates what the node points to, and this method has to give it
        // back. On an error it returns a text that no expected chain contains, so a failed read
        // cannot pass for an empty chain.
        mpv_node node{};
        if (libmpv.mpv_get_property(MpvPlayerTestAccess::handle(*form->player()), "vf",
                                    MPV_FORMAT_NODE, &node) != 0) {
            return {QStringLiteral("<unreadable>")};
        }
        QStringList chain;
        // The array is in the order in which the filters run, and the list keeps that order. Any
        // other format leaves the list empty.
        if (node.format == MPV_FORMAT_NODE_ARRAY) {
            for (int i = 0; i < node.u.list->num; ++i) {
                chain << entry(node.u.list->values[i]);
            }
        }
        // The entries are copied into strings by now; the node's pointers are dead after this
        // call.
        libmpv.mpv_free_node_contents(&node);
        return chain;
    }

    // As the tests below use them, mode 0 puts a shot beside the playing file and takes no notice
    // of the directory, mode 1 asks each time, and mode 2 takes the typed folder. The text "#" in
    // mode 2 asks as well.
    void setLocation(int mode, const QString &directory)
    {
        dialog->setScreenshotLocation(mode);
        control<QLineEdit>(dialog, "Edit1")->setText(directory);
    }

    QString lastNotice() const { return notices.isEmpty() ? QString() : notices.last(); }

    QTemporaryDir folder;
    QStringList notices;
    // Used from the front, one for each dialog opened.
    std::vector<DialogAnswer> answers;
    std::vector<DialogSeen> dialogs;

private:
    // Turns one filter into "name" or "name=value": a convolution becomes "convolution=1 1 1 1 1 1
    // 1 1 1", a filter without parameters just "atadenoise". Other keys of the entry are passed
    // over.
    static QString entry(const mpv_node &entry)
    {
        // The empty string still takes a place in the chain, so an entry of an unexpected form
        // makes the comparison fail instead of dropping out of sight.
        if (entry.format != MPV_FORMAT_NODE_MAP) {
            return QString();
        }
        QString name;
        QString firstValue;
        // Keys and values are parallel arrays. Both parts are gathered before they are joined, so
        // it does not matter which key comes first.
        for (int i = 0; i < entry.u.list->num; ++i) {
            const mpv_node &value = entry.u.list->values[i];
            if (qstrcmp(entry.u.list->keys[i], "name") == 0 && value.format == MPV_FORMAT_STRING) {
                name = QString::fromUtf8(value.u.string);
            } else if (qstrcmp(entry.u.list->keys[i], "params") == 0 &&
                       value.format == MPV_FORMAT_NODE_MAP && value.u.list->num > 0 &&
                       value.u.list->values[0].format == MPV_FORMAT_STRING) {
                firstValue = QString::fromUtf8(value.u.list->values[0].u.string);
            }
        }
        return firstValue.isEmpty() ? name : name + u'=' + firstValue;
    }
};

// Each step triggers one item and names the mask and the chain that must result. The items toggle:
// MenuItem26 sets 0x0004 in the first step and clears it in the third. The first sequence ends at
// 0, so the second starts with nothing ticked.
TEST_F(VideoToolsWindowTest, FilterTicksCombineInAscendingBitOrder)
{
    playRedCopy();
    const struct Step {
        const char *item;
        uint32_t mask;
        QStringList chain;
    } sequences[][4] = {
        {{"MenuItem26", 0x0004, {"convolution=" + SharpenKernel}},
         {"MenuItem27", 0x000C, {"convolution=" + SharpenKernel, "convolution=" + BlurKernel}},
         {"MenuItem26", 0x0008, {"convolution=" + BlurKernel}},
         {"MenuItem27", 0x0000, {}}},
        // Ticked the other way round, the chain still follows the bits.
        {{"MenuItem28", 0x8000, {"atadenoise"}},
         {"MenuItem31", 0x8080, {"curves=vintage", "atadenoise"}},
         {"MenuItem30", 0x9080, {"curves=vintage", "smartblur", "atadenoise"}},
         {"MenuItem29", 0xB080, {"curves=vintage", "smartblur", "vibrance=0.5", "atadenoise"}}},
    };
    // The two arrays run in parallel: the item at a position owns the bit at the same position.
    // The item numbers do not follow the bits, as MenuItem28 has 0x8000 and MenuItem29 has 0x2000.
    const char *const filterItems[] = {"MenuItem26", "MenuItem27", "MenuItem30",
                                       "MenuItem28", "MenuItem29", "MenuItem31"};
    const uint32_t bits[] = {0x0004, 0x0008, 0x1000, 0x8000, 0x2000, 0x0080};
    for (const auto &sequence : sequences) {
        for (const Step &step : sequence) {
            item(step.item)->trigger();
            // The mask appears in decimal in a failure message: 0x8080 reads 32896.
            const std::string at = std::string(step.item) + " to " + std::to_string(step.mask);
            // The controller's mask is checked without waiting, since it changes within the
            // trigger. The engine's chain below needs the wait.
            EXPECT_EQ(form->controller()->filters().toInt(), step.mask) << at;
            // The engine takes the chain when it answers the request.
            EXPECT_TRUE(QTest::qWaitFor([&] { return engineChain() == step.chain; }, 10000))
                << at << ": " << engineChain().join(u',').toStdString();
            // All six ticks are looked at after every step, so an item that changes another one's
            // tick is noticed too.
            for (size_t i = 0; i < std::size(filterItems); ++i) {
                EXPECT_EQ(item(filterItems[i])->isChecked(), (step.mask & bits[i]) != 0)
                    << at << ": " << filterItems[i];
            }
        }
    }
    // A refused filter would have been told here, as RefusingEngineTest shows.
    EXPECT_TRUE(notices.isEmpty()) << notices.join(u'\n').toStdString();
}

TEST_F(VideoToolsWindowTest, FilterTickedBeforeTheFirstFileTakesEffectWithIt)
{
    // Nothing plays yet, so the tick has to be kept until there is a file to apply it to.
    item("MenuItem31")->trigger();
    EXPECT_TRUE(item("MenuItem31")->isChecked());
    playRedCopy();
    // No wait is needed: playRedCopy() returns after frames have moved, and the chain has to be in
    // place by then.
    EXPECT_EQ(engineChain(), QStringList{QStringLiteral("curves=vintage")});
}

TEST_F(VideoToolsWindowTest, ZoomItemsSetTheEnginesZoom)
{
    playRedCopy();
    // The engine's zoom is a power of two: 1.0 doubles the picture and 0.0 is its plain size. The
    // list starts with 1.0 because 0.0 is the default and would hold even if the item did nothing.
    // The values have exact binary forms, so comparing with == is sound.
    const struct {
        const char *item;
        double zoom;
    } steps[] = {{"MenuItem36", 1.0}, {"MenuItem33", 0.0}, {"MenuItem34", 0.25},
                 {"MenuItem35", 0.5}, {"MenuItem36", 1.0}, {"MenuItem33", 0.0}};
    for (const auto &step : steps) {
        item(step.item)->trigger();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return form->player()->propertyDouble("video-zoom") == step.zoom; }, 10000))
            << step.item << ": " << form->player()->propertyDouble("video-zoom");
        // These items are commands and show no tick, unlike the filter items.
        EXPECT_FALSE(item(step.item)->isChecked()) << step.item;
    }
}

// Each row sets a location, takes a shot in one of three ways and then looks for exactly one new
// file in the folder the row expects. Rows with an answer must open the save dialog, the others
// must not. The picture and the message are checked the same way for all of them.
TEST_F(VideoToolsWindowTest, ScreenshotGoesWhereTheLocationSays)
{
    const QString shots = folder.filePath(QStringLiteral("shots"));
    ASSERT_TRUE(QDir().mkpath(shots));
    const QString playing = playRedCopy();
    const QString besideFile = QFileInfo(playing).absolutePath();
    enum class Trigger { Menu, Key, ContextMenu };
    // The first row's "/nowhere/" shows that mode 0 ignores the typed folder. In the row "always
    // ask" the answer "asked" has no extension, and the dialog's default suffix makes it
    // "asked.png".
    const struct {
        const char *what;
        Trigger trigger;
        int mode;
        QString directory;
        QString answer; // the file chosen in the save dialog, if one opens
        QString folder;
        QString exactFile; // when the user named it
    } cases[] = {
        {"beside the file", Trigger::Menu, 0, QStringLiteral("/nowhere/"), {}, besideFile, {}},
        {"typed folder", Trigger::Key, 2, shots + u'/', {}, shots, {}},
        {"typed folder without separator", Trigger::ContextMenu, 2, shots, {}, shots, {}},
        {"always ask", Trigger::Menu, 1, shots, shots + QStringLiteral("/asked"), shots,
         QStringLiteral("asked.png")},
        {"typed #", Trigger::Key, 2, QStringLiteral("#"),
         shots + QStringLiteral("/hash answer.png"), shots, QStringLiteral("hash answer.png")},
    };
    for (const auto &item : cases) {
        setLocation(item.mode, item.directory);
        // Several rows write into the same folder, so the new file is found by taking the earlier
        // names away.
        const QStringList before = entries(item.folder);
        const size_t dialogsBefore = dialogs.size();
        if (!item.answer.isEmpty()) {
            answers.push_back({item.answer});
        }
        // The name carries the second in which it was made, somewhere between `from` and `to`. If
        // the clock moves from 59 to 00 during the trigger, either name is right.
        const QDateTime from = QDateTime::currentDateTime();
        const qsizetype noticesBefore = notices.size();
        switch (item.trigger) {
        case Trigger::Menu:
            control<QAction>(form, "MenuItem22")->trigger();
            break;
        case Trigger::Key:
            // The key goes to the native window and not to a widget, so it takes the way a real
            // key press takes, shortcuts included.
            QTest::keyClick(form->windowHandle(), Qt::Key_S);
            break;
        case Trigger::ContextMenu:
            control<QAction>(form, "MenuItem42")->trigger();
            break;
        }
        const QDateTime to = QDateTime::currentDateTime();
        // The shot is told when the engine answers.
        ASSERT_TRUE(QTest::qWaitFor([&] { return notices.size() > noticesBefore; }, 10000))
            << item.what;
        QStringList added = entries(item.folder);
        for (const QString &name : before) {
            added.removeOne(name);
        }
        ASSERT_EQ(added.size(), 1) << item.what << ": " << added.join(u',').toStdString() << "; "
                                   << lastNotice().toStdString();
        const QString file = added.first();
        if (item.exactFile.isEmpty()) {
            EXPECT_EQ(dialogs.size(), dialogsBefore) << item.what;
            // The folder may hold the shot of the row before, of the same second.
            const QRegularExpressionMatch match = ShotName.match(file);
            // The name without its counter: for "QVP_2024-03-05 07-08-09 (2).png" this is
            // "QVP_2024-03-05 07-08-09.png", which can be compared with the names worked out by
            // hand.
            const QString base = QStringLiteral("QVP_%1.png").arg(match.captured(1));
            EXPECT_TRUE(match.hasMatch() && (base == shotNameAt(from) || base == shotNameAt(to)))
                << item.what << ": " << file.toStdString();
        } else {
            ASSERT_EQ(dialogs.size(), dialogsBefore + 1) << item.what;
            const DialogSeen &seen = dialogs.back();
            EXPECT_EQ(seen.objectName, QStringLiteral("SaveDialog1"));
            EXPECT_EQ(seen.nameFilters, QStringList{QStringLiteral("PNG Image (*.png)")});
            EXPECT_EQ(seen.defaultSuffix, QStringLiteral("png"));
            EXPECT_TRUE(seen.proposed == shotNameAt(from) || seen.proposed == shotNameAt(to))
                << item.what << ": " << seen.proposed.toStdString();
            EXPECT_EQ(file, item.exactFile) << item.what;
        }
        // The opposite corners, (0, 0) and (319, 239), are the first and last pixel of the 320x240
        // clip. Red there as well as in the centre means that the shot has the video's own edges,
        // without a border from the window.
        const QString path = QDir(item.folder).filePath(file);
        EXPECT_TRUE(isPng(path)) << item.what;
        const QImage image(path);
        EXPECT_EQ(image.size(), QSize(320, 240)) << item.what;
        for (const QPoint at : {QPoint(0, 0), QPoint(160, 120), QPoint(319, 239)}) {
            EXPECT_TRUE(isRed(image.pixelColor(at)))
                << item.what << ": " << image.pixelColor(at).name().toStdString();
        }
        EXPECT_TRUE(lastNotice().contains(QDir::toNativeSeparators(path)))
            << item.what << ": " << lastNotice().toStdString();
    }

    // A cancelled save dialog takes no shot and says nothing.
    setLocation(1, QString());
    const qsizetype noticesBefore = notices.size();
    // The empty answer makes the runner return Rejected, as a press on Cancel would.
    answers.push_back({});
    control<QAction>(form, "MenuItem22")->trigger();
    EXPECT_EQ(notices.size(), noticesBefore);
}

// A seek, a track change and a screenshot go to the engine as requests and
// come back as its answers and reports. Nothing of them is shown before the
// window has heard back (the call itself never waits for the engine), and
// each then reaches what the window shows: the position, the track's tick, the
// shot's message.
TEST_F(VideoToolsWindowTest, EngineAnswersReachTheWindow)
{
    playAndWait(testmedia::sixTracks());
    waitForVideo();
    // A folder nothing can be written into, whoever runs the test: the
    // engine itself finds that out, and answers so.
    const QString unwritable = QStringLiteral("/proc/");
    setLocation(2, unwritable);
    QMenu *audioMenu = control<QMenu>(form, "MenuItem6");
    // Collects every ticked row and not just the first, so two ticks at once do not compare equal
    // to a single expected one.
    const auto checkedAudio = [&] {
        QStringList checked;
        for (const QAction *action : audioMenu->actions()) {
            if (action->isChecked()) {
                checked << action->text();
            }
        }
        return checked;
    };
    ASSERT_EQ(checkedAudio(), QStringList{QStringLiteral("Stereo mix")});
    // value() gives null instead of going out of range if the menu has fewer than two rows. The
    // second track is needed because the first is ticked already, and choosing it would change
    // nothing.
    QAction *secondAudio = audioMenu->actions().value(1);
    ASSERT_NE(secondAudio, nullptr);
    // The spy starts after the file is playing, so the list is empty until the seek below is
    // answered.
    QSignalSpy seeked(form->controller(), &PlaybackController::seeked);

    const struct {
        const char *what;
        std::function<void()> ask;
        std::function<bool()> shown;
    } requests[] = {
        {"seek", [&] { form->controller()->seek(4000); },
         [&] { return !seeked.isEmpty() && seeked.last().at(0).toInt() == 4000; }},
        {"track change", [&] { secondAudio->trigger(); },
         [&] { return checkedAudio() == QStringList{secondAudio->text()}; }},
        {"screenshot", [&] { control<QAction>(form, "MenuItem22")->trigger(); },
         [&] {
             return lastNotice().startsWith(QLatin1String("Screenshot failed: could not write ") +
                                            unwritable);
         }},
    };
    // The first check comes straight after the request, before the event loop has run again, so an
    // answer from the engine cannot have arrived. The second lets the loop run until the answer
    // shows.
    for (const auto &request : requests) {
        SCOPED_TRACE(request.what);
        request.ask();
        EXPECT_FALSE(request.shown())
            << "shown before the engine answered: " << notices.join(u'|').toStdString();
        EXPECT_TRUE(QTest::qWaitFor(request.shown, 10000)) << lastNotice().toStdString();
    }
    // What the engine itself now says.
    EXPECT_NEAR(form->player()->propertyDouble("time-pos"), 4.0, 0.5);
    // The engine counts audio tracks from 1, so the menu's second row is "2".
    EXPECT_EQ(form->player()->propertyString("aid"), QStringLiteral("2"));
}

TEST_F(VideoToolsWindowTest, ShotsInTheSameSecondKeepEachOther)
{
    playRedCopy();
    const QString shots = folder.filePath(QStringLiteral("shots"));
    ASSERT_TRUE(QDir().mkpath(shots));
    setLocation(2, shots + u'/');
    // Every name the next seconds give is taken already, by files made here:
    // each shot must go beside them and leave them as they are.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList taken;
    // Thirty names cover the time until the shots are taken, even on a slow machine. addSecs()
    // carries over into the next minute or day. Each file holds its own name, so one that was
    // overwritten is recognised by its content.
    for (int second = 0; second < 30; ++second) {
        const QString name = shotNameAt(now.addSecs(second));
        ASSERT_TRUE(writeFileBytes(QDir(shots).filePath(name), name.toUtf8()));
        taken << name;
    }
    // Three requests go out before the event loop runs again, so they are under way together and
    // still must not end up with the same name.
    control<QAction>(form, "MenuItem22")->trigger();
    control<QAction>(form, "MenuItem22")->trigger();
    control<QAction>(form, "MenuItem22")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.size() == 3; }, 10000)) << notices.size();
    QStringList added = entries(shots);
    for (const QString &name : taken) {
        EXPECT_EQ(readFileBytes(QDir(shots).filePath(name)), name.toUtf8()) << name.toStdString();
        added.removeOne(name);
    }
    ASSERT_EQ(added.size(), 3) << added.join(u',').toStdString();
    for (const QString &name : added) {
        const QRegularExpressionMatch match = ShotName.match(name);
        ASSERT_TRUE(match.hasMatch()) << name.toStdString();
        // The time in the shot's name must be one of those taken beforehand. Otherwise there was
        // no clash, and the test would have shown nothing.
        EXPECT_TRUE(taken.contains(QStringLiteral("QVP_%1.png").arg(match.captured(1))))
            << name.toStdString();
        // The plain name is taken, so the counter starts at 2. A name without a counter gives 0
        // here and fails.
        EXPECT_GE(match.captured(3).toInt(), 2) << name.toStdString();
        EXPECT_EQ(QImage(QDir(shots).filePath(name)).size(), QSize(320, 240));
    }
}

// Goes through the failures in turn: no file, a file without video, a folder that is missing, and
// a path that is a file. Each must be told with its reason and must leave nothing behind.
TEST_F(VideoToolsWindowTest, FailedShotsSayWhy)
{
    const QString audio = testmedia::audioOnly(10);
    const QString missing = folder.filePath(QStringLiteral("missing"));
    // Nothing started yet: even mode 1 opens no dialog.
    setLocation(1, QString());
    control<QAction>(form, "MenuItem22")->trigger();
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(lastNotice().contains(QLatin1String("no file"))) << lastNotice().toStdString();
    // No engine draws yet: the text floats over the video area.
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), lastNotice());

    playAndWait(audio);
    setLocation(2, folder.path());
    control<QAction>(form, "MenuItem22")->trigger();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return lastNotice().contains(QLatin1String("no video")); }, 10000))
        << lastNotice().toStdString();
    // The sound file is played from outside this folder, so anything found here would have come
    // from the failed shot.
    EXPECT_TRUE(entries(folder.path()).isEmpty());

    playRedCopy();
    QToolTip::hideText();
    // Long enough for the earlier texts to go.
    ASSERT_TRUE(QTest::qWaitFor([&] { return whitePixelsOverVideo() == 0; }, 10000));
    setLocation(2, missing);
    // Cleared so that the count below covers this shot alone.
    notices.clear();
    control<QAction>(form, "MenuItem22")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.isEmpty(); }, 10000));
    // A typed folder that is missing is reported and not created.
    EXPECT_FALSE(QFileInfo::exists(missing));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(lastNotice().contains(QDir::toNativeSeparators(missing)) &&
                lastNotice().contains(QLatin1String("does not exist")))
        << lastNotice().toStdString();
    // Told over the video, by the engine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return whitePixelsOverVideo() > 50; }, 5000));

    // A "folder" nothing can be written into, whoever runs the test: a file.
    const QString blocker = folder.filePath(QStringLiteral("blocker"));
    ASSERT_TRUE(writeFileBytes(blocker, "not a folder"));
    setLocation(2, blocker);
    notices.clear();
    control<QAction>(form, "MenuItem22")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.isEmpty(); }, 10000));
    EXPECT_EQ(readFileBytes(blocker), QByteArray("not a folder"));
    EXPECT_TRUE(lastNotice().contains(QLatin1String("failed")) &&
                lastNotice().contains(QDir::toNativeSeparators(blocker)))
        << lastNotice().toStdString();
}

// A stream has no folder of its own for mode 0 to use, so the shot goes to the desktop's pictures
// folder instead. The test points that folder into its own directory and serves the clip over HTTP
// from this machine.
TEST_F(VideoToolsWindowTest, StreamShotGoesToThePicturesFolder)
{
    // The pictures folder the desktop names, made for this test.
    const QString pictures = folder.filePath(QStringLiteral("My Pictures"));
    const QString config = folder.filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(config));
    // On Linux Qt finds the pictures folder through this file in the configuration directory. The
    // folder itself is not created here, so it has to come into being on the way to the one shot
    // expected in it.
    ASSERT_TRUE(writeFileBytes(config + QStringLiteral("/user-dirs.dirs"),
                               "XDG_PICTURES_DIR=\"" + pictures.toUtf8() + "\"\n"));
    const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // The guard also runs when an ASSERT leaves the test early, so later tests get their
    // environment back. A variable that was not set is removed again, because an empty value is
    // not the same as none.
    const auto restoreConfig = qScopeGuard([&] {
        if (hadConfig) {
            qputenv("XDG_CONFIG_HOME", oldConfig);
        } else {
            qunsetenv("XDG_CONFIG_HOME");
        }
    });
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    FileServer server(testmedia::solidColour(QStringLiteral("red")));
    ASSERT_TRUE(server.ready());
    playAndWait(QStringLiteral("http://127.0.0.1:%1/red.mkv").arg(server.port()));
    waitForVideo();
    setLocation(0, QString());
    control<QAction>(form, "MenuItem22")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.isEmpty(); }, 10000));
    const QStringList added = entries(pictures);
    ASSERT_EQ(added.size(), 1) << lastNotice().toStdString();
    EXPECT_TRUE(ShotName.match(added.first()).hasMatch()) << added.first().toStdString();
    const QImage image(QDir(pictures).filePath(added.first()));
    EXPECT_EQ(image.size(), QSize(320, 240));
    EXPECT_TRUE(isRed(image.pixelColor(160, 120)));
}

// The filter and the suffix come from the playing file's extension in capitals: "Lecture.Mp4"
// offers "MP4". A typed name without an extension gets the suffix, "copy" becoming "copy.MKV",
// while "kept.mp4" stays as it was typed.
TEST_F(VideoToolsWindowTest, SaveAsOffersTheFilesOwnExtension)
{
    const struct {
        const char *playing;
        const char *nameFilter;
        const char *defaultSuffix;
        const char *typed;
        const char *saved;
    } cases[] = {
        {"clip.mkv", ".MKV Video (*.MKV)", "MKV", "copy", "copy.MKV"},
        {"Lecture.Mp4", ".MP4 Video (*.MP4)", "MP4", "kept.mp4", "kept.mp4"},
        // The dialog drops the space that the empty extension leaves in front.
        {"noextension", "Video (*)", "", "copy", "copy"},
    };
    for (const auto &item : cases) {
        const QString playing = playRedCopy(QLatin1String(item.playing));
        const size_t before = dialogs.size();
        answers.push_back({folder.filePath(QLatin1String(item.typed))});
        // Created before the trigger, so that it cannot miss the end of a quick copy.
        QSignalSpy finished(form->fileCopier(), &videotools::FileCopier::finished);
        control<QAction>(form, "MenuItem3")->trigger();
        ASSERT_EQ(dialogs.size(), before + 1) << item.playing;
        const DialogSeen &seen = dialogs.back();
        EXPECT_EQ(seen.objectName, QStringLiteral("SaveDialog3"));
        EXPECT_EQ(seen.nameFilters, QStringList{QLatin1String(item.nameFilter)}) << item.playing;
        EXPECT_EQ(seen.defaultSuffix, QLatin1String(item.defaultSuffix)) << item.playing;
        ASSERT_TRUE(finished.wait(30000)) << item.playing;
        const QString saved = folder.filePath(QLatin1String(item.saved));
        EXPECT_EQ(fileDigest(saved), fileDigest(playing)) << item.playing;
        EXPECT_TRUE(lastNotice().contains(QDir::toNativeSeparators(saved)))
            << lastNotice().toStdString();
        QFile::remove(saved);
    }
}

// Three refusals in one window: before any file and for a stream no dialog opens at all, and for a
// local file the dialog opens but the playing file is turned down as the target.
TEST_F(VideoToolsWindowTest, SaveAsIsRefusedBeforeAFileForAStreamAndOntoItself)
{
    control<QAction>(form, "MenuItem3")->trigger();
    EXPECT_TRUE(dialogs.empty()) << "nothing started yet";
    EXPECT_TRUE(notices.isEmpty());

    FileServer server(testmedia::solidColour(QStringLiteral("red")));
    ASSERT_TRUE(server.ready());
    playAndWait(QStringLiteral("http://127.0.0.1:%1/red.mkv").arg(server.port()));
    control<QAction>(form, "MenuItem3")->trigger();
    EXPECT_TRUE(dialogs.empty()) << "a stream";
    EXPECT_TRUE(lastNotice().contains(QLatin1String("Only local files can be saved")))
        << lastNotice().toStdString();

    const QString playing = playRedCopy();
    const QByteArray original = fileDigest(playing);
    answers.push_back({playing});
    control<QAction>(form, "MenuItem3")->trigger();
    // One dialog in all, which also confirms that the two refusals above opened none.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(lastNotice().contains(QLatin1String("playing file"))) << lastNotice().toStdString();
    EXPECT_FALSE(form->fileCopier()->isRunning());
    EXPECT_EQ(form->findChild<QProgressDialog *>(), nullptr);
    // The content is compared as well as the list of names, since a copy onto itself could empty
    // the file and leave its name.
    EXPECT_EQ(fileDigest(playing), original);
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("red.mkv")});
}

// The name that plays may name something other than a file by the time
// "Save as" comes: here a link re-pointed, so the engine never reads it. A
// device would fill the disk, a socket gives nothing, a named pipe holds the
// copy in open() until a writer comes; each is refused before a target is
// asked for, so no temporary file is ever made, and the window closes at once
// with its settings written.
TEST_F(VideoToolsWindowTest, SaveAsOfADeviceSocketOrPipeIsRefusedBeforeAnyFile)
{
    const QString playing = folder.filePath(QStringLiteral("clip.mkv"));
    ASSERT_TRUE(QFile::link(testmedia::solidColour(QStringLiteral("red")), playing));
    // The file is opened while the link still leads to a real clip. The rows below change the link
    // afterwards, and the window still knows the file by this name.
    playAndWait(playing);
    const QString socket = folder.filePath(QStringLiteral("socket"));
    ASSERT_TRUE(makeSocketFile(socket));
    const NamedPipe pipe(folder.filePath(QStringLiteral("pipe")));
    ASSERT_TRUE(pipe.made());
    const struct {
        const char *what;
        QString linkTarget;
    } cases[] = {
        {"a device", QStringLiteral("/dev/zero")},
        {"a socket", socket},
        {"a named pipe", pipe.path()},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.what);
        // Removing a link leaves its target alone, so neither the shared clip nor the pipe or
        // socket is lost when the next row sets a new one.
        ASSERT_TRUE(QFile::remove(playing));
        ASSERT_TRUE(QFile::link(item.linkTarget, playing));
        // Assigned and not appended: a refused row opens no dialog and so leaves its answer
        // unused, which would otherwise be the first in the queue for the next row.
        answers = {{folder.filePath(QStringLiteral("copy.mkv"))}};
        const size_t asked = dialogs.size();
        control<QAction>(form, "MenuItem3")->trigger();
        EXPECT_EQ(dialogs.size(), asked) << "a target was asked for";
        EXPECT_FALSE(form->fileCopier()->isRunning());
        EXPECT_EQ(openFilesUnder(folder.path()), QStringList());
        EXPECT_EQ(form->findChild<QProgressDialog *>(), nullptr);
        EXPECT_TRUE(lastNotice().contains(QLatin1String("not a regular file")))
            << lastNotice().toStdString();
        // A copy that did start is cancelled as a person would.
        if (auto *progress = form->findChild<QProgressDialog *>()) {
            QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
        }
        // The pipe is left out because a copy held in open() does not get as far as noticing the
        // cancel, and the wait would run its full 30 s.
        if (item.linkTarget != pipe.path() && form->fileCopier()->isRunning()) {
            QSignalSpy finished(form->fileCopier(), &videotools::FileCopier::finished);
            ASSERT_TRUE(finished.wait(30000));
        }
        // The socket and the pipe lie in the same folder but are not listed, because QDir shows
        // such files only with QDir::System. The link counts as a file even when it leads to a
        // device.
        EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("clip.mkv")});
    }
    {
        // Set up before the close, so that a window stuck on the pipe is freed after five seconds
        // instead of hanging the test. If it is not done when close() returns, the window needed
        // no help.
        PipeRescue rescue(pipe, std::chrono::seconds(5));
        close();
        EXPECT_FALSE(rescue.done()) << "the close waited for a reader of the pipe";
    }
    EXPECT_TRUE(readConfig().contains("[Window]")) << readConfig().constData();
}

// The copying thread is held at its first block until the test has looked at
// the progress dialog, so a fast disk cannot finish the copy unseen.
class LargeCopyTest : public VideoToolsWindowTest {
protected:
    void SetUp() override
    {
        VideoToolsWindowTest::SetUp();
        source = largeClip();
        // 200 << 20 is 209715200 bytes, well under the clip's 288 million or so. A clip that was
        // cut short stops the test here.
        ASSERT_GT(QFileInfo(source).size(), 200 << 20);
        QObject::connect(
            form->fileCopier(), &videotools::FileCopier::progressChanged, form->fileCopier(),
            [this](qint64 copied, qint64 total) {
                // The direct connection runs this in the thread that emits the signal, so waiting
                // here stops the copy while the window stays alive. exchange() lets just the first
                // block in, and the last one, where copied equals total, is not held at all.
                if (copied > 0 && copied < total && !held.exchange(true)) {
                    // The limit of 60 s lets the copy go on if the test fails before it opens the
                    // gate.
                    gate.tryAcquire(1, 60000);
                }
            },
            Qt::DirectConnection);
    }

    void TearDown() override
    {
        // Comes before the base class closes the window, since a failed assertion may have left
        // the copying thread waiting at the gate. A permit too many does no harm, as the gate is
        // used once.
        gate.release();
        VideoToolsWindowTest::TearDown();
    }

    // The progress dialog once it shows the first block.
    QProgressDialog *progressPartWay()
    {
        QProgressDialog *progress = nullptr;
        const bool seen = QTest::qWaitFor(
            [&] {
                // Looked up afresh each time, because the dialog need not exist yet when the
                // waiting starts. A value above 0 means that the first block has been shown.
                progress = form->findChild<QProgressDialog *>(QStringLiteral("copyProgress"));
                return progress && progress->value() > 0;
            },
            30000);
        EXPECT_TRUE(seen);
        return seen ? progress : nullptr;
    }

    QString source;
    // Starts with no permits, so the first tryAcquire() waits until a test or TearDown() releases
    // one.
    QSemaphore gate;
    // Atomic because it is used in the copying thread.
    std::atomic_bool held = false;
};

// Looks at the copy twice: held part way, where the dialog must be up and block the window and the
// target must not exist yet, and after the end, where the dialog is gone and the target equals the
// source.
TEST_F(LargeCopyTest, ProgressDialogFollowsTheCopy)
{
    playAndWait(source);
    const QString target = folder.filePath(QStringLiteral("copy.mkv"));
    answers.push_back({target});
    QSignalSpy finished(form->fileCopier(), &videotools::FileCopier::finished);
    control<QAction>(form, "MenuItem3")->trigger();
    QProgressDialog *progress = progressPartWay();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(progress->isModal() || progress->windowModality() != Qt::NonModal);
    EXPECT_LT(progress->value(), progress->maximum());
    EXPECT_FALSE(QFile::exists(target)) << "half a copy at the target";
    // Everything that needs a copy under way has to be checked above this line; from here on it
    // may finish at any moment.
    gate.release();
    ASSERT_TRUE(finished.wait(120000));
    EXPECT_EQ(finished.first().at(0).value<videotools::FileCopier::Outcome>(),
              videotools::FileCopier::Outcome::Copied);
    // Gives the window a turn for what is still queued behind the finished signal, so that the
    // dialog can go before it is looked for.
    QApplication::processEvents();
    EXPECT_EQ(form->findChild<QProgressDialog *>(QStringLiteral("copyProgress")), nullptr);
    EXPECT_EQ(QFileInfo(target).size(), QFileInfo(source).size());
    EXPECT_EQ(fileDigest(target), fileDigest(source));
    EXPECT_TRUE(lastNotice().contains(QDir::toNativeSeparators(target)))
        << lastNotice().toStdString();
}

TEST_F(LargeCopyTest, CancelledCopyLeavesTheTargetAsItWas)
{
    playAndWait(source);
    const QString target = folder.filePath(QStringLiteral("earlier.mkv"));
    // The target exists beforehand with a content of its own, which shows whether a cancelled copy
    // has touched it.
    ASSERT_TRUE(writeFileBytes(target, "kept as it was"));
    answers.push_back({target});
    QSignalSpy finished(form->fileCopier(), &videotools::FileCopier::finished);
    control<QAction>(form, "MenuItem3")->trigger();
    QProgressDialog *progress = progressPartWay();
    ASSERT_NE(progress, nullptr);
    auto *cancel = progress->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    // The click comes before the gate opens, so the copying thread finds the cancel when it wakes.
    // The other way round, a fast disk could finish the copy first.
    QTest::mouseClick(cancel, Qt::LeftButton);
    gate.release();
    ASSERT_TRUE(finished.wait(120000));
    EXPECT_EQ(finished.first().at(0).value<videotools::FileCopier::Outcome>(),
              videotools::FileCopier::Outcome::Cancelled);
    EXPECT_EQ(readFileBytes(target), QByteArray("kept as it was"));
    // The source lies outside this folder, so the earlier file must be the one name left, without
    // a partial copy beside it.
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("earlier.mkv")});
    EXPECT_TRUE(lastNotice().contains(QLatin1String("cancelled"))) << lastNotice().toStdString();
}

// An engine built without one of the chain's filters refuses the whole "vf"
// value. Debian's engine has every preset, so a stand-in library shows it.
class RefusingEngineTest : public VideoToolsWindowTest {
protected:
    void SetUp() override
    {
        // Whether the variable was set is kept apart from its value, because qgetenv() gives an
        // empty array in both cases.
        hadEngine = qEnvironmentVariableIsSet("QUORVIN_LIBMPV");
        previousEngine = qgetenv("QUORVIN_LIBMPV");
        // Has to be set before the base class creates the window, so that the library named here
        // is the one that gets loaded.
        qputenv("QUORVIN_LIBMPV", QUORVIN_REFUSING_ENGINE);
        VideoToolsWindowTest::SetUp();
    }

    void TearDown() override
    {
        // The window goes first, while the variable still names the library it was created with.
        VideoToolsWindowTest::TearDown();
        if (hadEngine) {
            qputenv("QUORVIN_LIBMPV", previousEngine);
        } else {
            qunsetenv("QUORVIN_LIBMPV");
        }
    }

    bool hadEngine = false;
    QByteArray previousEngine;
};

TEST_F(RefusingEngineTest, RefusedFilterIsToldAndLeftUnticked)
{
    // The stand-in plays nothing, but it runs.
    form->controller()->playFile(folder.filePath(QStringLiteral("any.mkv")));
    ASSERT_TRUE(form->player()->isInitialized());
    // Ticks the filter with bit 0x2000. The refusal must bring the mask back to 0, untick the item
    // and give one message that names the filter.
    item("MenuItem29")->trigger();
    // The engine's refusal comes as its answer, and takes the tick back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.isEmpty(); }, 10000));
    EXPECT_EQ(form->controller()->filters().toInt(), 0u);
    EXPECT_FALSE(item("MenuItem29")->isChecked());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(lastNotice().contains(QLatin1String("Vibrance")) &&
                lastNotice().contains(QLatin1String("not available")))
        << lastNotice().toStdString();
}
