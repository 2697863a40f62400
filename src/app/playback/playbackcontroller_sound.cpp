// Volume and mute.
#include "playback/playbackcontroller.h"

#include <algorithm>
#include <mpvplayer/mpvplayer.h>

uint8_t PlaybackController::volume() const
{
    // The engine forgets nothing set here, but before it runs (or after it
    // stopped) only the controller knows the volume.
    return m_player->isInitialized() ? m_player->volume() : m_volume;
}

void PlaybackController::setVolume(uint8_t percent)
{
    m_volume = percent;
    m_player->setVolume(percent);
    emit volumeChanged(percent);
}

void PlaybackController::setMuted(bool muted)
{
    if (muted == m_muted) {
        return;
    }
    if (muted) {
        // Not the engine's answer alone: before it runs that is 0, and
        // unmuting would then store silence in config.ini.
        m_volumeBeforeMute = volume();
        m_muted = true;
        emit mutedChanged(true);
        setVolume(0);
    } else {
        m_muted = false;
        setVolume(m_volumeBeforeMute);
        emit mutedChanged(false);
    }
}

void PlaybackController::toggleMute()
{
    setMuted(!m_muted);
}

uint8_t PlaybackController::volumeToKeep() const
{
    return m_muted ? m_volumeBeforeMute : volume();
}

uint8_t PlaybackController::stepVolume(int delta)
{
    const int from = m_muted ? m_volumeBeforeMute : volume();
    const auto to = static_cast<uint8_t>(std::clamp(from + delta, 0, 100));
    if (m_muted) {
        m_volumeBeforeMute = to;
        setMuted(false);
    } else {
        setVolume(to);
    }
    return to;
}
