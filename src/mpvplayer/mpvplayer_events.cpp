// Turns the engine's event queue and the position timer into the player's
// events, always on the main thread.
#include "libmpv_binding.h"
#include "mpvproperties.h"
#include "threadevent.h"

#include <QMetaMethod>
#include <cstring>
#include <mpvplayer/mpvplayer.h>

namespace {

// Events after which a paused engine may stand somewhere else.
bool MovesThePosition(mpv_event_id id)
{
    return id == MPV_EVENT_START_FILE || id == MPV_EVENT_END_FILE || id == MPV_EVENT_FILE_LOADED ||
           id == MPV_EVENT_SEEK || id == MPV_EVENT_PLAYBACK_RESTART;
}

} // namespace

template <typename Signal> bool TMPVPlayer::IsAssigned(Signal signal) const
{
    return isSignalConnected(QMetaMethod::fromSignal(signal));
}

void TMPVPlayer::HandleEngineEvents(QObject *sender)
{
    // A handler may stop the engine (or even start a new one) while we drain:
    // stop as soon as the engine that woke us is gone.
    while (m_handle && m_eventThread.get() == sender) {
        const mpv_event *event = libmpv.mpv_wait_event(m_handle, 0);
        if (!event || event->event_id == MPV_EVENT_NONE) {
            return;
        }
        const auto replyId = static_cast<int32_t>(static_cast<uint32_t>(event->reply_userdata));
        if (MovesThePosition(event->event_id)) {
            PositionMayHaveMoved();
        }
        switch (event->event_id) {
        case MPV_EVENT_SHUTDOWN:
            StopEngine();
            return;
        case MPV_EVENT_LOG_MESSAGE:
            if (IsAssigned(&TMPVPlayer::OnLogMessage)) {
                const auto *message = static_cast<const mpv_event_log_message *>(event->data);
                emit OnLogMessage(sender, QString::fromUtf8(message->prefix),
                                  QString::fromUtf8(message->level),
                                  QString::fromUtf8(message->text));
            }
            break;
        case MPV_EVENT_GET_PROPERTY_REPLY:
            emit OnGetReplyEvent(sender, replyId, event->error,
                                 static_cast<mpv_event_property *>(event->data));
            break;
        case MPV_EVENT_SET_PROPERTY_REPLY:
            emit OnSetReplyEvent(sender, replyId, event->error);
            break;
        case MPV_EVENT_COMMAND_REPLY:
            emit OnCommandReplyEvent(sender, replyId, event->error,
                                     static_cast<mpv_event_command *>(event->data));
            break;
        case MPV_EVENT_START_FILE:
            emit OnStartFile(sender);
            break;
        case MPV_EVENT_END_FILE:
            emit OnEndFile(sender, static_cast<const mpv_event_end_file *>(event->data)->reason);
            break;
        case MPV_EVENT_FILE_LOADED:
            m_positionTracking = true;
            m_positionTimer.start();
            m_lastPosition = -1;
            if (m_startPosition > 0) {
                SetPositionMs(m_startPosition);
                m_startPosition = 0;
            }
            emit OnFileLoaded(sender);
            break;
        case MPV_EVENT_VIDEO_RECONFIG:
            UpdateTrackList();
            emit OnVideoReconfig(sender);
            break;
        case MPV_EVENT_AUDIO_RECONFIG:
            UpdateTrackList();
            emit OnAudioReconfig(sender);
            break;
        case MPV_EVENT_SEEK:
            if (IsAssigned(&TMPVPlayer::OnSeek)) {
                emit OnSeek(sender, GetPositionMs());
            }
            break;
        case MPV_EVENT_PROPERTY_CHANGE:
            HandlePropertyChange(sender, *static_cast<const mpv_event_property *>(event->data));
            break;
        default:
            break; // consumed and dropped
        }
    }
}

void TMPVPlayer::HandlePropertyChange(QObject *sender, const mpv_event_property &property)
{
    if (property.name && (std::strcmp(property.name, mpvprop::AudioId) == 0 ||
                          std::strcmp(property.name, mpvprop::SubtitleId) == 0)) {
        const bool isAudio = std::strcmp(property.name, mpvprop::AudioId) == 0;
        const int32_t id = property.format == MPV_FORMAT_INT64 && property.data
                               ? static_cast<int32_t>(*static_cast<const int64_t *>(property.data))
                               : 0;
        int32_t &kept = isAudio ? m_selectedAudioId : m_selectedSubtitleId;
        if (kept != id) {
            kept = id;
            emit selectedTracksChanged(m_selectedAudioId, m_selectedSubtitleId);
        }
        return;
    }
    if (!property.name || !property.data) {
        return;
    }
    if (std::strcmp(property.name, mpvprop::EofReached) == 0) {
        if (property.format == MPV_FORMAT_FLAG && *static_cast<const int *>(property.data) == 1) {
            SetPaused(true);
            emit OnEndFile(sender, 0);
        }
    } else if (std::strcmp(property.name, mpvprop::Pause) == 0) {
        if (property.format == MPV_FORMAT_FLAG) {
            m_enginePaused = *static_cast<const int *>(property.data) == 1;
            PositionMayHaveMoved();
        }
    } else if (std::strcmp(property.name, mpvprop::CacheBufferingState) == 0) {
        if (property.format == MPV_FORMAT_INT64) {
            const int64_t percent = *static_cast<const int64_t *>(property.data);
            emit OnBuffering(sender, static_cast<int32_t>(static_cast<uint32_t>(percent)));
        }
    }
}

void TMPVPlayer::PositionTimerTick()
{
    m_positionTimer.stop();
    // A paused engine that nothing has moved since the last look stands where
    // it stood: the timer sleeps until an engine event says otherwise, rather
    // than wake this thread and the engine's seven times a second for nothing.
    if (m_enginePaused && !m_positionMayHaveMoved && m_lastPosition != -1) {
        return;
    }
    m_positionMayHaveMoved = false;
    const int32_t position = GetPositionMs();
    if (position != m_lastPosition && IsAssigned(&TMPVPlayer::OnTimeChanged)) {
        emit OnTimeChanged(&m_positionTimer, position);
        m_lastPosition = position;
    }
    // A handler may have stopped the engine, which ends the tracking.
    if (m_positionTracking) {
        m_positionTimer.start();
    }
}

void TMPVPlayer::PositionMayHaveMoved()
{
    m_positionMayHaveMoved = true;
    if (m_positionTracking && !m_positionTimer.isActive()) {
        m_positionTimer.start();
    }
}
