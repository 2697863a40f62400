#pragma once

// The ways a picture ends with nothing to show after it, for the tests that
// check every video output clears its area then.
#include "media.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <mpvplayer/mpvplayer.h>

namespace pictureend {

enum class Way { AudioOnlyFile, FailingFile, Stop, EngineQuits };

inline const Way AllWays[] = {Way::AudioOnlyFile, Way::FailingFile, Way::Stop, Way::EngineQuits};

inline const char *name(Way way)
{
    switch (way) {
    case Way::AudioOnlyFile:
        return "an audio-only file";
    case Way::FailingFile:
        return "a file that cannot be opened";
    case Way::Stop:
        return "the engine's stop, as Stop while a file opens sends it";
    case Way::EngineQuits:
        return "the engine quits, taking its video output";
    }
    return "";
}

// Does it and waits until the engine has done it.
inline void run(MpvPlayer &player, Way way)
{
    switch (way) {
    case Way::AudioOnlyFile: {
        QSignalSpy loaded(&player, &MpvPlayer::fileLoaded);
        player.play(testmedia::audioOnly(30));
        ASSERT_TRUE(loaded.wait(15000)) << "the audio file did not load";
        break;
    }
    case Way::FailingFile: {
        QSignalSpy failed(&player, &MpvPlayer::playbackFailed);
        player.play(QStringLiteral("/nonexistent-folder/no-such-clip.mkv"));
        ASSERT_TRUE(failed.wait(15000)) << "the missing file did not fail";
        break;
    }
    case Way::Stop: {
        QSignalSpy ended(&player, &MpvPlayer::fileEnded);
        player.sendCommand({QStringLiteral("stop")});
        ASSERT_TRUE(ended.wait(15000)) << "the file did not end";
        break;
    }
    case Way::EngineQuits:
        player.sendCommand({QStringLiteral("quit")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !player.isInitialized(); }, 15000));
        break;
    }
}

} // namespace pictureend
