// Engine events as the player raises them, against the real engine.
#include "media.h"
#include "mpvproperties.h"
#include "playbackmath.h"
#include "playerfixture.h"

#include <QStringList>
#include <cstdlib>

TEST_F(PlayerTest, StartPositionIsAppliedBeforeFileLoaded)
{
    // The handler seeks elsewhere. Only when the player's own seek to the
    // start position went first does the handler's seek have the last word.
    int32_t startSeen = -1;
    QObject::connect(player.get(), &MpvPlayer::fileLoaded, [&]() {
        startSeen = player->startPosition();
        player->setPositionMs(2000);
    });
    player->setAutoStartPlayback(false); // keeps the position still while we look
    playAndWait(testmedia::videoWithAudio(), 5000);
    EXPECT_EQ(startSeen, 0);
    EXPECT_EQ(player->startPosition(), 0);
    // (The engine settles a few milliseconds off, on its frame and sound.)
    EXPECT_TRUE(waitFor([&] { return std::abs(player->positionMs() - 2000) <= 40; }))
        << player->positionMs();
    // A fixed time on purpose: it checks that no later seek moves the position.
    QTest::qWait(300);
    EXPECT_NEAR(player->positionMs(), 2000, 40) << "a later seek to the start position";
}

TEST_F(PlayerTest, PlayingToTheEndPausesThenReportsTheEnd)
{
    QStringList order;
    EndReason endReason = EndReason::Stopped;
    QObject::connect(player.get(), &MpvPlayer::paused, [&]() { order << QStringLiteral("pause"); });
    QObject::connect(player.get(), &MpvPlayer::fileEnded, [&](EndReason reason) {
        order << QStringLiteral("end");
        endReason = reason;
    });
    playAndWait(testmedia::videoWithAudio(2));
    ASSERT_TRUE(waitFor([&] { return order.contains(QStringLiteral("end")); }, 15000));
    EXPECT_EQ(order, QStringList({"pause", "end"}));
    EXPECT_EQ(endReason, EndReason::EndOfFile);
    EXPECT_TRUE(player->isPaused());

    // Seeking away from the end turns the flag back to 0, which raises nothing.
    // Within one frame (25 fps): a seek from the held last frame may land on
    // the first frame rather than the exact time.
    player->setPositionMs(0);
    ASSERT_TRUE(waitFor([&] { return player->positionMs() < 40; }))
        << "position " << player->positionMs();
    // A fixed time on purpose: it checks that leaving the end raises nothing.
    QTest::qWait(300);
    EXPECT_EQ(order.size(), 2);
}

TEST_F(PlayerTest, EngineQuitTearsDownAndANewPlayStartsAgain)
{
    playAndWait(testmedia::videoWithAudio());
    // A mark only this engine instance carries. (The handle's address cannot
    // tell instances apart: a new one may well be allocated where the old was.)
    player->applyOption(QStringLiteral("title=first engine"));
    ASSERT_EQ(player->propertyString("title"), QStringLiteral("first engine"));
    player->sendCommand({QStringLiteral("quit")});
    ASSERT_TRUE(waitFor([&] { return !player->isInitialized(); }));
    EXPECT_EQ(MpvPlayerTestAccess::handle(*player), nullptr);
    EXPECT_EQ(player->positionMs(), 0);
    EXPECT_EQ(player->propertyString("title"), QString());

    playAndWait(testmedia::videoWithAudio());
    EXPECT_TRUE(player->isInitialized());
    EXPECT_NE(MpvPlayerTestAccess::handle(*player), nullptr);
    EXPECT_NE(player->propertyString("title"), QStringLiteral("first engine"))
        << "the old engine is still in use";
    // The new engine starts the file from its beginning (it may already have
    // played a few frames by now).
    EXPECT_LT(player->positionMs(), 500);
}

TEST_F(PlayerTest, TimeChangesOnlyWhenThePositionMoves)
{
    QList<qint64> reported;
    QObject::connect(player.get(), &MpvPlayer::positionChanged,
                     [&](qint64 positionMs) { reported << positionMs; });
    // Settled: the engine has shown the picture after the load or seek, and
    // the ticks have reported where it stands (by its own word: the player's
    // position is the engine's report, which may still be on its way).
    const auto settled = [&] {
        return restarts > 0 && !reported.isEmpty() &&
               reported.last() ==
                   playbackmath::secondsToMs(player->propertyDouble(mpvprop::TimePos)) &&
               reported.last() == player->positionMs();
    };
    countRestarts();
    player->setAutoStartPlayback(false);
    playAndWait(testmedia::videoWithAudio());
    // Paused at the first frame: once it shows, the ticks report nothing more.
    ASSERT_TRUE(waitFor(settled));
    const qint64 still = reported.last();
    reported.clear();
    // A fixed time on purpose: it checks that a player standing still reports
    // nothing.
    QTest::qWait(500);
    EXPECT_TRUE(reported.isEmpty());

    // A seek moves a paused player: the ticks see it.
    restarts = 0;
    player->setPositionMs(3000);
    // (The engine lands on the frame there, a few milliseconds off.)
    ASSERT_TRUE(waitFor([&] { return settled() && std::abs(reported.last() - 3000) < 40; }));
    reported.clear();
    restarts = 0;
    player->setPositionMs(0);
    ASSERT_TRUE(waitFor(settled));
    EXPECT_EQ(reported.last(), still);
    reported.clear();

    // The same position in a new file is reported again.
    restarts = 0;
    playAndWait(testmedia::videoWithAudio());
    ASSERT_TRUE(waitFor(settled));
    EXPECT_EQ(reported.last(), still);
}

TEST_F(PlayerTest, ReconfigurationRefreshesTracksBeforeItIsRaised)
{
    int32_t tracksAtVideo = -2;
    int32_t tracksAtAudio = -2;
    QObject::connect(player.get(), &MpvPlayer::videoReconfigured,
                     [&]() { tracksAtVideo = player->lastTrackIndex(); });
    QObject::connect(player.get(), &MpvPlayer::audioReconfigured,
                     [&]() { tracksAtAudio = player->lastTrackIndex(); });
    playAndWait(testmedia::fourTracks());
    ASSERT_TRUE(waitFor([&] { return tracksAtVideo != -2 && tracksAtAudio != -2; }));
    EXPECT_EQ(tracksAtVideo, 3);
    EXPECT_EQ(tracksAtAudio, 3);
}

TEST_F(PlayerTest, TrackListOfARealFile)
{
    playAndWait(testmedia::fourTracks());
    player->updateTrackList();
    ASSERT_EQ(player->lastTrackIndex(), 3);
    const TrackList &tracks = player->trackList();
    EXPECT_EQ(tracks[0].kind, TrackKind::Video);
    EXPECT_EQ(tracks[1].kind, TrackKind::Audio);
    EXPECT_EQ(tracks[2].kind, TrackKind::Audio);
    EXPECT_EQ(tracks[3].kind, TrackKind::Subtitle);
    EXPECT_EQ(player->trackKindName(3), QStringLiteral("Subtitle"));
    EXPECT_EQ(player->trackTitle(1), QStringLiteral("Default"));
    EXPECT_EQ(player->trackTitle(2), QStringLiteral("Commentary"));
    EXPECT_EQ(tracks[3].lang, QStringLiteral("eng"));
    EXPECT_EQ(tracks[0].codec, QStringLiteral("mpeg4"));
    EXPECT_TRUE(tracks[1].selected);
    EXPECT_FALSE(tracks[2].selected);

    // Selecting by index writes the engine's selection; the list changes with
    // the engine's report, not before.
    const int64_t chosen = tracks[2].id;
    player->selectTrackByIndex(2);
    EXPECT_TRUE(player->trackList()[1].selected);
    EXPECT_TRUE(waitFor([&] { return player->propertyInt64(mpvprop::AudioId) == chosen; }));
    // ... and the engine's report of the list follows.
    EXPECT_TRUE(waitFor([&] { return player->trackList()[2].selected; }));

    player->sendCommand({QStringLiteral("quit")});
    ASSERT_TRUE(waitFor([&] { return !player->isInitialized(); }));
    EXPECT_EQ(player->lastTrackIndex(), -1);
}

TEST_F(PlayerTest, SeekEventsCarryThePosition)
{
    QList<qint64> seeks;
    QObject::connect(player.get(), &MpvPlayer::seeked,
                     [&](qint64 positionMs) { seeks << positionMs; });
    player->setAutoStartPlayback(false);
    playAndWait(testmedia::videoWithAudio());
    seeks.clear();
    player->setPositionMs(4000);
    ASSERT_TRUE(waitFor([&] { return !seeks.isEmpty(); }));
    // The event carries the position the engine reports when it announces the
    // seek; with sound it may already stand on the first audio frame after the
    // target (seen: 4011), so one video frame (40 ms at 25 fps) of slack.
    EXPECT_GE(seeks.last(), 4000);
    EXPECT_LE(seeks.last(), 4040);
}

TEST_F(PlayerTest, AsyncRepliesCarryTheirId)
{
    playAndWait(testmedia::videoWithAudio());
    QSignalSpy gets(player.get(), &MpvPlayer::getReplied);
    QSignalSpy sets(player.get(), &MpvPlayer::setReplied);
    QSignalSpy commands(player.get(), &MpvPlayer::commandReplied);
    double volume = -1;
    QObject::connect(player.get(), &MpvPlayer::getReplied,
                     [&](int, int error, const QVariant &value) {
                         if (error == 0 && value.typeId() == QMetaType::Double) {
                             volume = value.toDouble();
                         }
                     });
    player->setPropertyDouble(mpvprop::Volume, 64.0, 7);
    EXPECT_EQ(player->propertyDouble(mpvprop::Volume, 8), 0.0);
    player->sendCommand({QStringLiteral("seek"), 1}, 9);
    ASSERT_TRUE(waitFor([&] { return !gets.isEmpty() && !sets.isEmpty() && !commands.isEmpty(); }));
    EXPECT_EQ(sets.first().at(0).toInt(), 7);
    EXPECT_EQ(gets.first().at(0).toInt(), 8);
    EXPECT_EQ(commands.first().at(0).toInt(), 9);
    EXPECT_EQ(volume, 64.0);
}
