// The controller's wiring to the player, the transport and what the engine
// reports of the file: length and position.
#include "playback/playbackcontroller.h"

#include "playback/speedpresets.h"
#include "playlist/playlistmodel.h"

#include <algorithm>
#include <cstdint>
#include <mpvplayer/mpvplayer.h>

PlaybackController::PlaybackController(MpvPlayer *player, PlaylistModel *playlist, QObject *parent)
    : QObject(parent), m_player(player), m_playlist(playlist)
{
    // The pause/play pair follows the engine, whatever paused or started it:
    // a key, a menu, Stop, the end of a file, a failure.
    connect(player, &MpvPlayer::playingChanged, this, &PlaybackController::playingChanged);
    connect(player, &MpvPlayer::playingChanged, this, &PlaybackController::updatePlaybackState);
    connect(player, &MpvPlayer::seeked, this, &PlaybackController::noteSeek);
    connect(player, &MpvPlayer::videoReconfigured, this, &PlaybackController::noteVideo);
    connect(playlist, &PlaylistModel::rowsInserted, this, &PlaybackController::neighboursChanged);
    connect(playlist, &PlaylistModel::rowsRemoved, this, &PlaybackController::neighboursChanged);
    connect(playlist, &PlaylistModel::rowsMoved, this, &PlaybackController::neighboursChanged);
    connect(playlist, &PlaylistModel::modelReset, this, &PlaybackController::neighboursChanged);
    connect(this, &PlaybackController::currentFileChanged, this,
            &PlaybackController::neighboursChanged);
    connect(player, &MpvPlayer::positionChanged, this, &PlaybackController::notePosition);
    connect(player, &MpvPlayer::fileLoaded, this, &PlaybackController::noteLoaded);
    connect(player, &MpvPlayer::fileEnded, this, &PlaybackController::noteFileEnd);
    connect(player, &MpvPlayer::playbackFailed, this, &PlaybackController::noteFailure);
    connect(player, &MpvPlayer::filtersApplied, this,
            [this](FilterPresets, int errorCode) { noteFiltersApplied(errorCode); });
}

void PlaybackController::play()
{
    m_player->resume(false);
}

void PlaybackController::togglePause()
{
    // The player's own toggle: a file paused at its end starts again.
    m_player->pause();
}

bool PlaybackController::isPlaying() const
{
    return m_player->isPlayingMedia();
}

void PlaybackController::updatePlaybackState()
{
    if (isPlaying()) {
        m_stopped = false;
    }
    const PlaybackState state = isPlaying() ? PlaybackState::Playing
                                : m_stopped ? PlaybackState::Stopped
                                            : PlaybackState::Paused;
    if (state != m_state) {
        m_state = state;
        emit playbackStateChanged(state);
    }
}

void PlaybackController::noteSeek(int32_t ms)
{
    // The engine reports where a seek was sent as it starts it, before the
    // start of the file or its end have limited that: -48 s for a jump back
    // 60 s from 12 s.
    const int32_t last =
        m_duration > 0 ? static_cast<int32_t>(std::min<int64_t>(m_duration, INT32_MAX)) : INT32_MAX;
    emit seeked(std::clamp(ms, 0, last));
}

void PlaybackController::noteVideo()
{
    // The engine reconfigures its video output when a picture starts and
    // when it goes; only a size tells which.
    setHasVideo(m_player->isInitialized() && m_player->videoWidth() > 0);
}

void PlaybackController::setHasVideo(bool hasVideo)
{
    if (hasVideo != m_hasVideo) {
        m_hasVideo = hasVideo;
        emit hasVideoChanged(hasVideo);
    }
}

void PlaybackController::seek(int32_t ms)
{
    m_player->seek(ms, true);
}

int32_t PlaybackController::seekBy(int32_t ms)
{
    // The engine's own position: the one last reported lags behind a seek
    // made a moment ago.
    const int64_t target = int64_t{m_player->positionMs()} + ms;
    m_player->seek(ms, false);
    return static_cast<int32_t>(std::clamp<int64_t>(target, 0, std::max<int64_t>(m_duration, 0)));
}

void PlaybackController::setSpeed(uint16_t percent)
{
    m_player->setSpeed(percent);
    if (percent != m_speed) {
        m_speed = percent;
        emit speedChanged(percent);
    }
}

uint16_t PlaybackController::stepSpeed(int steps)
{
    // The preset at or above the speed for a step up, at or below it for a
    // step down: a speed between two presets goes to the neighbour it faces.
    const auto above =
        std::lower_bound(speedpresets::Presets.begin(), speedpresets::Presets.end(), m_speed);
    auto at = above;
    if (steps < 0 && (above == speedpresets::Presets.end() || *above != m_speed)) {
        at = above == speedpresets::Presets.begin() ? above : above - 1;
        ++steps;
    } else if (steps > 0 && above != speedpresets::Presets.end() && *above != m_speed) {
        --steps;
    }
    const auto index = std::clamp<std::ptrdiff_t>(at - speedpresets::Presets.begin() + steps, 0,
                                                  std::ssize(speedpresets::Presets) - 1);
    setSpeed(speedpresets::Presets[static_cast<size_t>(index)]);
    return m_speed;
}

void PlaybackController::stepFrame(bool forward)
{
    if (m_currentFile.isEmpty() || m_loading || m_duration <= 0) {
        return;
    }
    m_player->stepFrame(forward);
}

void PlaybackController::setDuration(int64_t ms)
{
    m_duration = ms;
    emit durationChanged(ms);
}

void PlaybackController::notePosition(qint64 positionMs)
{
    // The player's positions come from 32-bit milliseconds.
    m_position = static_cast<int32_t>(positionMs);
    emit positionChanged(m_position);
}

void PlaybackController::noteLoaded()
{
    setLoading(false);
    setDuration(m_player->durationMs());
}

void PlaybackController::setLoading(bool loading)
{
    if (loading != m_loading) {
        m_loading = loading;
        emit loadingChanged(loading);
    }
}

void PlaybackController::showNothingPlays()
{
    setLoading(false);
    setDuration(0);
    notePosition(0);
    // Paused, as Stop leaves a file: the engine's own state then says that
    // nothing plays, to the pair and to anyone who asks it.
    m_player->setPaused(true);
}
