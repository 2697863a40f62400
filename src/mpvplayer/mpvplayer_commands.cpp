// The player's vocabulary towards the engine: commands, options, properties
// and the playback operations built on them.
#include "commandwords.h"
#include "enginesession.h"
#include "libmpv_binding.h"
#include "mpvproperties.h"
#include "playbackmath.h"
#include "speedfilter.h"

#include <QByteArray>
#include <mpvplayer/mediaaddress.h>
#include <mpvplayer/mpvplayer.h>
#include <string_view>

namespace {

// The engine's selection property and add command of a track kind; null for
// kinds it has none of.
const char *trackProperty(TrackKind kind)
{
    switch (kind) {
    case TrackKind::Video:
        return mpvprop::VideoId;
    case TrackKind::Audio:
        return mpvprop::AudioId;
    case TrackKind::Subtitle:
        return mpvprop::SubtitleId;
    default:
        return nullptr;
    }
}

const char *trackAddCommand(TrackKind kind)
{
    switch (kind) {
    case TrackKind::Video:
        return mpvcmd::VideoAdd;
    case TrackKind::Audio:
        return mpvcmd::AudioAdd;
    case TrackKind::Subtitle:
        return mpvcmd::SubAdd;
    default:
        return nullptr;
    }
}

} // namespace

int32_t MpvPlayer::sendCommand(const MpvCommand &words, int32_t asyncId)
{
    if (words.empty()) {
        return mpvcode::InvalidParameter;
    }
    if (!m_initialized || !libmpv.mpv_command || !m_engine->handle) {
        m_lastError = mpvcode::Uninitialized;
        return m_lastError;
    }
    CommandArguments args(words);
    if (asyncId > 0) {
        m_lastError =
            libmpv.mpv_command_async(m_engine->handle, static_cast<uint64_t>(asyncId), args.data());
    } else {
        m_lastError = libmpv.mpv_command(m_engine->handle, args.data());
    }
    return m_lastError;
}

void MpvPlayer::applyOption(const QString &option)
{
    if (!libmpv.mpv_set_option_string || !m_engine->handle || option.isEmpty()) {
        return;
    }
    const qsizetype equals = option.indexOf(QLatin1Char('='));
    const QByteArray name = (equals < 0 ? option : option.left(equals)).toUtf8();
    const QByteArray value = equals < 0 ? QByteArray("") : option.mid(equals + 1).toUtf8();
    m_lastError =
        libmpv.mpv_set_option_string(m_engine->handle, name.constData(), value.constData());
}

template <typename T>
T MpvPlayer::readProperty(const char *name, int32_t formatNumber, int32_t asyncId, T asyncAnswer)
{
    const auto format = static_cast<mpv_format>(formatNumber);
    if (!m_initialized) {
        return T{};
    }
    if (asyncId > 0) {
        m_lastError = libmpv.mpv_get_property_async(m_engine->handle,
                                                    static_cast<uint64_t>(asyncId), name, format);
        return asyncAnswer;
    }
    T value{};
    m_lastError = libmpv.mpv_get_property(m_engine->handle, name, format, &value);
    return m_lastError == 0 ? value : T{};
}

template <typename T>
void MpvPlayer::writeProperty(const char *name, int32_t formatNumber, T value, int32_t asyncId)
{
    const auto format = static_cast<mpv_format>(formatNumber);
    if (!m_initialized) {
        return;
    }
    // The engine copies the value before either call returns.
    if (asyncId > 0) {
        m_lastError = libmpv.mpv_set_property_async(
            m_engine->handle, static_cast<uint64_t>(asyncId), name, format, &value);
    } else {
        m_lastError = libmpv.mpv_set_property(m_engine->handle, name, format, &value);
    }
}

bool MpvPlayer::propertyFlag(const char *name, int32_t asyncId)
{
    // A flag is an int on the engine's side, never a bool.
    return readProperty<int>(name, MPV_FORMAT_FLAG, asyncId, 1) != 0;
}

void MpvPlayer::setPropertyFlag(const char *name, bool value, int32_t asyncId)
{
    writeProperty<int>(name, MPV_FORMAT_FLAG, value ? 1 : 0, asyncId);
}

double MpvPlayer::propertyDouble(const char *name, int32_t asyncId)
{
    return readProperty<double>(name, MPV_FORMAT_DOUBLE, asyncId, 0.0);
}

void MpvPlayer::setPropertyDouble(const char *name, double value, int32_t asyncId)
{
    writeProperty<double>(name, MPV_FORMAT_DOUBLE, value, asyncId);
}

int64_t MpvPlayer::propertyInt64(const char *name, int32_t asyncId)
{
    return readProperty<int64_t>(name, MPV_FORMAT_INT64, asyncId, 0);
}

void MpvPlayer::setPropertyInt64(const char *name, int64_t value, int32_t asyncId)
{
    writeProperty<int64_t>(name, MPV_FORMAT_INT64, value, asyncId);
}

QString MpvPlayer::propertyString(const char *name)
{
    if (!m_initialized) {
        return QString();
    }
    char *text = nullptr;
    if (libmpv.mpv_get_property(m_engine->handle, name, MPV_FORMAT_STRING, &text) != 0 || !text) {
        return QString();
    }
    QString result = QString::fromUtf8(text);
    libmpv.mpv_free(text);
    return result;
}

void MpvPlayer::setPaused(bool pause)
{
    const int flag = pause ? 1 : 0;
    if (m_initialized) {
        m_lastError = requestWrite(mpvprop::Pause, MPV_FORMAT_FLAG, &flag);
        if (m_lastError == 0) {
            // Taken at once: the engine's own word on it follows, and the
            // window shows the new state without waiting for it.
            m_enginePaused = pause;
            notePositionMayHaveMoved();
            notePlayingMayHaveChanged();
        }
    }
    if (pause) {
        emit paused();
    } else {
        emit played();
    }
}

void MpvPlayer::play(const QString &file, int32_t startMs)
{
    const std::optional<QByteArray> engineName = mediaaddress::engineName(file);
    if (!engineName) {
        m_fileName = file;
        m_entryDone = true;
        emit playbackFailed(QString(mediaaddress::RefusalReason));
        return;
    }
    startEngine();
    if (!m_initialized) {
        return;
    }
    m_startPosition = startMs;
    m_fileName = file;
    m_restartedFromEnd = false;
    m_entryDone = false;
    m_entryStarted = false;
    m_entryUnplayable = false;
    m_entryError.clear();
    // The engine's playlist entry of this file is the next one it starts
    // after it has taken the command; until then, what it reports starting
    // and ending is older.
    m_entryId = 0;
    const uint64_t serial = ++m_engine->loadSerial;
    m_engine->loadPending = true;
    m_engine->holdPosition = false;
    m_engine->reported.eofReached = false;
    const int32_t result = requestCommand({QString::fromLatin1(mpvcmd::LoadFile), *engineName},
                                          [this, serial](int32_t error, const void *) {
                                              if (serial != m_engine->loadSerial) {
                                                  return; // another file was given since
                                              }
                                              m_engine->loadPending = false;
                                              if (error < 0 && !m_entryDone) {
                                                  m_lastError = error;
                                                  m_entryDone = true;
                                                  emit playbackFailed(errorText(error));
                                              }
                                          });
    m_lastError = result;
    if (result < 0) {
        m_engine->loadPending = false;
        m_entryDone = true;
        emit playbackFailed(errorText(result));
        return;
    }
    // The engine has the file now, opening it.
    m_engineIdle = false;
    notePlayingMayHaveChanged();
}

QString MpvPlayer::errorText(int error) const
{
    const char *text = libmpv.mpv_error_string ? libmpv.mpv_error_string(error) : nullptr;
    return text ? QString::fromUtf8(text) : QStringLiteral("error %1").arg(error);
}

void MpvPlayer::pause()
{
    setAbLoop(0, 0, -1);
    if (isPlaying()) {
        setPaused(true);
    } else {
        resume(true);
    }
}

void MpvPlayer::resume(bool force)
{
    if (!force && !isPaused()) {
        return;
    }
    // At the end the engine holds the last frame, whose time seldom equals
    // the duration (the audio or the container's rounding runs a little
    // longer or shorter), so only the engine's own flag says "at the end".
    if (m_initialized && m_engine->reported.eofReached) {
        m_restartedFromEnd = true;
        setPositionMs(0);
    }
    setPaused(false);
}

void MpvPlayer::stop()
{
    setAbLoop(0, 0, -1);
    if (!isPaused()) {
        setPaused(true);
    }
    setPositionMs(0);
    emit stopped();
}

int32_t MpvPlayer::unloadFile()
{
    m_lastError = requestCommand({QString::fromLatin1(mpvcmd::Stop)});
    return m_lastError;
}

bool MpvPlayer::isPaused()
{
    return m_initialized && m_enginePaused;
}

bool MpvPlayer::isPlaying()
{
    return !isPaused();
}

int32_t MpvPlayer::durationMs()
{
    return m_initialized ? m_engine->reported.durationMs : 0;
}

int32_t MpvPlayer::positionMs()
{
    return m_initialized ? m_engine->reported.positionMs : 0;
}

void MpvPlayer::setPositionMs(int32_t ms)
{
    if (!m_initialized) {
        return;
    }
    const double seconds = playbackmath::msToSeconds(ms);
    m_lastError = requestWrite(mpvprop::TimePos, MPV_FORMAT_DOUBLE, &seconds,
                               [this](int32_t error, const void *) {
                                   // A refused seek moves nothing: the engine's reports count
                                   // again.
                                   if (error < 0) {
                                       releasePosition();
                                   }
                               });
    if (m_lastError == 0) {
        // Where the engine will say it stands once it has taken the seek: a
        // relative seek made before then goes on from here.
        m_engine->reported.positionMs = ms;
        m_engine->holdPosition = true;
    }
}

void MpvPlayer::releasePosition()
{
    if (!m_engine->holdPosition ||
        m_engine->writesInFlight.contains(std::string_view(mpvprop::TimePos))) {
        return;
    }
    m_engine->holdPosition = false;
    // Its reports while the target stood were set aside, and the last of
    // them may be the place it stands now: ask once more.
    requestRead(mpvprop::TimePos, MPV_FORMAT_DOUBLE, [this](int32_t, const void *property) {
        const auto *read = static_cast<const mpv_event_property *>(property);
        if (read && !m_engine->holdPosition) {
            noteReportedValue(mpvprop::TimePos, read->format, read->data);
            notePositionMayHaveMoved();
        }
    });
}

void MpvPlayer::seek(int32_t ms, bool absolute)
{
    if (absolute) {
        setPositionMs(ms);
    } else {
        // The sum wraps like the 32-bit arithmetic it stands for.
        setPositionMs(
            static_cast<int32_t>(static_cast<uint32_t>(positionMs()) + static_cast<uint32_t>(ms)));
    }
}

void MpvPlayer::setAbLoop(int32_t startMs, int32_t endMs, int32_t count)
{
    if (!m_initialized) {
        return;
    }
    if (startMs == 0 && endMs == 0) {
        requestOption(QStringLiteral("ab-loop-a=no"));
        requestOption(QStringLiteral("ab-loop-b=no"));
        return;
    }
    seek(startMs, true);
    requestOption(QStringLiteral("ab-loop-a=") + playbackmath::formatLoopTime(startMs));
    requestOption(QStringLiteral("ab-loop-b=") + playbackmath::formatLoopTime(endMs));
    // The engine reads a count of 0 as "no loop": for ever is "inf".
    requestOption(QStringLiteral("ab-loop-count=") +
                  (count > 0 ? QString::number(count) : QStringLiteral("inf")));
    if (isPaused()) {
        resume(false);
    }
}

void MpvPlayer::setSpeed(uint16_t percent)
{
    if (!m_initialized) {
        return;
    }
    const double factor = playbackmath::percentToFactor(percent);
    if (!m_olderSpeedFilter) {
        requestWrite(mpvprop::Speed, MPV_FORMAT_DOUBLE, &factor);
        return;
    }
    // Ordered so that no moment has the speed away from 1x without the older
    // filter in the chain, for the engine would then insert its own. The
    // engine takes the requests in the order they are sent.
    const QString filters = QString::fromLatin1(mpvprop::AudioFilters) + u'=';
    // The speed goes out once the engine has taken the filter for it, and
    // only while it is still the one asked for: a later change went out first.
    m_engine->wantedSpeed = factor;
    if (factor == 1.0) {
        requestWrite(mpvprop::Speed, MPV_FORMAT_DOUBLE, &factor);
        requestOption(filters + speedfilter::chain(factor));
        return;
    }
    requestOption(filters + speedfilter::chain(factor),
                  [this, factor](int32_t error, const void *) {
                      // No safe filter to keep the pitch: the speed stays as it was.
                      if (error >= 0 && m_engine->wantedSpeed == factor) {
                          requestWrite(mpvprop::Speed, MPV_FORMAT_DOUBLE, &factor);
                      }
                  });
}

uint8_t MpvPlayer::volume()
{
    return m_initialized ? static_cast<uint8_t>(m_engine->reported.volume & 0xFF) : 0;
}

void MpvPlayer::setVolume(uint8_t percent)
{
    if (!m_initialized) {
        return;
    }
    const auto value = static_cast<int64_t>(percent);
    if (requestWrite(mpvprop::Volume, MPV_FORMAT_INT64, &value) == 0) {
        m_engine->reported.volume = value;
    }
}

void MpvPlayer::selectTrack(TrackKind kind, int32_t id)
{
    if (const char *name = trackProperty(kind)) {
        const auto value = static_cast<int64_t>(id);
        requestWrite(name, MPV_FORMAT_INT64, &value);
    }
}

int32_t MpvPlayer::addTrack(TrackKind kind, const QString &file)
{
    const char *command = trackAddCommand(kind);
    if (file.isEmpty() || !command) {
        return mpvcode::InvalidParameter;
    }
    m_lastError = requestCommand({QString::fromLatin1(command), file},
                                 [this, kind, file](int32_t error, const void *) {
                                     if (error < 0) {
                                         m_lastError = error;
                                     }
                                     emit trackAdded(kind, file, error);
                                 });
    return m_lastError;
}

int64_t MpvPlayer::videoWidth()
{
    return m_initialized ? m_engine->reported.videoWidth : 0;
}

int64_t MpvPlayer::videoHeight()
{
    return m_initialized ? m_engine->reported.videoHeight : 0;
}

int64_t MpvPlayer::frameCount()
{
    return m_initialized ? m_engine->reported.frameCount : 0;
}

double MpvPlayer::fps()
{
    return m_initialized ? m_engine->reported.fps : 0.0;
}
