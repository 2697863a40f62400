// The player's own requests to the engine. They all go out asynchronously:
// a synchronous call waits for the engine's core, which may be busy for a
// long while with a file that will not open, a video output starting or a
// stream that stalls, and the window would stand still meanwhile. The
// answers come back as events, in order, on the main thread.
#include "commandwords.h"
#include "enginesession.h"
#include "libmpv_binding.h"
#include "mpvproperties.h"

#include <QByteArray>
#include <mpvplayer/mpvplayer.h>

int32_t MpvPlayer::requestCommand(const MpvCommand &words, ReplyHandler done)
{
    if (words.empty()) {
        return mpvcode::InvalidParameter;
    }
    if (!m_initialized || !m_engine->handle) {
        return mpvcode::Uninitialized;
    }
    CommandArguments args(words);
    const uint64_t id = m_engine->nextRequest++;
    const int32_t sent = libmpv.mpv_command_async(m_engine->handle, id, args.data());
    if (sent >= 0) {
        m_engine->pendingReplies.emplace(id, [done = std::move(done)](const mpv_event &reply) {
            if (done) {
                done(reply.error, nullptr);
            }
        });
    }
    return sent;
}

int32_t MpvPlayer::requestRead(const char *name, int32_t format, ReplyHandler done)
{
    if (!m_initialized || !m_engine->handle) {
        return mpvcode::Uninitialized;
    }
    const uint64_t id = m_engine->nextRequest++;
    const int32_t sent =
        libmpv.mpv_get_property_async(m_engine->handle, id, name, static_cast<mpv_format>(format));
    if (sent >= 0) {
        m_engine->pendingReplies.emplace(id, [done = std::move(done)](const mpv_event &reply) {
            const auto *property = static_cast<const mpv_event_property *>(reply.data);
            done(reply.error, reply.error >= 0 ? property : nullptr);
        });
    }
    return sent;
}

int32_t MpvPlayer::requestWrite(const char *name, int32_t format, const void *value,
                                ReplyHandler done)
{
    if (!m_initialized || !m_engine->handle) {
        return mpvcode::Uninitialized;
    }
    const uint64_t id = m_engine->nextRequest++;
    // The engine copies the value before the call returns.
    const int32_t sent = libmpv.mpv_set_property_async(
        m_engine->handle, id, name, static_cast<mpv_format>(format), const_cast<void *>(value));
    if (sent < 0) {
        return sent;
    }
    const std::string key(name);
    ++m_engine->writesInFlight[key];
    m_engine->pendingReplies.emplace(
        id, [this, key, done = std::move(done)](const mpv_event &reply) {
            if (auto written = m_engine->writesInFlight.find(key);
                written != m_engine->writesInFlight.end() && --written->second <= 0) {
                m_engine->writesInFlight.erase(written);
            }
            if (reply.error < 0) {
                m_lastError = reply.error;
            }
            if (done) {
                done(reply.error, nullptr);
            }
        });
    return sent;
}

int32_t MpvPlayer::requestOption(const QString &option, ReplyHandler done)
{
    const qsizetype equals = option.indexOf(QLatin1Char('='));
    const QByteArray name = option.left(equals).toUtf8();
    const QByteArray value = option.mid(equals + 1).toUtf8();
    const char *text = value.constData();
    return requestWrite(name.constData(), MPV_FORMAT_STRING, &text, std::move(done));
}

bool MpvPlayer::answerOwnRequest(uint64_t id, int32_t error, const void *property)
{
    if (id < EngineSession::FirstOwnRequest) {
        return false;
    }
    const auto pending = m_engine->pendingReplies.find(id);
    if (pending == m_engine->pendingReplies.end()) {
        return true; // asked of an engine that has stopped since
    }
    // Taken out first: the handler may stop the engine, which drops the rest.
    const auto handler = std::move(pending->second);
    m_engine->pendingReplies.erase(pending);
    mpv_event reply{};
    reply.error = error;
    reply.reply_userdata = id;
    reply.data = const_cast<void *>(property);
    handler(reply);
    return true;
}

void MpvPlayer::refreshThen(std::vector<std::pair<const char *, int32_t>> properties,
                            std::function<void()> then)
{
    // The engine reports a changed property only once its queue of events is
    // empty, so after the event that says the file is open or the picture
    // has changed, its reports of the length, the size and the tracks may
    // still be on their way: read them, and go on once the last has come.
    const uint64_t serial = m_engine->loadSerial;
    auto remaining = std::make_shared<size_t>(properties.size());
    auto finish = std::make_shared<std::function<void()>>(std::move(then));
    for (const auto &[name, format] : properties) {
        const int32_t sent = requestRead(
            name, format,
            [this, serial, remaining, finish, name = name](int32_t, const void *property) {
                const auto *read = static_cast<const mpv_event_property *>(property);
                if (read) {
                    noteReportedValue(name, read->format, read->data);
                } else {
                    noteReportedValue(name, MPV_FORMAT_NONE, nullptr);
                }
                if (--*remaining == 0 && serial == m_engine->loadSerial && *finish) {
                    (*finish)();
                }
            });
        if (sent < 0 && --*remaining == 0 && *finish) {
            (*finish)();
        }
    }
}
