// The player's vocabulary towards the engine: commands, options, properties
// and the playback operations built on them.
#include "libmpv_binding.h"
#include "mpvproperties.h"
#include "playbackmath.h"

#include <QByteArray>
#include <mpvplayer/mpvplayer.h>

namespace {

QByteArray wordText(const MPVCommandWord &word)
{
    if (const auto *number = std::get_if<int32_t>(&word)) {
        return QByteArray::number(*number);
    }
    if (const auto *character = std::get_if<QChar>(&word)) {
        return QString(*character).toUtf8();
    }
    return std::get<QString>(word).toUtf8();
}

} // namespace

int32_t TMPVPlayer::SendCommand(const MPVCommand &words, int32_t AsyncId)
{
    if (words.empty()) {
        return mpvcode::InvalidParameter;
    }
    if (!m_initialized || !libmpv.mpv_command || !m_handle) {
        m_lastError = mpvcode::Uninitialized;
        return m_lastError;
    }
    // The texts must outlive the engine call; an empty word stays an empty
    // string, never the terminating null.
    std::vector<QByteArray> texts;
    texts.reserve(words.size());
    std::vector<const char *> args;
    args.reserve(words.size() + 1);
    for (const MPVCommandWord &word : words) {
        texts.push_back(wordText(word));
        args.push_back(texts.back().constData());
    }
    args.push_back(nullptr);
    if (AsyncId > 0) {
        m_lastError =
            libmpv.mpv_command_async(m_handle, static_cast<uint64_t>(AsyncId), args.data());
    } else {
        m_lastError = libmpv.mpv_command(m_handle, args.data());
    }
    return m_lastError;
}

void TMPVPlayer::ApplyOption(const QString &option)
{
    if (!libmpv.mpv_set_option_string || !m_handle || option.isEmpty()) {
        return;
    }
    const qsizetype equals = option.indexOf(QLatin1Char('='));
    const QByteArray name = (equals < 0 ? option : option.left(equals)).toUtf8();
    const QByteArray value = equals < 0 ? QByteArray("") : option.mid(equals + 1).toUtf8();
    m_lastError = libmpv.mpv_set_option_string(m_handle, name.constData(), value.constData());
}

template <typename T>
T TMPVPlayer::ReadProperty(const char *name, mpv_format format, int32_t AsyncId, T asyncAnswer)
{
    if (!m_initialized) {
        return T{};
    }
    if (AsyncId > 0) {
        m_lastError =
            libmpv.mpv_get_property_async(m_handle, static_cast<uint64_t>(AsyncId), name, format);
        return asyncAnswer;
    }
    T value{};
    m_lastError = libmpv.mpv_get_property(m_handle, name, format, &value);
    return m_lastError == 0 ? value : T{};
}

template <typename T>
void TMPVPlayer::WriteProperty(const char *name, mpv_format format, T value, int32_t AsyncId)
{
    if (!m_initialized) {
        return;
    }
    // The engine copies the value before either call returns.
    if (AsyncId > 0) {
        m_lastError = libmpv.mpv_set_property_async(m_handle, static_cast<uint64_t>(AsyncId), name,
                                                    format, &value);
    } else {
        m_lastError = libmpv.mpv_set_property(m_handle, name, format, &value);
    }
}

bool TMPVPlayer::GetPropertyFlag(const char *name, int32_t AsyncId)
{
    // A flag is an int on the engine's side, never a bool.
    return ReadProperty<int>(name, MPV_FORMAT_FLAG, AsyncId, 1) != 0;
}

void TMPVPlayer::SetPropertyFlag(const char *name, bool value, int32_t AsyncId)
{
    WriteProperty<int>(name, MPV_FORMAT_FLAG, value ? 1 : 0, AsyncId);
}

double TMPVPlayer::GetPropertyDouble(const char *name, int32_t AsyncId)
{
    return ReadProperty<double>(name, MPV_FORMAT_DOUBLE, AsyncId, 0.0);
}

void TMPVPlayer::SetPropertyDouble(const char *name, double value, int32_t AsyncId)
{
    WriteProperty<double>(name, MPV_FORMAT_DOUBLE, value, AsyncId);
}

int64_t TMPVPlayer::GetPropertyInt64(const char *name, int32_t AsyncId)
{
    return ReadProperty<int64_t>(name, MPV_FORMAT_INT64, AsyncId, 0);
}

void TMPVPlayer::SetPropertyInt64(const char *name, int64_t value, int32_t AsyncId)
{
    WriteProperty<int64_t>(name, MPV_FORMAT_INT64, value, AsyncId);
}

QString TMPVPlayer::GetPropertyString(const char *name)
{
    if (!m_initialized) {
        return QString();
    }
    char *text = nullptr;
    if (libmpv.mpv_get_property(m_handle, name, MPV_FORMAT_STRING, &text) != 0 || !text) {
        return QString();
    }
    QString result = QString::fromUtf8(text);
    libmpv.mpv_free(text);
    return result;
}

void TMPVPlayer::SetPaused(bool pause)
{
    SetPropertyFlag(mpvprop::Pause, pause);
    if (pause) {
        emit OnPause(this);
    } else {
        emit OnPlay(this);
    }
}

void TMPVPlayer::Play(const QString &file, int32_t startMs)
{
    StartEngine();
    if (!m_initialized) {
        return;
    }
    m_startPosition = startMs;
    m_fileName = file;
    SendCommand({QString::fromLatin1(mpvcmd::LoadFile), m_fileName});
}

void TMPVPlayer::Pause()
{
    SetABLoop(0, 0, -1);
    if (IsPlaying()) {
        SetPaused(true);
    } else {
        Resume(true);
    }
}

void TMPVPlayer::Resume(bool force)
{
    if (!force && !IsPaused()) {
        return;
    }
    // At the end the engine holds the last frame, whose time seldom equals
    // the duration (the audio or the container's rounding runs a little
    // longer or shorter), so only the engine's own flag says "at the end".
    if (GetPropertyFlag(mpvprop::EofReached)) {
        SetPositionMs(0);
    }
    SetPaused(false);
}

void TMPVPlayer::Stop()
{
    SetABLoop(0, 0, -1);
    if (!IsPaused()) {
        SetPaused(true);
    }
    SetPositionMs(0);
    emit OnStop(this);
}

bool TMPVPlayer::IsPaused()
{
    return GetPropertyFlag(mpvprop::Pause);
}

bool TMPVPlayer::IsPlaying()
{
    return !IsPaused();
}

int32_t TMPVPlayer::GetDurationMs()
{
    return playbackmath::SecondsToMs(GetPropertyDouble(mpvprop::Duration));
}

int32_t TMPVPlayer::GetPositionMs()
{
    return playbackmath::SecondsToMs(GetPropertyDouble(mpvprop::TimePos));
}

void TMPVPlayer::SetPositionMs(int32_t ms)
{
    SetPropertyDouble(mpvprop::TimePos, playbackmath::MsToSeconds(ms));
}

void TMPVPlayer::Seek(int32_t ms, bool absolute)
{
    if (absolute) {
        SetPositionMs(ms);
    } else {
        // The sum wraps like the 32-bit arithmetic it stands for.
        SetPositionMs(static_cast<int32_t>(static_cast<uint32_t>(GetPositionMs()) +
                                           static_cast<uint32_t>(ms)));
    }
}

void TMPVPlayer::SetABLoop(int32_t startMs, int32_t endMs, int32_t count)
{
    if (startMs == 0 && endMs == 0) {
        ApplyOption(QStringLiteral("ab-loop-a=no"));
        ApplyOption(QStringLiteral("ab-loop-b=no"));
        return;
    }
    Seek(startMs, true);
    ApplyOption(QStringLiteral("ab-loop-a=") + playbackmath::FormatLoopTime(startMs));
    ApplyOption(QStringLiteral("ab-loop-b=") + playbackmath::FormatLoopTime(endMs));
    // The engine reads a count of 0 as "no loop": for ever is "inf".
    ApplyOption(QStringLiteral("ab-loop-count=") +
                (count > 0 ? QString::number(count) : QStringLiteral("inf")));
    if (IsPaused()) {
        Resume(false);
    }
}

void TMPVPlayer::SetSpeed(uint16_t percent)
{
    SetPropertyDouble(mpvprop::Speed, playbackmath::PercentToFactor(percent));
}

uint8_t TMPVPlayer::GetVolume()
{
    return static_cast<uint8_t>(GetPropertyInt64(mpvprop::Volume) & 0xFF);
}

void TMPVPlayer::SetVolume(uint8_t volume)
{
    SetPropertyInt64(mpvprop::Volume, static_cast<int64_t>(volume));
}

void TMPVPlayer::SelectTrack(int32_t kind, int32_t id)
{
    static const char *const names[] = {mpvprop::VideoId, mpvprop::AudioId, mpvprop::SubtitleId};
    if (kind < 0 || kind > 2) {
        return;
    }
    SetPropertyInt64(names[kind], id);
}

void TMPVPlayer::AddTrack(int32_t kind, const QString &file)
{
    static const char *const commands[] = {mpvcmd::VideoAdd, mpvcmd::AudioAdd, mpvcmd::SubAdd};
    if (file.isEmpty() || kind < 0 || kind > 2) {
        return;
    }
    SendCommand({QString::fromLatin1(commands[kind]), file});
}

int64_t TMPVPlayer::GetVideoWidth()
{
    return GetPropertyInt64(mpvprop::Width);
}

int64_t TMPVPlayer::GetVideoHeight()
{
    return GetPropertyInt64(mpvprop::Height);
}

int64_t TMPVPlayer::GetFrameCount()
{
    return GetPropertyInt64(mpvprop::EstimatedFrameCount);
}

double TMPVPlayer::GetFps()
{
    return GetPropertyDouble(mpvprop::ContainerFps);
}
