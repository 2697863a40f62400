// Engine events as the player raises them, against the real engine.
#include "media.h"
#include "mpvproperties.h"
#include "playerfixture.h"

#include <QStringList>
#include <cstdlib>

TEST_F(PlayerTest, StartPositionIsAppliedBeforeFileLoaded)
{
    // The handler seeks elsewhere. Only when the player's own seek to the
    // start position went first does the handler's seek have the last word.
    int32_t startSeen = -1;
    QObject::connect(player.get(), &TMPVPlayer::OnFileLoaded, [&](QObject *) {
        startSeen = player->StartPosition();
        player->SetPositionMs(2000);
    });
    player->AutoStartPlayback = false; // keeps the position still while we look
    PlayAndWait(testmedia::VideoWithAudio(), 5000);
    EXPECT_EQ(startSeen, 0);
    EXPECT_EQ(player->StartPosition(), 0);
    // (The engine settles a few milliseconds off, on its frame and sound.)
    EXPECT_TRUE(WaitFor([&] { return std::abs(player->GetPositionMs() - 2000) <= 40; }))
        << player->GetPositionMs();
    QTest::qWait(300);
    EXPECT_NEAR(player->GetPositionMs(), 2000, 40) << "a later seek to the start position";
}

TEST_F(PlayerTest, PlayingToTheEndPausesThenReportsTheEnd)
{
    QStringList order;
    int32_t endParam = -1;
    QObject::connect(player.get(), &TMPVPlayer::OnPause, [&](QObject *sender) {
        order << QStringLiteral("pause");
        EXPECT_EQ(sender, player.get());
    });
    QObject::connect(player.get(), &TMPVPlayer::OnEndFile, [&](QObject *sender, int32_t param) {
        order << QStringLiteral("end");
        endParam = param;
        EXPECT_EQ(sender, static_cast<QObject *>(player->EventThread()));
    });
    PlayAndWait(testmedia::VideoWithAudio(2));
    ASSERT_TRUE(WaitFor([&] { return order.contains(QStringLiteral("end")); }, 15000));
    EXPECT_EQ(order, QStringList({"pause", "end"}));
    EXPECT_EQ(endParam, 0);
    EXPECT_TRUE(player->IsPaused());

    // Seeking away from the end turns the flag back to 0, which raises nothing.
    player->SetPositionMs(0);
    ASSERT_TRUE(WaitFor([&] { return player->GetPositionMs() == 0; }));
    QTest::qWait(300);
    EXPECT_EQ(order.size(), 2);
}

TEST_F(PlayerTest, EngineQuitTearsDownAndANewPlayStartsAgain)
{
    PlayAndWait(testmedia::VideoWithAudio());
    // A mark only this engine instance carries. (The handle's address cannot
    // tell instances apart: a new one may well be allocated where the old was.)
    player->ApplyOption(QStringLiteral("title=first engine"));
    ASSERT_EQ(player->GetPropertyString("title"), QStringLiteral("first engine"));
    player->SendCommand({QStringLiteral("quit")});
    ASSERT_TRUE(WaitFor([&] { return !player->Initialized(); }));
    EXPECT_EQ(player->MPVHandle(), nullptr);
    EXPECT_EQ(player->GetPositionMs(), 0);
    EXPECT_EQ(player->GetPropertyString("title"), QString());

    PlayAndWait(testmedia::VideoWithAudio());
    EXPECT_TRUE(player->Initialized());
    EXPECT_NE(player->MPVHandle(), nullptr);
    EXPECT_NE(player->GetPropertyString("title"), QStringLiteral("first engine"))
        << "the old engine is still in use";
    EXPECT_EQ(player->GetPositionMs(), 0);
}

TEST_F(PlayerTest, TimeChangesOnlyWhenThePositionMoves)
{
    QList<int32_t> reported;
    QObject::connect(player.get(), &TMPVPlayer::OnTimeChanged,
                     [&](QObject *, int32_t position) { reported << position; });
    player->AutoStartPlayback = false;
    PlayAndWait(testmedia::VideoWithAudio());
    // Paused at the first frame: once it shows, the ticks report nothing more.
    ASSERT_TRUE(WaitFor([&] { return !reported.isEmpty(); }));
    QTest::qWait(500);
    const int32_t still = reported.last();
    reported.clear();
    QTest::qWait(500);
    EXPECT_TRUE(reported.isEmpty());

    // A seek moves a paused player: the ticks see it.
    player->SetPositionMs(3000);
    // (The engine lands on the frame there, a few milliseconds off.)
    ASSERT_TRUE(
        WaitFor([&] { return !reported.isEmpty() && std::abs(reported.last() - 3000) < 40; }));
    reported.clear();
    player->SetPositionMs(0);
    ASSERT_TRUE(WaitFor([&] { return !reported.isEmpty(); }));
    QTest::qWait(500);
    const int32_t stillAgain = reported.last();
    EXPECT_EQ(stillAgain, still);
    reported.clear();

    // The same position in a new file is reported again.
    PlayAndWait(testmedia::VideoWithAudio());
    QTest::qWait(500);
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported.last(), still);
}

TEST_F(PlayerTest, ReconfigurationRefreshesTracksBeforeItIsRaised)
{
    int32_t tracksAtVideo = -2;
    int32_t tracksAtAudio = -2;
    QObject::connect(player.get(), &TMPVPlayer::OnVideoReconfig,
                     [&](QObject *) { tracksAtVideo = player->LastTrackIndex(); });
    QObject::connect(player.get(), &TMPVPlayer::OnAudioReconfig,
                     [&](QObject *) { tracksAtAudio = player->LastTrackIndex(); });
    PlayAndWait(testmedia::FourTracks());
    ASSERT_TRUE(WaitFor([&] { return tracksAtVideo != -2 && tracksAtAudio != -2; }));
    EXPECT_EQ(tracksAtVideo, 3);
    EXPECT_EQ(tracksAtAudio, 3);
}

TEST_F(PlayerTest, TrackListOfARealFile)
{
    PlayAndWait(testmedia::FourTracks());
    player->UpdateTrackList();
    ASSERT_EQ(player->LastTrackIndex(), 3);
    const TMPVPlayerTrackList &tracks = player->TrackList();
    EXPECT_EQ(tracks[0].Kind, 0);
    EXPECT_EQ(tracks[1].Kind, 1);
    EXPECT_EQ(tracks[2].Kind, 1);
    EXPECT_EQ(tracks[3].Kind, 2);
    EXPECT_EQ(player->GetTrackKindName(3), QStringLiteral("Subtitle"));
    EXPECT_EQ(player->GetTrackTitle(1), QStringLiteral("Default"));
    EXPECT_EQ(player->GetTrackTitle(2), QStringLiteral("Commentary"));
    EXPECT_EQ(tracks[3].Lang, QStringLiteral("eng"));
    EXPECT_EQ(tracks[0].Codec, QStringLiteral("mpeg4"));
    EXPECT_TRUE(tracks[1].Selected);
    EXPECT_FALSE(tracks[2].Selected);

    // Selecting by index writes the engine's selection; the list itself waits
    // for the next refresh.
    player->SelectTrackByIndex(2);
    EXPECT_EQ(player->GetPropertyInt64(mpvprop::AudioId), tracks[2].ID);
    EXPECT_TRUE(player->TrackList()[1].Selected);
    player->UpdateTrackList();
    EXPECT_TRUE(player->TrackList()[2].Selected);

    player->SendCommand({QStringLiteral("quit")});
    ASSERT_TRUE(WaitFor([&] { return !player->Initialized(); }));
    EXPECT_EQ(player->LastTrackIndex(), -1);
}

TEST_F(PlayerTest, SeekEventsCarryThePosition)
{
    QList<int32_t> seeks;
    QObject::connect(player.get(), &TMPVPlayer::OnSeek,
                     [&](QObject *, int32_t position) { seeks << position; });
    player->AutoStartPlayback = false;
    PlayAndWait(testmedia::VideoWithAudio());
    seeks.clear();
    player->SetPositionMs(4000);
    ASSERT_TRUE(WaitFor([&] { return !seeks.isEmpty(); }));
    // The event carries the position the engine reports when it announces the
    // seek; with sound it may already stand on the first audio frame after the
    // target (seen: 4011), so one video frame (40 ms at 25 fps) of slack.
    EXPECT_GE(seeks.last(), 4000);
    EXPECT_LE(seeks.last(), 4040);
}

TEST_F(PlayerTest, AsyncRepliesCarryTheirId)
{
    PlayAndWait(testmedia::VideoWithAudio());
    QSignalSpy gets(player.get(), &TMPVPlayer::OnGetReplyEvent);
    QSignalSpy sets(player.get(), &TMPVPlayer::OnSetReplyEvent);
    QSignalSpy commands(player.get(), &TMPVPlayer::OnCommandReplyEvent);
    double volume = -1;
    QObject::connect(player.get(), &TMPVPlayer::OnGetReplyEvent,
                     [&](QObject *, int32_t, int32_t error, mpv_event_property *property) {
                         if (error == 0 && property && property->format == MPV_FORMAT_DOUBLE) {
                             volume = *static_cast<double *>(property->data);
                         }
                     });
    player->SetPropertyDouble(mpvprop::Volume, 64.0, 7);
    EXPECT_EQ(player->GetPropertyDouble(mpvprop::Volume, 8), 0.0);
    player->SendCommand({QStringLiteral("seek"), 1}, 9);
    ASSERT_TRUE(WaitFor([&] { return !gets.isEmpty() && !sets.isEmpty() && !commands.isEmpty(); }));
    EXPECT_EQ(sets.first().at(1).toInt(), 7);
    EXPECT_EQ(gets.first().at(1).toInt(), 8);
    EXPECT_EQ(commands.first().at(1).toInt(), 9);
    EXPECT_EQ(volume, 64.0);
}
