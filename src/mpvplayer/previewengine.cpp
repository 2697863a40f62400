#include "previewengine.h"

#include "libmpv_binding.h"
#include "mpvproperties.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <utility>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// A local file opens, and a keyframe decodes, well within these; they only
// keep a stuck engine from holding the worker for good.
constexpr std::chrono::seconds OpenTimeout{15};
constexpr std::chrono::seconds SeekTimeout{5};

// Hidden and silent: no window (vo=null still keeps the last frame for
// screenshot-raw), no sound output and no audio decoding, no subtitles, no
// input, nothing read from the user's configuration, no scripts. The file is
// opened paused and stays open at its end, so a seek always leaves a frame.
// One decoder thread without hardware decoding, and no deblocking (its
// blur is lost at the picture's size anyway): the picture is small and the
// playing video needs the processor more.
const std::pair<const char *, const char *> EngineOptions[] = {
    {"config", "no"},
    {"terminal", "no"},
    {"vo", "null"},
    {"ao", "null"},
    {"aid", "no"},
    {"sid", "no"},
    {"audio-display", "no"},
    {"sub-auto", "no"},
    {"input-default-bindings", "no"},
    {"input-vo-keyboard", "no"},
    {"load-scripts", "no"},
    {"osc", "no"},
    {"ytdl", "no"},
    {"load-stats-overlay", "no"},
    {"load-osd-console", "no"},
    {"load-auto-profiles", "no"},
    {"resume-playback", "no"},
    {"load-unsafe-playlists", "no"},
    {"idle", "yes"},
    {"pause", "yes"},
    {"keep-open", "always"},
    {"cache", "no"},
    {"hwdec", "no"},
    {"vd-lavc-dr", "no"},
    {"vd-lavc-threads", "1"},
    {"vd-lavc-skiploopfilter", "all"},
    {"hr-seek-framedrop", "yes"},
};

// The hidden engine's threads run at a lower priority than the player's:
// on a busy machine the playing video keeps its frames and the preview waits.
// Linux keeps the nice value per thread and hands it to the threads a thread
// starts, and the engine starts all of its own from the thread that creates
// and initialises it, this one.
void lowerThreadPriority()
{
#ifdef Q_OS_LINUX
    constexpr int PreviewNice = 10;
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), PreviewNice);
#endif
}

const mpv_node *findKey(const mpv_node &map, const char *key)
{
    if (map.format != MPV_FORMAT_NODE_MAP || !map.u.list) {
        return nullptr;
    }
    for (int i = 0; i < map.u.list->num; ++i) {
        if (std::strcmp(map.u.list->keys[i], key) == 0) {
            return &map.u.list->values[i];
        }
    }
    return nullptr;
}

int64_t intOf(const mpv_node *node)
{
    return node && node->format == MPV_FORMAT_INT64 ? node->u.int64 : 0;
}

// The engine's pixel formats of screenshot-raw that QImage reads as they are.
// The engine of Debian 12 gives "bgr0" only; later ones may be asked for
// others, and a format not listed here gives no picture rather than a wrong one.
std::optional<QImage::Format> imageFormat(const char *name)
{
    if (!name) {
        return std::nullopt;
    }
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    if (std::strcmp(name, "bgr0") == 0) {
        return QImage::Format_RGB32;
    }
    if (std::strcmp(name, "bgra") == 0) {
        return QImage::Format_ARGB32;
    }
#endif
    if (std::strcmp(name, "rgba") == 0) {
        return QImage::Format_RGBA8888;
    }
    if (std::strcmp(name, "rgb0") == 0) {
        return QImage::Format_RGBX8888;
    }
    return std::nullopt;
}

} // namespace

void PreviewEngine::HandleDeleter::operator()(mpv_handle *handle) const
{
    if (handle && libmpv.mpv_terminate_destroy) {
        libmpv.mpv_terminate_destroy(handle);
    }
}

PreviewEngine::PreviewEngine(const std::atomic<bool> &stopping, HandleSink sink)
    : m_stopping(stopping), m_sink(std::move(sink))
{}

PreviewEngine::~PreviewEngine()
{
    // No other thread may wake a handle that is being destroyed.
    if (m_handle) {
        m_sink(nullptr);
    }
}

void PreviewEngine::wakeUp(mpv_handle *handle)
{
    if (handle && libmpv.mpv_wakeup) {
        libmpv.mpv_wakeup(handle);
    }
}

bool PreviewEngine::createEngine()
{
    if (!isLibMpvLoaded()) {
        return false;
    }
    lowerThreadPriority();
    // The previewer has switched the process to the "C" numbers the engine
    // insists on, on the main thread; setting the process-wide locale again
    // from this one would race with the main thread's use of it, so only a
    // process switched back since then gets it set here.
    const char *numeric = std::setlocale(LC_NUMERIC, nullptr);
    m_handle.reset(numeric && std::strcmp(numeric, "C") == 0 ? libmpv.mpv_create()
                                                             : createEngineHandle());
    if (!m_handle) {
        return false;
    }
    // An option this engine does not know is left out; the others still apply.
    for (const auto &[name, value] : EngineOptions) {
        (void)libmpv.mpv_set_option_string(m_handle.get(), name, value);
    }
    if (libmpv.mpv_initialize(m_handle.get()) < 0) {
        m_handle.reset();
        return false;
    }
    m_sink(m_handle.get());
    return true;
}

PreviewEngine::Opened PreviewEngine::open(const QByteArray &engineName)
{
    if (!m_handle && !createEngine()) {
        return Opened::Failed;
    }
    m_keyframesOnly = false;
    while (libmpv.mpv_wait_event(m_handle.get(), 0)->event_id != MPV_EVENT_NONE) {
    }
    const char *load[] = {mpvcmd::LoadFile, engineName.constData(), "replace", nullptr};
    if (libmpv.mpv_command(m_handle.get(), load) < 0) {
        return Opened::Failed;
    }
    // The file shown before ends first (its END_FILE comes before this one's
    // START_FILE); an end after the start is this file failing.
    const auto deadline = Clock::now() + OpenTimeout;
    bool started = false;
    for (;;) {
        const auto left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (left <= 0 || m_stopping) {
            return Opened::Failed;
        }
        const mpv_event *event = libmpv.mpv_wait_event(m_handle.get(), left);
        if (event->event_id == MPV_EVENT_START_FILE) {
            started = true;
        } else if (event->event_id == MPV_EVENT_END_FILE && started) {
            return Opened::Failed;
        } else if (event->event_id == MPV_EVENT_FILE_LOADED) {
            break;
        } else if (event->event_id == MPV_EVENT_SHUTDOWN) {
            return Opened::Failed;
        }
    }
    int64_t videoId = 0;
    if (libmpv.mpv_get_property(m_handle.get(), mpvprop::VideoId, MPV_FORMAT_INT64, &videoId) < 0 ||
        videoId <= 0) {
        return Opened::NoVideo;
    }
    // The paused engine still decodes and shows the first frame; a video that
    // cannot decode any ends the file instead.
    if (!waitFor(MPV_EVENT_PLAYBACK_RESTART, Clock::now() + SeekTimeout)) {
        return Opened::Failed;
    }
    const double fps = property(mpvprop::ContainerFps, 0);
    m_frameDuration = fps > 0 ? 1.0 / fps : 0.04;
    return Opened::Ready;
}

std::optional<QImage> PreviewEngine::picture(int64_t timeMs, int width,
                                             std::chrono::milliseconds exactBudget)
{
    if (!m_handle) {
        return std::nullopt;
    }
    // The budget holds from here, the keyframe's seek included: a picture
    // that falls back to its keyframe costs the budget and one more keyframe.
    const Clock::time_point exactDeadline = Clock::now() + exactBudget;
    while (libmpv.mpv_wait_event(m_handle.get(), 0)->event_id != MPV_EVENT_NONE) {
    }
    // A seek at or past the end would leave no frame to show: the last one
    // is the picture there.
    const double duration = property(mpvprop::Duration, 0);
    double target = std::max(0.0, static_cast<double>(timeMs) / 1000.0);
    if (duration > 0) {
        target = std::min(target, std::max(0.0, duration - m_frameDuration));
    }
    // A keyframe decodes alone, so its picture comes quickly whatever the file.
    if (!seek(target, "absolute+keyframes") ||
        !waitFor(MPV_EVENT_PLAYBACK_RESTART, Clock::now() + SeekTimeout)) {
        return std::nullopt;
    }
    const double landed = property(mpvprop::TimePos, target);
    const bool atFrame = landed <= target + 0.001 && target - landed < m_frameDuration;
    if (!m_keyframesOnly && !atFrame && Clock::now() >= exactDeadline) {
        // The keyframe alone took the budget: decoding on would take longer.
        m_keyframesOnly = true;
    }
    if (!m_keyframesOnly && !atFrame) {
        if (!seek(target, "absolute+exact")) {
            return std::nullopt;
        }
        if (!waitFor(MPV_EVENT_PLAYBACK_RESTART, exactDeadline)) {
            if (m_stopping) {
                return std::nullopt;
            }
            // Decoding on from keyframes is too slow here: the new seek ends
            // the one still decoding, and this file keeps to keyframes.
            m_keyframesOnly = true;
            if (!seek(landed, "absolute+keyframes") ||
                !waitFor(MPV_EVENT_PLAYBACK_RESTART, Clock::now() + SeekTimeout)) {
                return std::nullopt;
            }
        }
    }
    return screenshot(width);
}

bool PreviewEngine::seek(double seconds, const char *flags)
{
    // QByteArray::number ignores the locale: the engine reads "12.5", never "12,5".
    const QByteArray at = QByteArray::number(seconds, 'f', 3);
    const char *command[] = {"seek", at.constData(), flags, nullptr};
    return libmpv.mpv_command(m_handle.get(), command) >= 0;
}

bool PreviewEngine::waitFor(mpv_event_id wanted, Clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (left <= 0 || m_stopping) {
            return false;
        }
        const mpv_event_id seen = libmpv.mpv_wait_event(m_handle.get(), left)->event_id;
        if (seen == wanted) {
            return !m_stopping;
        }
        if (seen == MPV_EVENT_END_FILE || seen == MPV_EVENT_SHUTDOWN) {
            return false;
        }
    }
}

double PreviewEngine::property(const char *name, double fallback)
{
    double value = fallback;
    if (libmpv.mpv_get_property(m_handle.get(), name, MPV_FORMAT_DOUBLE, &value) < 0) {
        return fallback;
    }
    return value;
}

std::optional<QImage> PreviewEngine::screenshot(int width)
{
    // The frame as decoded, without subtitles; the engine waits for the
    // frame its last seek queued before it answers.
    const char *command[] = {"screenshot-raw", "video", nullptr};
    mpv_node result{};
    if (libmpv.mpv_command_ret(m_handle.get(), command, &result) < 0) {
        return std::nullopt;
    }
    struct NodeGuard {
        mpv_node &node;
        ~NodeGuard() { libmpv.mpv_free_node_contents(&node); }
    } guard{result};

    const int64_t w = intOf(findKey(result, "w"));
    const int64_t h = intOf(findKey(result, "h"));
    const int64_t stride = intOf(findKey(result, "stride"));
    const mpv_node *format = findKey(result, "format");
    const mpv_node *data = findKey(result, "data");
    const auto imageFormatFound =
        imageFormat(format && format->format == MPV_FORMAT_STRING ? format->u.string : nullptr);
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || stride < w * 4 || !imageFormatFound ||
        !data || data->format != MPV_FORMAT_BYTE_ARRAY || !data->u.ba ||
        static_cast<int64_t>(data->u.ba->size) < stride * h) {
        return std::nullopt;
    }
    // Borrows the engine's bytes. scaled() and convertToFormat() hand back
    // the same image when there is nothing to do, so copy() makes sure the
    // picture owns its pixels before the guard frees the engine's.
    const QImage frame(static_cast<const uchar *>(data->u.ba->data), static_cast<int>(w),
                       static_cast<int>(h), static_cast<qsizetype>(stride), *imageFormatFound);
    const int height = std::max(1, static_cast<int>(std::lround(double(width) * h / w)));
    return frame.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32)
        .copy();
}
