// The Audio and Subtitles menus against the real engine and a file made by
// ffmpeg with one video, two audio and three subtitle tracks.
#include "media.h"
#include "tracks/trackmenus.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <mpvplayer/mpvplayer.h>

namespace {

// The menus as the main window holds them, wired as the window wires them.
class TrackMenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        player = std::make_unique<MpvPlayer>();
        // Lets the engine take the file's default subtitle by itself.
        player->setAutoLoadSubtitle(true);
        player->resize(320, 240);
        player->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(player.get()));
        subtitleMenu.addAction(QStringLiteral("Load from file"));
        subtitleMenu.addSeparator();
        menus = std::make_unique<TrackMenus>(player.get(), &audioMenu, &subtitleMenu);
        QObject::connect(player.get(), &MpvPlayer::fileLoaded, menus.get(), &TrackMenus::rebuild);
        QObject::connect(menus.get(), &TrackMenus::trackChosen, player.get(),
                         &MpvPlayer::selectTrack);
    }

    void TearDown() override
    {
        menus.reset();
        player.reset();
    }

    // What the window does to start a file: the old items go first.
    void playAndWait(const QString &file)
    {
        menus->clear();
        QSignalSpy loaded(player.get(), &MpvPlayer::fileLoaded);
        player->play(file);
        ASSERT_TRUE(loaded.wait(15000)) << "the file did not load";
    }

    static QStringList texts(const QMenu &menu)
    {
        QStringList result;
        for (const QAction *action : menu.actions()) {
            result << (action->isSeparator() ? QStringLiteral("---") : action->text());
        }
        return result;
    }

    static QStringList checked(const QMenu &menu)
    {
        QStringList result;
        for (const QAction *action : menu.actions()) {
            if (action->isChecked()) {
                result << action->text();
            }
        }
        return result;
    }

    QAction *item(const QMenu &menu, const QString &text)
    {
        for (QAction *action : menu.actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        ADD_FAILURE() << "no item " << text.toStdString();
        return nullptr;
    }

    // The engine's own word on its audio or subtitle track.
    QString engine(const char *property) { return player->propertyString(property); }

    // The check marks follow the engine's events, which come in their own time.
    bool checksBecome(const QStringList &audio, const QStringList &subtitles)
    {
        return QTest::qWaitFor(
            [&] { return checked(audioMenu) == audio && checked(subtitleMenu) == subtitles; },
            10000);
    }

    std::unique_ptr<MpvPlayer> player;
    QMenu audioMenu;
    QMenu subtitleMenu;
    std::unique_ptr<TrackMenus> menus;
};

const QStringList FixedSubtitleItems{QStringLiteral("Load from file"), QStringLiteral("---")};

} // namespace

TEST_F(TrackMenusTest, ItemsOfAFileAndTheEnginesOwnChoice)
{
    playAndWait(testmedia::sixTracks());
    EXPECT_EQ(texts(audioMenu), QStringList({"Stereo mix", "fra"}));
    EXPECT_EQ(texts(subtitleMenu),
              FixedSubtitleItems + QStringList({"None", "English", "deu", "Default"}));
    // The file names its second subtitle the default; the engine takes the
    // first audio track by itself.
    EXPECT_EQ(engine("aid"), QStringLiteral("1"));
    EXPECT_EQ(engine("sid"), QStringLiteral("2"));
    EXPECT_TRUE(checksBecome({"Stereo mix"}, {"deu"}))
        << checked(audioMenu).join(',').toStdString() << " / "
        << checked(subtitleMenu).join(',').toStdString();
}

TEST_F(TrackMenusTest, ChoosingAnItemSwitchesTheEngineAndTheMark)
{
    playAndWait(testmedia::sixTracks());
    ASSERT_TRUE(checksBecome({"Stereo mix"}, {"deu"}));

    item(audioMenu, QStringLiteral("fra"))->trigger();
    item(subtitleMenu, QStringLiteral("English"))->trigger();
    // The engine switches when it takes the requests.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return engine("aid") == "2" && engine("sid") == "1"; }, 10000))
        << engine("aid").toStdString() << " " << engine("sid").toStdString();
    EXPECT_TRUE(checksBecome({"fra"}, {"English"}));

    item(subtitleMenu, QStringLiteral("None"))->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine("sid") == "no"; }, 10000))
        << engine("sid").toStdString();
    EXPECT_TRUE(checksBecome({"fra"}, {"None"}));

    // A key press reaches the engine without the menus: the marks follow,
    // to no audio item at all when the engine switches the sound off.
    player->sendCommand({QStringLiteral("cycle"), QStringLiteral("sub")});
    player->sendCommand({QStringLiteral("cycle"), QStringLiteral("audio")});
    EXPECT_EQ(engine("sid"), QStringLiteral("1"));
    EXPECT_EQ(engine("aid"), QStringLiteral("no"));
    EXPECT_TRUE(checksBecome({}, {"English"}));
}

TEST_F(TrackMenusTest, AnAddedSubtitleFileAppearsChecked)
{
    playAndWait(testmedia::sixTracks());
    ASSERT_TRUE(checksBecome({"Stereo mix"}, {"deu"}));
    const QString external = testmedia::subtitleFile(QStringLiteral("added by hand"));
    ASSERT_EQ(player->addTrack(TrackKind::Subtitle, external), 0);
    // "sub-add" selects what it adds, as the engine says once it has it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine("sid") == "4"; }, 10000))
        << engine("sid").toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return subtitleMenu.actions().size() == 7; }, 10000))
        << texts(subtitleMenu).join(',').toStdString();
    const QString name = subtitleMenu.actions().last()->text();
    EXPECT_EQ(checked(subtitleMenu), QStringList({name}));
    EXPECT_EQ(texts(subtitleMenu).mid(0, 6),
              FixedSubtitleItems + QStringList({"None", "English", "deu", "Default"}));
}

TEST_F(TrackMenusTest, TheNextFileReplacesTheItems)
{
    const struct {
        const char *name;
        QString file;
        QStringList audio;
        QStringList subtitles;
    } files[] = {
        {"six tracks",
         testmedia::sixTracks(),
         {"Stereo mix", "fra"},
         FixedSubtitleItems + QStringList({"None", "English", "deu", "Default"})},
        {"video and one untitled sound",
         testmedia::videoWithAudio(),
         {"Default"},
         FixedSubtitleItems},
        {"video alone", testmedia::solidColour(QStringLiteral("green")), {}, FixedSubtitleItems},
        {"six tracks again",
         testmedia::sixTracks(),
         {"Stereo mix", "fra"},
         FixedSubtitleItems + QStringList({"None", "English", "deu", "Default"})},
    };
    for (const auto &f : files) {
        playAndWait(f.file);
        EXPECT_EQ(texts(audioMenu), f.audio) << f.name;
        EXPECT_EQ(texts(subtitleMenu), f.subtitles) << f.name;
    }
}

TEST_F(TrackMenusTest, StartingAFileRemovesTheItemsAtOnce)
{
    playAndWait(testmedia::sixTracks());
    menus->clear();
    EXPECT_TRUE(audioMenu.actions().isEmpty());
    EXPECT_EQ(texts(subtitleMenu), FixedSubtitleItems);
    // Late news of the old file's tracks builds nothing until the next file loads.
    QSignalSpy switched(player.get(), &MpvPlayer::selectedTracksChanged);
    player->sendCommand({QStringLiteral("cycle"), QStringLiteral("sub")});
    ASSERT_TRUE(switched.wait(10000));
    EXPECT_TRUE(audioMenu.actions().isEmpty());
    EXPECT_EQ(texts(subtitleMenu), FixedSubtitleItems);
}
