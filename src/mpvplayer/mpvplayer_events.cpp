// Turns the engine's event queue and the position timer into the player's
// events, always on the main thread.
#include "enginesession.h"
#include "libmpv_binding.h"
#include "mpvproperties.h"
#include "playbackmath.h"
#include "threadevent.h"
#include "tracklistreader.h"

#include <QMetaMethod>
#include <cstring>
#include <memory>
#include <mpvplayer/mpvplayer.h>
#include <string_view>

namespace {

// The engine's reason for the end of a file, in the player's words.
EndReason endReasonOf(int reason)
{
    switch (reason) {
    case MPV_END_FILE_REASON_EOF:
        return EndReason::EndOfFile;
    case MPV_END_FILE_REASON_QUIT:
        return EndReason::Quit;
    case MPV_END_FILE_REASON_ERROR:
        return EndReason::Error;
    case MPV_END_FILE_REASON_REDIRECT:
        return EndReason::Redirect;
    default:
        return EndReason::Stopped;
    }
}

// The value an asynchronous read brought, for those formats a QVariant holds.
QVariant valueOf(const mpv_event_property *property)
{
    if (!property || !property->data) {
        return QVariant();
    }
    switch (property->format) {
    case MPV_FORMAT_FLAG:
        // A flag is an int on the engine's side, never a bool.
        return QVariant(*static_cast<const int *>(property->data) != 0);
    case MPV_FORMAT_INT64:
        return QVariant(qint64{*static_cast<const int64_t *>(property->data)});
    case MPV_FORMAT_DOUBLE:
        return QVariant(*static_cast<const double *>(property->data));
    case MPV_FORMAT_STRING:
    case MPV_FORMAT_OSD_STRING: {
        const char *text = *static_cast<char *const *>(property->data);
        return text ? QVariant(QString::fromUtf8(text)) : QVariant();
    }
    default:
        return QVariant();
    }
}

// Events after which a paused engine may stand somewhere else.
bool movesThePosition(mpv_event_id id)
{
    return id == MPV_EVENT_START_FILE || id == MPV_EVENT_END_FILE || id == MPV_EVENT_FILE_LOADED ||
           id == MPV_EVENT_SEEK || id == MPV_EVENT_PLAYBACK_RESTART;
}

} // namespace

template <typename Signal> bool MpvPlayer::isConnected(Signal signal) const
{
    return isSignalConnected(QMetaMethod::fromSignal(signal));
}

void MpvPlayer::handleEngineEvents(QObject *sender)
{
    // A handler may stop the engine (or even start a new one) while we drain:
    // stop as soon as the engine that woke us is gone.
    while (m_engine->handle && m_engine->eventThread.get() == sender) {
        const mpv_event *event = libmpv.mpv_wait_event(m_engine->handle, 0);
        if (!event || event->event_id == MPV_EVENT_NONE) {
            failUnplayableEntry();
            return;
        }
        // A reported value is taken in before anything acts on the report.
        const auto *property = event->event_id == MPV_EVENT_PROPERTY_CHANGE
                                   ? static_cast<const mpv_event_property *>(event->data)
                                   : nullptr;
        if (property && !isHeld(property->name)) {
            noteReportedValue(property->name, property->format, property->data);
        }
        if (m_engine->beforeEvent) {
            m_engine->beforeEvent(*event);
        }
        const auto replyId = static_cast<int32_t>(static_cast<uint32_t>(event->reply_userdata));
        if (movesThePosition(event->event_id)) {
            notePositionMayHaveMoved();
        }
        switch (event->event_id) {
        case MPV_EVENT_SHUTDOWN:
            stopEngine();
            notePlayingMayHaveChanged();
            return;
        case MPV_EVENT_LOG_MESSAGE: {
            const auto *message = static_cast<const mpv_event_log_message *>(event->data);
            noteLogMessage(message->prefix, message->log_level, message->text);
            if (isConnected(&MpvPlayer::logMessage)) {
                emit logMessage(QString::fromUtf8(message->prefix),
                                QString::fromUtf8(message->level),
                                QString::fromUtf8(message->text));
            }
            break;
        }
        case MPV_EVENT_GET_PROPERTY_REPLY:
            if (!answerOwnRequest(event->reply_userdata, event->error, event->data)) {
                emit getReplied(replyId, event->error,
                                valueOf(static_cast<const mpv_event_property *>(event->data)));
            }
            break;
        case MPV_EVENT_SET_PROPERTY_REPLY:
            if (!answerOwnRequest(event->reply_userdata, event->error, nullptr)) {
                emit setReplied(replyId, event->error);
            }
            break;
        case MPV_EVENT_COMMAND_REPLY:
            if (!answerOwnRequest(event->reply_userdata, event->error, nullptr)) {
                emit commandReplied(replyId, event->error);
            }
            break;
        case MPV_EVENT_START_FILE:
            m_engine->holdPosition = false;
            // No position until the file has one (the engine's own answer
            // until it has opened the file).
            m_engine->reported.positionMs = 0;
            m_engine->reported.eofReached = false;
            noteFileStart(
                static_cast<const mpv_event_start_file *>(event->data)->playlist_entry_id);
            emit fileStarted();
            break;
        case MPV_EVENT_END_FILE: {
            m_engine->holdPosition = false;
            m_engine->reported.positionMs = 0;
            const auto *end = static_cast<const mpv_event_end_file *>(event->data);
            const EndReason reason = endReasonOf(end->reason);
            noteFileEnd(end->playlist_entry_id, end->reason, end->error);
            // The handler of the failure may have stopped the engine.
            if (m_engine->eventThread.get() != sender) {
                return;
            }
            emit fileEnded(reason);
            break;
        }
        case MPV_EVENT_FILE_LOADED:
            m_positionTracking = true;
            m_positionTimer.start();
            m_lastPosition = -1;
            if (m_startPosition > 0) {
                setPositionMs(m_startPosition);
                m_startPosition = 0;
            } else {
                // The first tick shows where the file opened.
                askPosition();
            }
            // Announced once the file's length and tracks have come: the
            // window shows them as it hears of the file.
            refreshThen(
                {{mpvprop::Duration, MPV_FORMAT_DOUBLE}, {mpvprop::TrackList, MPV_FORMAT_NODE}},
                [this] { emit fileLoaded(); });
            break;
        case MPV_EVENT_VIDEO_RECONFIG:
            // The window asks for the picture's size and the tracks as soon
            // as it hears of the change.
            refreshThen({{mpvprop::TrackList, MPV_FORMAT_NODE},
                         {mpvprop::Width, MPV_FORMAT_INT64},
                         {mpvprop::Height, MPV_FORMAT_INT64}},
                        [this] { emit videoReconfigured(); });
            break;
        case MPV_EVENT_AUDIO_RECONFIG:
            refreshThen({{mpvprop::TrackList, MPV_FORMAT_NODE}},
                        [this] { emit audioReconfigured(); });
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            // Playback goes on from where a seek took it: the engine's
            // reports of the position are of the new place now.
            releasePosition();
            break;
        case MPV_EVENT_SEEK:
            if (isConnected(&MpvPlayer::seeked)) {
                emit seeked(qint64{positionMs()});
            }
            break;
        case MPV_EVENT_PROPERTY_CHANGE:
            if (!isHeld(property->name)) {
                handlePropertyChange(property->name, property->format, property->data);
            }
            break;
        default:
            break; // consumed and dropped
        }
    }
}

void MpvPlayer::noteFileStart(int64_t playlistEntryId)
{
    // While the engine has not taken the load yet, the files it starts are
    // older ones.
    if (m_entryDone || m_engine->loadPending) {
        return;
    }
    if (m_entryId == 0) {
        m_entryId = playlistEntryId;
    }
    if (playlistEntryId == m_entryId) {
        m_entryStarted = true;
        m_entryError.clear();
    }
}

void MpvPlayer::noteLogMessage(const char *prefix, int32_t level, const char *text)
{
    if (!m_entryStarted || m_entryDone || !m_entryError.isEmpty() || !text || !prefix ||
        level == MPV_LOG_LEVEL_NONE || level > MPV_LOG_LEVEL_ERROR) {
        return;
    }
    // The video and sound outputs complain of the machine (no terminal, no
    // DRM device), not of the file.
    const QLatin1StringView module(prefix);
    if (module.startsWith(QLatin1String("vo")) || module.startsWith(QLatin1String("ao"))) {
        return;
    }
    // The first error is the cause; those after it mostly repeat it or
    // follow from it ("partial file" after the stream refused to go back).
    m_entryError = QString::fromUtf8(text).trimmed();
}

void MpvPlayer::noteEndReached()
{
    if (!m_entryStarted || m_entryDone || m_entryUnplayable) {
        finishAtEnd();
        return;
    }
    // The engine holds the file at an end it may have reached without a
    // frame or a sample: it opened the file but could not read on (a stream
    // that cannot go back for the data an index at its end points to, say).
    // Left to itself it would end such a file with "nothing to play", but
    // holding files at their end keeps it from ever saying so. The decoders'
    // output formats exist once either of them has produced a frame or a
    // sample of this file (an output's own format may still be that of the
    // file before): ask for them.
    const uint64_t serial = m_engine->loadSerial;
    auto decoded = std::make_shared<bool>(false);
    auto remaining = std::make_shared<int>(2);
    for (const char *name : {mpvprop::VideoParams, mpvprop::AudioParams}) {
        const auto answered = [this, serial, decoded, remaining](int32_t error, const void *) {
            *decoded = *decoded || error >= 0;
            if (--*remaining > 0 || serial != m_engine->loadSerial || m_entryDone ||
                !m_engine->reported.eofReached || m_restartedFromEnd) {
                return;
            }
            if (*decoded) {
                finishAtEnd();
                return;
            }
            // The engine hands out its log only when no other event waits,
            // so the errors that explain this end are read first: the
            // failure is raised once the queue is empty (failUnplayableEntry).
            m_entryUnplayable = true;
        };
        if (requestRead(name, MPV_FORMAT_NODE, answered) < 0) {
            answered(mpvcode::Uninitialized, nullptr);
        }
    }
}

void MpvPlayer::finishAtEnd()
{
    setPaused(true);
    emit fileEnded(EndReason::EndOfFile);
}

void MpvPlayer::failUnplayableEntry()
{
    if (!m_entryUnplayable) {
        return;
    }
    m_entryUnplayable = false;
    if (m_entryDone) {
        return; // replaced meanwhile
    }
    m_entryDone = true;
    const QString reason =
        m_entryError.isEmpty() ? errorText(MPV_ERROR_NOTHING_TO_PLAY) : m_entryError;
    emit playbackFailed(reason);
    // The engine lets go of the file, as after any failure, so that nothing
    // of it stays open or on show. A handler may have stopped the engine.
    requestCommand({QString::fromLatin1(mpvcmd::Stop)});
}

void MpvPlayer::notePlayingMayHaveChanged()
{
    const bool playing = m_initialized && !m_engineIdle && !m_enginePaused;
    if (playing != m_playingMedia) {
        m_playingMedia = playing;
        emit playingChanged(playing);
    }
}

void MpvPlayer::noteFileEnd(int64_t playlistEntryId, int32_t reason, int32_t error)
{
    // Until its entry has started, an end is that of a file it replaced.
    if (m_entryDone || m_engine->loadPending || (m_entryId == 0 && !m_entryStarted) ||
        (m_entryId != 0 && playlistEntryId != m_entryId)) {
        return;
    }
    switch (reason) {
    case MPV_END_FILE_REASON_REDIRECT:
        // A playlist or folder handed its entries on: the first of them that
        // starts stands for the file now.
        m_entryId = 0;
        m_entryStarted = false;
        break;
    case MPV_END_FILE_REASON_ERROR:
        m_entryDone = true;
        emit playbackFailed(errorText(error));
        break;
    default:
        m_entryDone = true;
        break;
    }
}

void MpvPlayer::handlePropertyChange(const char *name, int32_t format, const void *value)
{
    if (!name) {
        return;
    }
    if (std::strcmp(name, mpvprop::AudioId) == 0 || std::strcmp(name, mpvprop::SubtitleId) == 0) {
        const bool isAudio = std::strcmp(name, mpvprop::AudioId) == 0;
        const int32_t id = format == MPV_FORMAT_INT64 && value
                               ? static_cast<int32_t>(*static_cast<const int64_t *>(value))
                               : 0;
        int32_t &kept = isAudio ? m_selectedAudioId : m_selectedSubtitleId;
        if (kept != id) {
            kept = id;
            emit selectedTracksChanged(m_selectedAudioId, m_selectedSubtitleId);
        }
        return;
    }
    if (!value) {
        return;
    }
    if (std::strcmp(name, mpvprop::EofReached) == 0) {
        if (format != MPV_FORMAT_FLAG) {
            return;
        }
        if (*static_cast<const int *>(value) != 1) {
            m_restartedFromEnd = false;
        } else if (!m_restartedFromEnd) {
            noteEndReached();
        }
    } else if (std::strcmp(name, mpvprop::Pause) == 0) {
        if (format == MPV_FORMAT_FLAG) {
            m_enginePaused = *static_cast<const int *>(value) == 1;
            notePositionMayHaveMoved();
            notePlayingMayHaveChanged();
        }
    } else if (std::strcmp(name, mpvprop::IdleActive) == 0) {
        if (format == MPV_FORMAT_FLAG) {
            m_engineIdle = *static_cast<const int *>(value) == 1;
            notePlayingMayHaveChanged();
        }
    } else if (std::strcmp(name, mpvprop::VideoOutputConfigured) == 0) {
        if (format == MPV_FORMAT_FLAG) {
            videoOutputChanged(*static_cast<const int *>(value) == 1);
        }
    } else if (std::strcmp(name, mpvprop::CurrentVideoOutput) == 0) {
        // Empty again while no video plays: the last one that served is kept.
        const char *const *text = static_cast<const char *const *>(value);
        if (format == MPV_FORMAT_STRING && *text && **text) {
            m_servedVideoOutput = QString::fromUtf8(*text);
            emit videoOutputServing(m_servedVideoOutput);
        }
    } else if (std::strcmp(name, mpvprop::CacheBufferingState) == 0) {
        if (format == MPV_FORMAT_INT64) {
            const int64_t percent = *static_cast<const int64_t *>(value);
            emit buffering(static_cast<int>(static_cast<uint32_t>(percent)));
        }
    }
}

bool MpvPlayer::isHeld(const char *name) const
{
    // What the player has taken for a value it wrote stands until the engine
    // has taken the write: a report meanwhile may be of the value before.
    return !name || m_engine->writesInFlight.contains(std::string_view(name)) ||
           (m_engine->holdPosition && std::strcmp(name, mpvprop::TimePos) == 0);
}

void MpvPlayer::noteReportedValue(const char *name, int32_t format, const void *value)
{
    ReportedValues &reported = m_engine->reported;
    // A value the engine cannot give (nothing loaded, no video) is 0 or empty,
    // as a read of it always answered.
    const auto number = [&]() -> double {
        if (!value || format == MPV_FORMAT_NONE) {
            return 0.0;
        }
        if (format == MPV_FORMAT_DOUBLE) {
            return *static_cast<const double *>(value);
        }
        if (format == MPV_FORMAT_INT64) {
            return static_cast<double>(*static_cast<const int64_t *>(value));
        }
        return 0.0;
    };
    const auto whole = [&]() -> int64_t {
        return value && format == MPV_FORMAT_INT64 ? *static_cast<const int64_t *>(value) : 0;
    };
    if (std::strcmp(name, mpvprop::TimePos) == 0) {
        reported.positionMs = playbackmath::secondsToMs(number());
    } else if (std::strcmp(name, mpvprop::Duration) == 0) {
        reported.durationMs = playbackmath::secondsToMs(number());
    } else if (std::strcmp(name, mpvprop::EofReached) == 0) {
        reported.eofReached =
            value && format == MPV_FORMAT_FLAG && *static_cast<const int *>(value);
    } else if (std::strcmp(name, mpvprop::Volume) == 0) {
        reported.volume = static_cast<int64_t>(number());
    } else if (std::strcmp(name, mpvprop::Width) == 0) {
        reported.videoWidth = whole();
    } else if (std::strcmp(name, mpvprop::Height) == 0) {
        reported.videoHeight = whole();
    } else if (std::strcmp(name, mpvprop::EstimatedFrameCount) == 0) {
        reported.frameCount = whole();
    } else if (std::strcmp(name, mpvprop::ContainerFps) == 0) {
        reported.fps = number();
    } else if (std::strcmp(name, mpvprop::FileFormat) == 0) {
        const char *text =
            value && format == MPV_FORMAT_STRING ? *static_cast<char *const *>(value) : nullptr;
        reported.fileFormat = text ? QString::fromUtf8(text) : QString();
    } else if (std::strcmp(name, mpvprop::TrackList) == 0) {
        // A list the engine cannot give keeps the one before.
        if (value && format == MPV_FORMAT_NODE) {
            m_trackList = tracklist::readTrackList(*static_cast<const mpv_node *>(value));
        }
    }
}

void MpvPlayer::positionTimerTick()
{
    m_positionTimer.stop();
    // A paused engine that nothing has moved since the last look stands where
    // it stood: the timer sleeps until an engine event says otherwise, rather
    // than wake this thread and the engine's seven times a second for nothing.
    if (m_enginePaused && !m_positionMayHaveMoved && m_lastPosition != -1) {
        return;
    }
    m_positionMayHaveMoved = false;
    // The latest position the engine has reported (or the target of a seek
    // it has not taken yet): asking it would wait for its core.
    showPosition();
    // A handler may have stopped the engine, which ends the tracking.
    if (m_positionTracking) {
        askPosition();
        m_positionTimer.start();
    }
}

void MpvPlayer::showPosition()
{
    const int32_t position = positionMs();
    if (position != m_lastPosition && isConnected(&MpvPlayer::positionChanged)) {
        emit positionChanged(qint64{position});
        m_lastPosition = position;
    }
}

void MpvPlayer::askPosition()
{
    if (m_positionReadPending) {
        return;
    }
    // Its answer is shown as it comes, a moment after the tick: also where a
    // paused engine stopped, which no later tick would read.
    const int32_t sent =
        requestRead(mpvprop::TimePos, MPV_FORMAT_DOUBLE, [this](int32_t, const void *property) {
            m_positionReadPending = false;
            const auto *read = static_cast<const mpv_event_property *>(property);
            if (read && !isHeld(mpvprop::TimePos) && m_positionTracking) {
                noteReportedValue(mpvprop::TimePos, read->format, read->data);
                showPosition();
            }
        });
    m_positionReadPending = sent >= 0;
}

void MpvPlayer::notePositionMayHaveMoved()
{
    m_positionMayHaveMoved = true;
    if (m_positionTracking && !m_positionTimer.isActive()) {
        m_positionTimer.start();
    }
}
