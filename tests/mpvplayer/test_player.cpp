// The player against the real engine: start-up, commands, properties.
#include "media.h"
#include "mpvproperties.h"
#include "playbackmath.h"
#include "playerfixture.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>

namespace {

QString option(MpvPlayer &player, const char *name)
{
    return player.propertyString(QByteArray("options/").append(name).constData());
}

} // namespace

TEST_F(PlayerTest, StartsUnderANonCNumericLocale)
{
    // The GUI library puts the process into the user's locale; the engine
    // only starts under "C" (it takes "C.UTF-8" as well, so the test needs a
    // locale whose numbers really differ: a decimal comma).
    const char *name = std::getenv("QUORVIN_TEST_LOCALE");
    ASSERT_NE(name, nullptr) << "the test environment names no locale";
    ASSERT_NE(std::setlocale(LC_ALL, name), nullptr) << name << " is not installed";
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    playAndWait(testmedia::videoWithAudio());
    EXPECT_TRUE(player->isInitialized());
    // The engine's numbers still read as numbers.
    EXPECT_DOUBLE_EQ(player->fps(), 25.0);
    std::setlocale(LC_ALL, "C");
}

TEST_F(PlayerTest, StartupOptionsReachTheEngine)
{
    playAndWait(testmedia::videoWithAudio());
    const struct {
        const char *name;
        const char *value;
    } expected[] = {
        {"hwdec", "no"},
        {"keep-open", "always"},
        {"vd-lavc-dr", "no"},
        {"hr-seek", "yes"},
        {"hr-seek-framedrop", "no"},
        {"ytdl", "yes"},
        {"input-vo-keyboard", "no"},
        {"input-cursor", "no"},
        {"cursor-autohide", "no"},
        {"vo", "gpu,x11"},
        {"gpu-api", "opengl"},
        {"gpu-sw", "no"},
        {"audio-fallback-to-null", "yes"},
        {"load-unsafe-playlists", "no"},
        {"pause", "no"},
        {"keepaspect", "yes"},
    };
    for (const auto &item : expected) {
        EXPECT_EQ(option(*player, item.name), QLatin1String(item.value)) << item.name;
    }
    EXPECT_EQ(player->propertyInt64("options/wid"), static_cast<int64_t>(player->winId()));
}

TEST_F(PlayerTest, FlagOptionsFollowTheDefaults)
{
    const QStringList defaults{
        "hr-seek-framedrop=no",     "hr-seek=yes",         "hwdec=no",      "keep-open=always",
        "load-unsafe-playlists=no", "seekbarkeyframes=no", "vd-lavc-dr=no", "ytdl=yes"};
    EXPECT_EQ(player->options(), defaults);
    const QStringList platform{"input-vo-keyboard=no", "input-cursor=no",
                               "cursor-autohide=no",   "vo=gpu,x11",
                               "gpu-api=opengl",       "audio-fallback-to-null=yes"};

    player->play(testmedia::videoWithAudio());
    EXPECT_EQ(player->appliedOptions(), defaults + QStringList{"sub=no"} + platform);
}

TEST_F(PlayerTest, FlagOptionsWhenAllThreeAreOff)
{
    player->setAutoStartPlayback(false);
    player->setAutoLoadSubtitle(false);
    player->setKeepAspect(false);
    playAndWait(testmedia::videoWithAudio());
    const QStringList applied = player->appliedOptions();
    const qsizetype flags = player->options().size();
    EXPECT_EQ(applied.mid(flags, 3), QStringList({"pause", "sub=no", "keepaspect=no"}));
    EXPECT_EQ(option(*player, "pause"), "yes");
    EXPECT_EQ(option(*player, "keepaspect"), "no");
    EXPECT_TRUE(player->isPaused());
}

TEST(PlayerLogLevel, Names)
{
    const struct {
        LogLevel level;
        const char *name;
    } cases[] = {{LogLevel::No, "no"},       {LogLevel::Fatal, "fatal"},
                 {LogLevel::Error, "error"}, {LogLevel::Warn, "warn"},
                 {LogLevel::Info, "info"},   {LogLevel::Status, "status"},
                 {LogLevel::Verbose, "v"},   {LogLevel::Debug, "debug"},
                 {LogLevel::Trace, "trace"}, {static_cast<LogLevel>(42), "no"}};
    for (const auto &item : cases) {
        EXPECT_EQ(MpvPlayer::logLevelName(item.level), QLatin1String(item.name))
            << static_cast<int>(item.level);
    }
}

TEST_F(PlayerTest, LogMessagesArriveAtTheRequestedLevel)
{
    player->setLogLevel(LogLevel::Info);
    QSignalSpy messages(player.get(), &MpvPlayer::logMessage);
    playAndWait(testmedia::videoWithAudio());
    ASSERT_TRUE(waitFor([&] { return !messages.isEmpty(); }));
    bool sawInfo = false;
    for (const QList<QVariant> &message : messages) {
        const QString level = message.at(1).toString();
        EXPECT_TRUE(level == "info" || level == "warn" || level == "error" || level == "fatal")
            << level.toStdString();
        sawInfo = sawInfo || level == QLatin1String("info");
    }
    EXPECT_TRUE(sawInfo);
}

TEST_F(PlayerTest, RendererModeIsIgnoredWhileRunning)
{
    playAndWait(testmedia::videoWithAudio());
    player->setRendererMode(RenderMode::SDL);
    EXPECT_EQ(player->rendererMode(), RenderMode::Embedding);

    // The engine quitting stops it; then the mode can change again.
    player->sendCommand({QStringLiteral("quit")});
    ASSERT_TRUE(waitFor([&] { return !player->isInitialized(); }));
    player->setRendererMode(RenderMode::SDL);
    EXPECT_EQ(player->rendererMode(), RenderMode::SDL);
    player->setRendererMode(RenderMode::Embedding);
}

TEST_F(PlayerTest, NotRunningDefaults)
{
    QSignalSpy paused(player.get(), &MpvPlayer::paused);
    QSignalSpy stopped(player.get(), &MpvPlayer::stopped);
    const int32_t loadResult = player->lastError();

    EXPECT_FALSE(player->isPaused());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->durationMs(), 0);
    EXPECT_EQ(player->positionMs(), 0);
    EXPECT_EQ(player->volume(), 0);
    EXPECT_EQ(player->fps(), 0.0);
    EXPECT_EQ(player->videoWidth(), 0);
    EXPECT_EQ(player->propertyString(mpvprop::Pause), QString());
    player->applyOption(QStringLiteral("volume=50"));
    EXPECT_FALSE(player->isInitialized());
    EXPECT_EQ(player->lastError(), loadResult);

    EXPECT_EQ(player->sendCommand({}), -4);
    EXPECT_EQ(player->lastError(), loadResult);
    EXPECT_EQ(player->sendCommand({QStringLiteral("stop")}), -3);
    EXPECT_EQ(player->lastError(), -3);

    player->stop();
    EXPECT_EQ(paused.size(), 1);
    EXPECT_EQ(stopped.size(), 1);
    player->pause();
    EXPECT_EQ(paused.size(), 2);
}

TEST_F(PlayerTest, CommandWords)
{
    playAndWait(testmedia::videoWithAudio());
    player->setPropertyDouble("no-such-property", 1.0);
    const int32_t before = player->lastError();
    ASSERT_NE(before, 0);
    EXPECT_EQ(player->sendCommand({}), -4);
    EXPECT_EQ(player->lastError(), before);
    // Numbers and characters become their text.
    // The player's volume is the engine's report of it.
    EXPECT_EQ(player->sendCommand({QStringLiteral("set"), QStringLiteral("volume"), 42}), 0);
    EXPECT_TRUE(waitFor([&] { return player->volume() == 42; })) << int{player->volume()};
    EXPECT_EQ(player->sendCommand({QStringLiteral("set"), QStringLiteral("volume"), QChar('7')}),
              0);
    EXPECT_TRUE(waitFor([&] { return player->volume() == 7; })) << int{player->volume()};
}

TEST_F(PlayerTest, PauseResumeAndStop)
{
    playAndWait(testmedia::videoWithAudio());
    QSignalSpy paused(player.get(), &MpvPlayer::paused);
    QSignalSpy played(player.get(), &MpvPlayer::played);
    QSignalSpy stopped(player.get(), &MpvPlayer::stopped);

    EXPECT_TRUE(player->isPlaying());
    player->resume(false); // playing: nothing
    EXPECT_EQ(played.size(), 0);
    player->resume(true); // forced: raises played all the same
    EXPECT_EQ(played.size(), 1);

    player->pause();
    EXPECT_TRUE(player->isPaused());
    EXPECT_EQ(paused.size(), 1);
    player->pause();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(played.size(), 2);

    player->seek(3000, true);
    player->stop();
    EXPECT_TRUE(player->isPaused());
    EXPECT_EQ(stopped.size(), 1);
    // Within one frame (25 fps), as the other seek tests: the stop's seek to
    // the start may land on the first frame rather than the exact time.
    EXPECT_TRUE(waitFor([&] { return player->positionMs() < 40; }))
        << "position " << player->positionMs();
}

TEST_F(PlayerTest, ResumeAtTheEndStartsAgain)
{
    // At the end the engine holds the last frame, so the position it reports
    // there differs from the duration in most containers.
    const auto lavfi = [](const QString &source) {
        return QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                           source};
    };
    const QString video = QStringLiteral("testsrc2=size=160x120:rate=25:duration=2");
    const QString tone = QStringLiteral("sine=frequency=440:duration=2");
    const struct {
        const char *name;
        QString clip;
    } clips[] = {
        {"mp4 with AAC",
         testmedia::clip(QStringLiteral("end-aac.mp4"),
                         lavfi(video) + lavfi(tone) +
                             QStringList{"-c:v", "mpeg4", "-c:a", "aac", "-shortest"})},
        {"mp3", testmedia::clip(QStringLiteral("end-tone.mp3"),
                                lavfi(tone) + QStringList{"-c:a", "libmp3lame"})},
        {"mkv, video only", testmedia::clip(QStringLiteral("end-video.mkv"),
                                            lavfi(video) + QStringList{"-c:v", "mpeg4"})},
        {"mkv with audio", testmedia::videoWithAudio(2)},
    };
    // Standing at the end: the engine says so and the player has paused.
    const auto atTheEnd = [&] {
        return waitFor(
            [&] { return player->propertyFlag(mpvprop::EofReached) && player->isPaused(); }, 15000);
    };
    // What the engine says of its playback, for a failure to show.
    const auto engineState = [&] {
        return QStringLiteral("position %1 of %2, pause %3, eof-reached %4, core-idle %5")
            .arg(player->positionMs())
            .arg(player->durationMs())
            .arg(player->propertyString("pause"), player->propertyString("eof-reached"),
                 player->propertyString("core-idle"))
            .toStdString();
    };
    // Started again: the rewind has taken the engine away from its end.
    const auto startedAgain = [&] {
        return waitFor([&] {
            return !player->propertyFlag(mpvprop::EofReached) && player->positionMs() < 1000;
        });
    };
    for (const auto &item : clips) {
        SCOPED_TRACE(item.name);
        ASSERT_FALSE(item.clip.isEmpty());
        // The engine's own null sound output, chosen before the file opens its
        // audio: the tests' null ALSA device stalls playback after a seek at
        // the end of an audio file, and switching outputs while a file plays
        // has been seen to leave playback stalled too.
        QSignalSpy loaded(player.get(), &MpvPlayer::fileLoaded);
        player->play(item.clip);
        player->applyOption(QStringLiteral("ao=null"));
        ASSERT_TRUE(loaded.wait(15000)) << "the file did not load";
        ASSERT_TRUE(atTheEnd()) << "the end was not reached: " << engineState();
        player->resume(false); // the play button, Space and the context menu's "Play"
        EXPECT_TRUE(player->isPlaying());
        EXPECT_TRUE(startedAgain())
            << "stands at " << player->positionMs() << " of " << player->durationMs();
        // Pause resumes a paused player the same way.
        ASSERT_TRUE(atTheEnd()) << "the end was not reached again: " << engineState();
        player->pause();
        EXPECT_TRUE(player->isPlaying());
        EXPECT_TRUE(startedAgain()) << "stands at " << player->positionMs() << " after Pause";
    }
}

// The engine's report that a file has ended reaches the player through its
// event queue, so a play pressed at the very moment the file ends can come
// before that report. The report is stale by the time it arrives: the file
// plays on from the start and no end is announced. The play is pressed as the
// engine's own report arrives, just before the player reads it.
TEST_F(PlayerTest, AnEndReportArrivingAfterThePlayRestartDoesNotStopIt)
{
    const QString clip =
        testmedia::clip(QStringLiteral("end-video.mkv"),
                        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("testsrc2=size=160x120:rate=25:duration=2"),
                         QStringLiteral("-c:v"), QStringLiteral("mpeg4")});
    ASSERT_FALSE(clip.isEmpty());
    playAndWait(clip);
    QSignalSpy ended(player.get(), &MpvPlayer::fileEnded);
    // Reports of the end that reached the player after the restart.
    int staleReports = 0;
    bool restarted = false;
    MpvPlayerTestAccess::setEventHook(*player, [&](const mpv_event &event) {
        const auto *property = static_cast<const mpv_event_property *>(event.data);
        if (event.event_id != MPV_EVENT_PROPERTY_CHANGE ||
            qstrcmp(property->name, mpvprop::EofReached) != 0 ||
            property->format != MPV_FORMAT_FLAG || *static_cast<const int *>(property->data) != 1) {
            return;
        }
        if (!restarted) {
            restarted = true;
            player->resume(false);
        }
        ++staleReports;
    });
    ASSERT_TRUE(waitFor([&] { return restarted; }, 15000)) << "the end was not reached";
    EXPECT_GE(staleReports, 1);
    EXPECT_TRUE(waitFor([&] { return player->positionMs() > 200; }))
        << "the restarted file does not play";
    EXPECT_EQ(player->propertyString("pause"), QStringLiteral("no"));
    EXPECT_TRUE(ended.isEmpty());
}

TEST_F(PlayerTest, SeekSpeedAndVolume)
{
    countRestarts();
    playAndWait(testmedia::videoWithAudio());
    ASSERT_TRUE(waitFor([&] { return restarts > 0; })) << "the file never started playing";
    player->setPaused(true);
    restarts = 0;
    player->setPositionMs(1500);
    // Within one frame (25 fps): a seek made while the engine still settles
    // after loading may land on the frame rather than the exact time.
    EXPECT_TRUE(waitFor([&] {
        return std::abs(player->propertyDouble(mpvprop::TimePos) - 1.5) <= 0.04;
    })) << player->propertyDouble(mpvprop::TimePos);
    // The engine may still step to the frame there; seek on from where it
    // settles, once it has shown the picture there.
    ASSERT_TRUE(waitFor([&] { return restarts > 0; })) << "the seek never completed";
    const int32_t from = player->positionMs();
    player->seek(2000, false);
    EXPECT_TRUE(waitFor([&] { return std::abs(player->positionMs() - (from + 2000)) <= 40; }))
        << player->positionMs() << " after seeking 2000 on from " << from;
    player->seek(-10000, false); // before the start: the engine goes to the first frame
    EXPECT_TRUE(waitFor([&] { return player->positionMs() < 40; })) << player->positionMs();

    const struct {
        uint16_t percent;
        double factor;
    } speeds[] = {{25, 0.25}, {75, 0.75}, {100, 1.0}, {400, 4.0}};
    // The engine takes the speed when it answers the request.
    for (const auto &speed : speeds) {
        player->setSpeed(speed.percent);
        EXPECT_TRUE(waitFor([&] { return player->propertyDouble(mpvprop::Speed) == speed.factor; }))
            << speed.percent << ": " << player->propertyDouble(mpvprop::Speed);
    }

    // Set here, the volume reads back at once; the engine's report follows.
    player->setVolume(37);
    EXPECT_EQ(player->volume(), 37);
    EXPECT_TRUE(waitFor([&] { return player->propertyInt64(mpvprop::Volume) == 37; }));
    // The volume reads as its low byte: 256 is 0.
    player->applyOption(QStringLiteral("volume-max=300"));
    player->setPropertyInt64(mpvprop::Volume, 256);
    EXPECT_EQ(player->propertyInt64(mpvprop::Volume), 256);
    EXPECT_TRUE(waitFor([&] { return player->volume() == 0; })) << int{player->volume()};
}

// A file of a few samples in six channels ends almost as it starts: at any
// speed the menu offers, the engine's speed filter must come through its end
// and the next format change without writing past its buffers (the sanitizer
// build stops the test at the first such write).
TEST_F(PlayerTest, AShortMultichannelFileEndsAtEverySpeed)
{
    const QString blip = testmedia::multichannelBlip();
    const QString clip = testmedia::videoWithAudio(2);
    for (const uint16_t percent : {25, 50, 75, 100, 125, 150, 200, 300, 400}) {
        SCOPED_TRACE(percent);
        playAndWait(clip);
        player->setSpeed(percent);
        // Twice: the second start is a format change after an end of file.
        for (int round = 0; round < 2; ++round) {
            playAndWait(blip);
            ASSERT_TRUE(waitFor([&] { return player->propertyFlag(mpvprop::EofReached); }))
                << "the blip did not end";
        }
        EXPECT_DOUBLE_EQ(player->propertyDouble(mpvprop::Speed), percent / 100.0);
        EXPECT_TRUE(player->isInitialized());
    }
}

TEST_F(PlayerTest, ABLoopKeepsPlaybackBetweenAAndB)
{
    // Video alone: the tests' null sound device stalls playback after a seek
    // made while it plays, which is what the loop does at B.
    playAndWait(
        testmedia::clip(QStringLiteral("loop-video.mkv"),
                        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("testsrc2=size=160x120:rate=25:duration=5"),
                         QStringLiteral("-c:v"), QStringLiteral("mpeg4")}));
    // A count of 0 or less means "for ever".
    for (const int32_t count : {0, -3}) {
        SCOPED_TRACE(count);
        player->setPaused(true);
        player->setAbLoop(0, 0, 0);
        player->setPositionMs(0);
        ASSERT_TRUE(waitFor([&] { return player->positionMs() < 500; }));

        player->setAbLoop(1000, 2000, count);
        // The engine takes the loop when it answers the requests.
        EXPECT_TRUE(waitFor([&] {
            return player->propertyDouble("ab-loop-a") == 1.0 &&
                   player->propertyDouble("ab-loop-b") == 2.0 &&
                   player->propertyString("ab-loop-count") == QLatin1String("inf");
        })) << player->propertyString("ab-loop-a").toStdString()
            << " " << player->propertyString("ab-loop-b").toStdString() << " "
            << player->propertyString("ab-loop-count").toStdString();
        EXPECT_TRUE(player->isPlaying()) << "a paused player resumes for the loop";

        // Playback goes back from B to A twice and never runs on past B.
        int returns = 0;
        int32_t last = -1;
        int32_t furthest = 0;
        waitFor(
            [&] {
                const int32_t position = player->positionMs();
                if (last >= 1500 && position < 1500) {
                    ++returns;
                }
                last = position;
                furthest = std::max(furthest, position);
                return returns >= 2 || position > 2500;
            },
            15000);
        EXPECT_EQ(returns, 2);
        EXPECT_LE(furthest, 2200);
    }

    // A positive count is passed on as it is (the engine counts it down).
    player->setAbLoop(1000, 2000, 3);
    EXPECT_TRUE(waitFor([&] { return player->propertyString("ab-loop-count") == "3"; }))
        << player->propertyString("ab-loop-count").toStdString();

    player->setAbLoop(0, 0, 7); // clears only
    EXPECT_TRUE(waitFor([&] {
        return player->propertyString("ab-loop-a") == QLatin1String("no") &&
               player->propertyString("ab-loop-b") == QLatin1String("no");
    }));
    EXPECT_NE(player->propertyString("ab-loop-count"), QStringLiteral("7"));
}

TEST_F(PlayerTest, OptionTextsSplitAtTheFirstEquals)
{
    playAndWait(testmedia::videoWithAudio());
    player->applyOption(QStringLiteral("vf=")); // empty value
    EXPECT_EQ(player->lastError(), 0);
    EXPECT_EQ(option(*player, "vf"), QString());
    player->applyOption(QStringLiteral("title=a=b"));
    EXPECT_EQ(player->propertyString("title"), QStringLiteral("a=b"));
}

TEST_F(PlayerTest, MediaInformationAndTracks)
{
    playAndWait(testmedia::videoWithAudio());
    EXPECT_EQ(player->videoWidth(), 320);
    EXPECT_EQ(player->videoHeight(), 240);
    EXPECT_DOUBLE_EQ(player->fps(), 25.0);
    EXPECT_NEAR(player->durationMs(), 10000, 50); // the audio may run a frame longer
    EXPECT_EQ(player->fileName(), testmedia::videoWithAudio());

    // The engine refuses an empty path too, with an error: an empty path must
    // not reach it at all, so the last result stays the success before.
    player->setVolume(50);
    ASSERT_EQ(player->lastError(), 0);
    player->selectTrack(TrackKind::Unknown, 1); // not a kind to select: nothing
    EXPECT_EQ(player->addTrack(TrackKind::Unknown, testmedia::audioOnly()), -4);
    EXPECT_EQ(player->addTrack(TrackKind::Audio, QString()), -4);
    EXPECT_EQ(player->lastError(), 0) << "a command reached the engine";
    player->updateTrackList();
    EXPECT_EQ(player->lastTrackIndex(), 1);
    QSignalSpy added(player.get(), &MpvPlayer::trackAdded);
    EXPECT_EQ(player->addTrack(TrackKind::Audio, testmedia::audioOnly()), 0);
    EXPECT_EQ(player->lastError(), 0);
    // The engine's answer, and then its report of the longer list.
    ASSERT_TRUE(added.wait(5000));
    EXPECT_EQ(added.first().at(2).toInt(), 0);
    EXPECT_TRUE(waitFor([&] { return player->lastTrackIndex() == 2; })) << player->lastTrackIndex();
}

TEST_F(PlayerTest, StopEngineTwiceIsHarmless)
{
    playAndWait(testmedia::videoWithAudio());
    player->sendCommand({QStringLiteral("quit")});
    ASSERT_TRUE(waitFor([&] { return !player->isInitialized(); }));
    EXPECT_EQ(MpvPlayerTestAccess::handle(*player), nullptr);
    EXPECT_EQ(MpvPlayerTestAccess::eventThread(*player), nullptr);
    EXPECT_TRUE(player->trackList().empty());
    EXPECT_TRUE(player->fileName().isEmpty());
    player.reset(); // the destructor's stopEngine finds nothing to do
}

// The binding is shared: a player that goes away must leave the entry points,
// and so the engine, to another one that still plays.
TEST_F(PlayerTest, AnotherPlayerGoingAwayLeavesThisOneWorking)
{
    auto other = std::make_unique<MpvPlayer>();
    other->resize(320, 240);
    other->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other.get()));
    QSignalSpy otherLoaded(other.get(), &MpvPlayer::fileLoaded);
    other->play(testmedia::videoWithAudio());
    ASSERT_TRUE(otherLoaded.wait(15000)) << "the other player's file did not load";
    playAndWait(testmedia::videoWithAudio());

    other.reset();
    // The clip lasts 10 s; its sound runs a few milliseconds longer.
    EXPECT_NEAR(player->durationMs(), 10000, 100);
    player->seek(4000, true);
    EXPECT_TRUE(waitFor([&] { return player->positionMs() >= 4000; }))
        << "position " << player->positionMs();
    // Its events still arrive: pausing is reported back by the engine.
    player->setPaused(true);
    EXPECT_TRUE(waitFor([&] { return player->isPaused(); }));
}
