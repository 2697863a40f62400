// The Audio and Subtitles menus of the real window, driven as a person drives
// them, against the real engine and files made by ffmpeg.
#include "controls.h"
#include "media.h"
#include "windowfixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <mpvplayer/mpvplayer.h>

namespace {

// What the Subtitles menu holds whenever the file has no subtitle tracks, and what it starts with
// when there are some. It must stay above SixTracksSubtitles, which is built from it:
// initialisation within one file runs from top to bottom.
const QStringList FixedSubtitleItems{QStringLiteral("Load from file"), QStringLiteral("---")};
const QStringList SixTracksAudio{QStringLiteral("Stereo mix"), QStringLiteral("fra")};
const QStringList SixTracksSubtitles =
    FixedSubtitleItems + QStringList{QStringLiteral("None"), QStringLiteral("English"),
                                     QStringLiteral("deu"), QStringLiteral("Default")};

// Each test starts with the window already shown, then plays or loads something and compares two
// views of the result: the menus, read through texts() and checked(), and the engine's own
// properties, read through engine(). MenuItem6 is the audio menu and MenuItem5 the subtitle menu.
// Checks that depend on the engine's progress poll with a time limit instead of reading once.
class WindowTracksTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        create();
        show();
    }

    static QStringList texts(const QMenu *menu)
    {
        QStringList result;
        for (const QAction *action : menu->actions()) {
            result << (action->isSeparator() ? QStringLiteral("---") : action->text());
        }
        return result;
    }

    // Returns a list, not a single text, so that a menu with two marks or none differs from the
    // expected one.
    static QStringList checked(const QMenu *menu)
    {
        QStringList result;
        for (const QAction *action : menu->actions()) {
            if (action->isChecked()) {
                result << action->text();
            }
        }
        return result;
    }

    static QAction *item(const QMenu *menu, const QString &text)
    {
        for (QAction *action : menu->actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        // ADD_FAILURE records the failure but lets the test go on, so the caller has to stop at
        // the null pointer before using it.
        ADD_FAILURE() << "no item " << text.toStdString();
        return nullptr;
    }

    QString engine(const char *property) { return form->player()->propertyString(property); }

    // The marks follow the engine's events, which come in their own time.
    bool checksBecome(const QStringList &audio, const QStringList &subtitles)
    {
        // qWaitFor keeps the event loop running between tries, which lets the engine's events
        // reach the menus. Both menus must match in the same try, so a change to one that disturbs
        // the other is caught too.
        return QTest::qWaitFor(
            [&] {
                return checked(control<QMenu>(form, "MenuItem6")) == audio &&
                       checked(control<QMenu>(form, "MenuItem5")) == subtitles;
            },
            10000);
    }

    // Gives the marks for failure messages, for example "Stereo mix / deu".
    std::string marks() const
    {
        return (checked(control<QMenu>(form, "MenuItem6")).join(',') + QStringLiteral(" / ") +
                checked(control<QMenu>(form, "MenuItem5")).join(','))
            .toStdString();
    }
};

} // namespace

TEST_F(WindowTracksTest, MenusListTheTracksAndCheckTheEnginesOwnChoice)
{
    EXPECT_TRUE(control<QMenu>(form, "MenuItem6")->actions().isEmpty());
    EXPECT_EQ(texts(control<QMenu>(form, "MenuItem5")), FixedSubtitleItems);

    playAndWait(testmedia::sixTracks());
    // One video, two audio and three subtitle tracks: no video item; the
    // untitled tracks go by their language, the one with neither by "Default".
    EXPECT_EQ(texts(control<QMenu>(form, "MenuItem6")), SixTracksAudio);
    EXPECT_EQ(texts(control<QMenu>(form, "MenuItem5")), SixTracksSubtitles);
    // The file names its second subtitle the default; the engine took it and
    // the first audio track by itself.
    EXPECT_EQ(engine("aid"), QStringLiteral("1"));
    // Track 2 is "deu", the second real track in the menu; "None" stands before the tracks but
    // takes no number.
    EXPECT_EQ(engine("sid"), QStringLiteral("2"));
    EXPECT_TRUE(checksBecome({"Stereo mix"}, {"deu"})) << marks();
}

TEST_F(WindowTracksTest, ChoosingItemsSwitchesTheEnginesTracksAndMovesTheMarks)
{
    playAndWait(testmedia::sixTracks());
    ASSERT_TRUE(checksBecome({"Stereo mix"}, {"deu"})) << marks();

    // The rows run in order, each starting from the state the last one left. That is why aid stays
    // "2" through the subtitle choices and sid stays "no" when the audio goes back to track 1: a
    // choice in one menu must not move the other.
    const struct {
        QMenu *menu;
        const char *item;
        const char *aid;
        const char *sid;
        QStringList audioMark;
        QStringList subtitleMark;
    } choices[] = {
        {control<QMenu>(form, "MenuItem6"), "fra", "2", "2", {"fra"}, {"deu"}},
        {control<QMenu>(form, "MenuItem5"), "English", "2", "1", {"fra"}, {"English"}},
        {control<QMenu>(form, "MenuItem5"), "Default", "2", "3", {"fra"}, {"Default"}},
        {control<QMenu>(form, "MenuItem5"), "None", "2", "no", {"fra"}, {"None"}},
        {control<QMenu>(form, "MenuItem6"), "Stereo mix", "1", "no", {"Stereo mix"}, {"None"}},
    };
    for (const auto &choice : choices) {
        QAction *action = item(choice.menu, QLatin1String(choice.item));
        ASSERT_NE(action, nullptr);
        action->trigger();
        // The engine switches when it takes the request.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return engine("aid") == QLatin1String(choice.aid) &&
                       engine("sid") == QLatin1String(choice.sid);
            },
            10000))
            << choice.item << ": " << engine("aid").toStdString() << " "
            << engine("sid").toStdString();
        // Waited for separately, since the engine's properties can already have changed while the
        // marks still wait for its event.
        EXPECT_TRUE(checksBecome(choice.audioMark, choice.subtitleMark))
            << choice.item << ": " << marks();
    }
}

TEST_F(WindowTracksTest, TheNextFileReplacesTheItems)
{
    // The order matters: after the full file come files that lack subtitles and then sound, so
    // items left over would show. The last row checks that the lists fill again after being
    // emptied.
    const struct {
        const char *name;
        QString file;
        QStringList audio;
        QStringList subtitles;
    } files[] = {
        {"six tracks", testmedia::sixTracks(), SixTracksAudio, SixTracksSubtitles},
        {"sound alone, untitled", testmedia::audioOnly(3), {"Default"}, FixedSubtitleItems},
        {"picture alone", testmedia::solidColour(QStringLiteral("green")), {}, FixedSubtitleItems},
        {"six tracks again", testmedia::sixTracks(), SixTracksAudio, SixTracksSubtitles},
    };
    for (const auto &f : files) {
        // The spy has to exist before playback starts, or the signal could be missed.
        QSignalSpy loaded(form->player(), &MpvPlayer::fileLoaded);
        // Started directly and not through playAndWait(), because the menus must be looked at
        // between the start and the loaded signal.
        form->controller()->playFile(f.file);
        // mpv's null audio output plays without a sound device.
        form->player()->applyOption(QStringLiteral("ao=null"));
        // The previous file's items go as the next file starts.
        EXPECT_TRUE(control<QMenu>(form, "MenuItem6")->actions().isEmpty()) << f.name;
        EXPECT_EQ(texts(control<QMenu>(form, "MenuItem5")), FixedSubtitleItems) << f.name;
        ASSERT_TRUE(loaded.wait(15000)) << f.name;
        EXPECT_EQ(texts(control<QMenu>(form, "MenuItem6")), f.audio) << f.name;
        EXPECT_EQ(texts(control<QMenu>(form, "MenuItem5")), f.subtitles) << f.name;
    }
}

TEST_F(WindowTracksTest, ALoadedSubtitleFileIsListedAndChecked)
{
    playAndWait(testmedia::sixTracks());
    ASSERT_TRUE(checksBecome({"Stereo mix"}, {"deu"})) << marks();

    // Cancelling the file dialog changes nothing.
    form->setSubtitleFileChooser([] { return QString(); });
    control<QAction>(form, "MenuItem7")->trigger();
    EXPECT_EQ(texts(control<QMenu>(form, "MenuItem5")), SixTracksSubtitles);
    EXPECT_EQ(engine("sid"), QStringLiteral("2"));

    const QString external = testmedia::subtitleFile(QStringLiteral("added by hand"));
    // The path is captured by value, so the chooser keeps its own copy after this test's local
    // variable is gone.
    form->setSubtitleFileChooser([external] { return external; });
    control<QAction>(form, "MenuItem7")->trigger();
    // The engine numbers the added track after the file's three and selects
    // it, once it has taken the request.
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine("sid") == "4"; }, 10000))
        << engine("sid").toStdString();
    EXPECT_EQ(engine("current-tracks/sub/external-filename"), external);
    // Seven is the six items from before plus the added one. The assertion also guards the mid()
    // and last() calls below against a short list.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return texts(control<QMenu>(form, "MenuItem5")).size() == 7; }, 10000))
        << texts(control<QMenu>(form, "MenuItem5")).join(',').toStdString();
    EXPECT_EQ(texts(control<QMenu>(form, "MenuItem5")).mid(0, 6), SixTracksSubtitles);
    // The label is read from the menu, not spelled out, so the test only requires that the new
    // last item is the one marked.
    const QString added = texts(control<QMenu>(form, "MenuItem5")).last();
    EXPECT_TRUE(checksBecome({"Stereo mix"}, {added})) << marks();
    EXPECT_EQ(texts(control<QMenu>(form, "MenuItem6")), SixTracksAudio);
}

TEST_F(WindowTracksTest, AFileTheEngineCannotReadAsSubtitlesIsSaidOverTheVideo)
{
    playAndWait(testmedia::solidColour(QStringLiteral("blue")));
    form->player()->setPaused(true);
    // The later check counts white pixels as message text, so it means something only if the count
    // starts from zero.
    ASSERT_EQ(whitePixelsOverVideo(), 0) << "the clip itself shows white";
    const QStringList audioBefore = texts(control<QMenu>(form, "MenuItem6"));
    const QStringList subtitlesBefore = texts(control<QMenu>(form, "MenuItem5"));

    // Bytes that no subtitle reader takes, made by hand.
    const QString junk = QDir(QStringLiteral(QUORVIN_TEST_MEDIA_DIR)).filePath("junk.srt");
    {
        // The inner scope closes the file, and so writes out its buffer, before the engine is
        // asked to read it.
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray bytes(4096, '\0');
        for (int i = 0; i < bytes.size(); ++i) {
            // The bytes start 7, 158, 53. As 151 is odd, each run of 256 bytes holds every value
            // once, zero included, so the content does not resemble text.
            bytes[i] = static_cast<char>((i * 151 + 7) % 256);
        }
        file.write(bytes);
    }
    form->setSubtitleFileChooser([junk] { return junk; });
    control<QAction>(form, "MenuItem7")->trigger();

    // The message is recognised by its white pixels, not its wording; more than 50 must appear
    // within ten seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return whitePixelsOverVideo() > 50; }, 10000))
        << "no text over the video";
    EXPECT_EQ(texts(control<QMenu>(form, "MenuItem6")), audioBefore);
    EXPECT_EQ(texts(control<QMenu>(form, "MenuItem5")), subtitlesBefore);
    // The clip has no subtitle track of its own, so "no" shows that the failed load selected
    // nothing.
    EXPECT_EQ(engine("sid"), QStringLiteral("no"));
    QFile::remove(junk);
}
