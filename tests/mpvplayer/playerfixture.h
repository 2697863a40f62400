#pragma once

#include "mpvplayer_testaccess.h"
#include "shownplayer.h"
#include "threadevent.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <mpvplayer/mpvplayer.h>

// A shown player with the real engine, and ways to wait for it.
class PlayerTest : public ShownPlayerTest {
protected:
    // Plays a file and waits until the engine has loaded it.
    void playAndWait(const QString &file, int32_t startMs = 0)
    {
        QSignalSpy loaded(player.get(), &MpvPlayer::fileLoaded);
        player->play(file, startMs);
        ASSERT_TRUE(player->isInitialized()) << "LastError " << player->lastError();
        // The engine's own null sound output, chosen before the file opens its
        // audio: through the tests' null ALSA device the engine stalls after a
        // seek made while sound plays, and the position then never moves.
        player->applyOption(QStringLiteral("ao=null"));
        ASSERT_TRUE(loaded.wait(15000)) << "the file did not load";
    }

    template <typename Predicate> static bool waitFor(Predicate predicate, int ms = 10000)
    {
        return QTest::qWaitFor(predicate, ms);
    }

    // Counts in restarts the engine's reports that playback started again
    // after a load or a seek: a paused picture then stands where it stays.
    void countRestarts()
    {
        MpvPlayerTestAccess::setEventHook(*player, [this](const mpv_event &event) {
            if (event.event_id == MPV_EVENT_PLAYBACK_RESTART) {
                ++restarts;
            }
        });
    }

    int restarts = 0;
};
