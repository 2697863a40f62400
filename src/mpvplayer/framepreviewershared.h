#pragma once

#include "previewengine.h"

#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mpvplayer/framepreviewer.h>
#include <mutex>
#include <optional>
#include <thread>

// About 1,100 pictures of 160 x 90, or 200 of a file in 4:3 at 320 wide.
inline constexpr qsizetype PreviewCacheBytes = 16 * 1024 * 1024;

struct PictureKey {
    QString file;
    qint64 timeMs = 0;
    int width = 0;
    bool operator==(const PictureKey &) const = default;
};

inline size_t qHash(const PictureKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.file, key.timeMs, key.width);
}

// What the previewer and its worker share. The previewer owns it and ends
// the worker before it goes.
// The time of a job that only opens its file.
inline constexpr qint64 OpenOnly = -1;

struct FramePreviewerShared {
    struct Job {
        quint64 fileSerial = 0;
        QByteArray engineName;
        qint64 timeMs = 0;
        int width = 0;
        std::chrono::milliseconds exactBudget{0};
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::atomic<bool> stopping{false};
    // Guarded by mutex: the newest request not yet taken, and the hidden
    // engine's handle while it exists, so that a stop can end its waits.
    std::optional<Job> pending;
    mpv_handle *handle = nullptr;
    std::thread worker;
    // Tests only: called on the worker with each job it takes (its time, or
    // OpenOnly), before it works on it; set before the first file.
    std::function<void(qint64 timeMs)> jobTaken;

    // The previewer's thread only.
    QCache<PictureKey, QImage> cache{PreviewCacheBytes};
    QByteArray engineName;
    std::chrono::milliseconds exactBudget = FramePreviewer::DefaultExactBudget;
};
