// The player against the real engine: start-up, commands, properties.
#include "media.h"
#include "mpvproperties.h"
#include "playbackmath.h"
#include "playerfixture.h"

#include <clocale>
#include <cmath>
#include <cstdlib>

namespace {

QString option(TMPVPlayer &player, const char *name)
{
    return player.GetPropertyString(QByteArray("options/").append(name).constData());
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
    PlayAndWait(testmedia::VideoWithAudio());
    EXPECT_TRUE(player->Initialized());
    // The engine's numbers still read as numbers.
    EXPECT_DOUBLE_EQ(player->GetFps(), 25.0);
    std::setlocale(LC_ALL, "C");
}

TEST_F(PlayerTest, StartupOptionsReachTheEngine)
{
    PlayAndWait(testmedia::VideoWithAudio());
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
        {"pause", "no"},
        {"keepaspect", "yes"},
    };
    for (const auto &item : expected) {
        EXPECT_EQ(option(*player, item.name), QLatin1String(item.value)) << item.name;
    }
    EXPECT_EQ(player->GetPropertyInt64("options/wid"), static_cast<int64_t>(player->winId()));
}

TEST_F(PlayerTest, FlagOptionsFollowTheDefaults)
{
    const QStringList defaults{
        "hr-seek-framedrop=no", "hr-seek=yes",   "hwdec=no", "keep-open=always",
        "seekbarkeyframes=no",  "vd-lavc-dr=no", "ytdl=yes"};
    EXPECT_EQ(player->Options(), defaults);
    const QStringList platform{"input-vo-keyboard=no", "input-cursor=no",
                               "cursor-autohide=no",   "vo=gpu,x11",
                               "gpu-api=opengl",       "audio-fallback-to-null=yes"};

    player->Play(testmedia::VideoWithAudio());
    EXPECT_EQ(player->AppliedOptions(), defaults + QStringList{"sub=no"} + platform);
}

TEST_F(PlayerTest, FlagOptionsWhenAllThreeAreOff)
{
    player->AutoStartPlayback = false;
    player->AutoLoadSubtitle = false;
    player->KeepAspect = false;
    PlayAndWait(testmedia::VideoWithAudio());
    const QStringList applied = player->AppliedOptions();
    const qsizetype flags = player->Options().size();
    EXPECT_EQ(applied.mid(flags, 3), QStringList({"pause", "sub=no", "keepaspect=no"}));
    EXPECT_EQ(option(*player, "pause"), "yes");
    EXPECT_EQ(option(*player, "keepaspect"), "no");
    EXPECT_TRUE(player->IsPaused());
}

TEST(PlayerLogLevel, Names)
{
    const struct {
        TMPVPlayerLogLevel level;
        const char *name;
    } cases[] = {{llNo, "no"},       {llFatal, "fatal"},
                 {llError, "error"}, {llWarn, "warn"},
                 {llInfo, "info"},   {llStatus, "status"},
                 {llV, "v"},         {llDebug, "debug"},
                 {llTrace, "trace"}, {static_cast<TMPVPlayerLogLevel>(42), "no"}};
    for (const auto &item : cases) {
        EXPECT_EQ(TMPVPlayer::LogLevelName(item.level), QLatin1String(item.name)) << item.level;
    }
}

TEST_F(PlayerTest, LogMessagesArriveAtTheRequestedLevel)
{
    player->LogLevel = llInfo;
    QSignalSpy messages(player.get(), &TMPVPlayer::OnLogMessage);
    PlayAndWait(testmedia::VideoWithAudio());
    ASSERT_TRUE(WaitFor([&] { return !messages.isEmpty(); }));
    bool sawInfo = false;
    for (const QList<QVariant> &message : messages) {
        const QString level = message.at(2).toString();
        EXPECT_TRUE(level == "info" || level == "warn" || level == "error" || level == "fatal")
            << level.toStdString();
        sawInfo = sawInfo || level == QLatin1String("info");
    }
    EXPECT_TRUE(sawInfo);
}

TEST_F(PlayerTest, RendererModeIsIgnoredWhileRunning)
{
    PlayAndWait(testmedia::VideoWithAudio());
    player->SetRendererMode(rmSDL2);
    EXPECT_EQ(player->RendererMode(), rmEmbedding);

    // The engine quitting stops it; then the mode can change again.
    player->SendCommand({QStringLiteral("quit")});
    ASSERT_TRUE(WaitFor([&] { return !player->Initialized(); }));
    player->SetRendererMode(rmSDL2);
    EXPECT_EQ(player->RendererMode(), rmSDL2);
    player->SetRendererMode(rmEmbedding);
}

TEST_F(PlayerTest, NotRunningDefaults)
{
    QSignalSpy paused(player.get(), &TMPVPlayer::OnPause);
    QSignalSpy stopped(player.get(), &TMPVPlayer::OnStop);
    const int32_t loadResult = player->LastError();

    EXPECT_FALSE(player->IsPaused());
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->GetDurationMs(), 0);
    EXPECT_EQ(player->GetPositionMs(), 0);
    EXPECT_EQ(player->GetVolume(), 0);
    EXPECT_EQ(player->GetFps(), 0.0);
    EXPECT_EQ(player->GetVideoWidth(), 0);
    EXPECT_EQ(player->GetPropertyString(mpvprop::Pause), QString());
    player->ApplyOption(QStringLiteral("volume=50"));
    EXPECT_FALSE(player->Initialized());
    EXPECT_EQ(player->LastError(), loadResult);

    EXPECT_EQ(player->SendCommand({}), -4);
    EXPECT_EQ(player->LastError(), loadResult);
    EXPECT_EQ(player->SendCommand({QStringLiteral("stop")}), -3);
    EXPECT_EQ(player->LastError(), -3);

    player->Stop();
    EXPECT_EQ(paused.size(), 1);
    EXPECT_EQ(stopped.size(), 1);
    player->Pause();
    EXPECT_EQ(paused.size(), 2);
}

TEST_F(PlayerTest, CommandWords)
{
    PlayAndWait(testmedia::VideoWithAudio());
    player->SetPropertyDouble("no-such-property", 1.0);
    const int32_t before = player->LastError();
    ASSERT_NE(before, 0);
    EXPECT_EQ(player->SendCommand({}), -4);
    EXPECT_EQ(player->LastError(), before);
    // Numbers and characters become their text.
    EXPECT_EQ(player->SendCommand({QStringLiteral("set"), QStringLiteral("volume"), 42}), 0);
    EXPECT_EQ(player->GetVolume(), 42);
    EXPECT_EQ(player->SendCommand({QStringLiteral("set"), QStringLiteral("volume"), QChar('7')}),
              0);
    EXPECT_EQ(player->GetVolume(), 7);
}

TEST_F(PlayerTest, PauseResumeAndStop)
{
    PlayAndWait(testmedia::VideoWithAudio());
    QSignalSpy paused(player.get(), &TMPVPlayer::OnPause);
    QSignalSpy played(player.get(), &TMPVPlayer::OnPlay);
    QSignalSpy stopped(player.get(), &TMPVPlayer::OnStop);

    EXPECT_TRUE(player->IsPlaying());
    player->Resume(false); // playing: nothing
    EXPECT_EQ(played.size(), 0);
    player->Resume(true); // forced: raises OnPlay all the same
    EXPECT_EQ(played.size(), 1);

    player->Pause();
    EXPECT_TRUE(player->IsPaused());
    EXPECT_EQ(paused.size(), 1);
    player->Pause();
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(played.size(), 2);

    player->Seek(3000, true);
    player->Stop();
    EXPECT_TRUE(player->IsPaused());
    EXPECT_EQ(stopped.size(), 1);
    EXPECT_TRUE(WaitFor([&] { return player->GetPositionMs() == 0; }));
}

TEST_F(PlayerTest, PauseAtTheEndRewindsAndPlays)
{
    PlayAndWait(testmedia::VideoWithAudio(2));
    ASSERT_TRUE(WaitFor([&] { return player->IsPaused(); }, 15000)) << "the end did not pause";
    ASSERT_TRUE(WaitFor([&] { return player->GetPositionMs() == player->GetDurationMs(); }));
    player->Pause();
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(WaitFor([&] { return player->GetPositionMs() < 1000; }));
}

TEST_F(PlayerTest, SeekSpeedAndVolume)
{
    PlayAndWait(testmedia::VideoWithAudio());
    player->SetPaused(true);
    player->SetPositionMs(1500);
    EXPECT_TRUE(WaitFor([&] { return player->GetPropertyDouble(mpvprop::TimePos) == 1.5; }));
    // The engine may still step to the frame there; seek on from where it settles.
    QTest::qWait(300);
    const int32_t from = player->GetPositionMs();
    player->Seek(2000, false);
    EXPECT_TRUE(WaitFor([&] { return std::abs(player->GetPositionMs() - (from + 2000)) <= 40; }))
        << player->GetPositionMs() << " after seeking 2000 on from " << from;
    player->Seek(-10000, false); // before the start: the engine goes to the first frame
    EXPECT_TRUE(WaitFor([&] { return player->GetPositionMs() < 40; })) << player->GetPositionMs();

    const struct {
        uint16_t percent;
        double factor;
    } speeds[] = {{25, 0.25}, {75, 0.75}, {100, 1.0}, {400, 4.0}};
    for (const auto &speed : speeds) {
        player->SetSpeed(speed.percent);
        EXPECT_DOUBLE_EQ(player->GetPropertyDouble(mpvprop::Speed), speed.factor) << speed.percent;
    }

    player->SetVolume(37);
    EXPECT_EQ(player->GetVolume(), 37);
    // The volume reads as its low byte: 256 is 0.
    player->ApplyOption(QStringLiteral("volume-max=300"));
    player->SetPropertyInt64(mpvprop::Volume, 256);
    EXPECT_EQ(player->GetPropertyInt64(mpvprop::Volume), 256);
    EXPECT_EQ(player->GetVolume(), 0);
}

TEST_F(PlayerTest, ABLoopTexts)
{
    PlayAndWait(testmedia::VideoWithAudio());
    player->SetPaused(true);
    player->SetABLoop(2000, 5500, 0);
    EXPECT_DOUBLE_EQ(player->GetPropertyDouble("ab-loop-a"), 2.0);
    EXPECT_DOUBLE_EQ(player->GetPropertyDouble("ab-loop-b"), 5.5);
    EXPECT_EQ(player->GetPropertyString("ab-loop-count"), QStringLiteral("0"));
    EXPECT_TRUE(player->IsPlaying()) << "a paused player resumes for the loop";

    player->SetABLoop(1000, 2000, 3);
    EXPECT_EQ(player->GetPropertyString("ab-loop-count"), QStringLiteral("3"));

    player->SetABLoop(0, 0, 7); // clears only
    EXPECT_EQ(player->GetPropertyString("ab-loop-a"), QStringLiteral("no"));
    EXPECT_EQ(player->GetPropertyString("ab-loop-b"), QStringLiteral("no"));
    EXPECT_EQ(player->GetPropertyString("ab-loop-count"), QStringLiteral("3"));
}

TEST_F(PlayerTest, OptionTextsSplitAtTheFirstEquals)
{
    PlayAndWait(testmedia::VideoWithAudio());
    player->ApplyOption(QStringLiteral("vf=")); // empty value
    EXPECT_EQ(player->LastError(), 0);
    EXPECT_EQ(option(*player, "vf"), QString());
    player->ApplyOption(QStringLiteral("title=a=b"));
    EXPECT_EQ(player->GetPropertyString("title"), QStringLiteral("a=b"));
}

TEST_F(PlayerTest, MediaInformationAndTracks)
{
    PlayAndWait(testmedia::VideoWithAudio());
    EXPECT_EQ(player->GetVideoWidth(), 320);
    EXPECT_EQ(player->GetVideoHeight(), 240);
    EXPECT_DOUBLE_EQ(player->GetFps(), 25.0);
    EXPECT_NEAR(player->GetDurationMs(), 10000, 50); // the audio may run a frame longer
    EXPECT_EQ(player->FileName(), testmedia::VideoWithAudio());

    // The engine refuses an empty path too, with an error: an empty path must
    // not reach it at all, so the last result stays the success before.
    player->SetVolume(50);
    ASSERT_EQ(player->LastError(), 0);
    player->SelectTrack(3, 1); // not a kind: nothing
    player->AddTrack(3, testmedia::AudioOnly());
    player->AddTrack(1, QString());
    EXPECT_EQ(player->LastError(), 0) << "a command reached the engine";
    player->UpdateTrackList();
    EXPECT_EQ(player->LastTrackIndex(), 1);
    player->AddTrack(1, testmedia::AudioOnly());
    EXPECT_EQ(player->LastError(), 0);
    player->UpdateTrackList();
    EXPECT_EQ(player->LastTrackIndex(), 2);
}

TEST_F(PlayerTest, StopEngineTwiceIsHarmless)
{
    PlayAndWait(testmedia::VideoWithAudio());
    player->SendCommand({QStringLiteral("quit")});
    ASSERT_TRUE(WaitFor([&] { return !player->Initialized(); }));
    EXPECT_EQ(player->MPVHandle(), nullptr);
    EXPECT_EQ(player->EventThread(), nullptr);
    EXPECT_TRUE(player->TrackList().empty());
    EXPECT_TRUE(player->FileName().isEmpty());
    player.reset(); // the destructor's StopEngine finds nothing to do
}
