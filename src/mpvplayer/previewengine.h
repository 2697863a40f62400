#pragma once

#include <QByteArray>
#include <QImage>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mpv/client.h>
#include <optional>

// The hidden engine behind FramePreviewer: one engine instance that opens
// one file at a time, paused, and hands out the picture at a time of it. It
// has no video output (vo=null), no sound and no input, reads no
// configuration and runs no scripts.
//
// Every call but wakeUp blocks on the engine and belongs on the previewer's
// worker thread; the object is made, used and destroyed there.
class PreviewEngine {
public:
    enum class Opened { Ready, NoVideo, Failed };

    // Publishes the engine handle (or null when it goes) for wakeUp callers
    // on other threads; called with the handle before first use and with
    // null before the handle is destroyed.
    using HandleSink = std::function<void(mpv_handle *)>;

    PreviewEngine(const std::atomic<bool> &stopping, HandleSink sink);
    ~PreviewEngine();
    PreviewEngine(const PreviewEngine &) = delete;
    PreviewEngine &operator=(const PreviewEngine &) = delete;

    // Opens the file (the engine's name for it, see mediaaddress), creating
    // the engine on first use, and waits until its first frame is decoded.
    Opened open(const QByteArray &engineName);

    // The picture at timeMs of the open file, width pixels wide; nothing when
    // the engine fails or the previewer is stopping.
    std::optional<QImage> picture(int64_t timeMs, int width, std::chrono::milliseconds exactBudget);

    // Any thread: ends the engine's current wait (see FramePreviewer's stop).
    static void wakeUp(mpv_handle *handle);

private:
    struct HandleDeleter {
        void operator()(mpv_handle *handle) const;
    };
    using Handle = std::unique_ptr<mpv_handle, HandleDeleter>;

    bool createEngine();
    bool seek(double seconds, const char *flags);
    // Waits for an event of kind wanted; false on timeout, on the end of the
    // file and when the previewer stops.
    bool waitFor(mpv_event_id wanted, std::chrono::steady_clock::time_point deadline);
    std::optional<QImage> screenshot(int width);
    double property(const char *name, double fallback);

    const std::atomic<bool> &m_stopping;
    HandleSink m_sink;
    Handle m_handle;
    // The open file decodes too slowly to reach exact frames in the budget.
    bool m_keyframesOnly = false;
    double m_frameDuration = 0.04;
};
