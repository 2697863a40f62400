#include "framepreviewershared.h"
#include "libmpv_binding.h"
#include "previewengine.h"

#include <clocale>
#include <mpvplayer/framepreviewer.h>
#include <mpvplayer/localname.h>
#include <mpvplayer/mediaaddress.h>

namespace {

// The local file's name as the engine opens it; nothing for an address, a
// refused name or a file that does not exist.
std::optional<QByteArray> localEngineName(const QString &name)
{
    std::optional<QByteArray> engineName = mediaaddress::engineName(name);
    if (!engineName || !localname::exists(localname::fromBytes(*engineName))) {
        return std::nullopt;
    }
    return engineName;
}

// The worker: takes the newest request, opens its file when it is another
// one, makes the picture and posts it to the previewer. Results travel as
// calls with the previewer as context, which Qt drops once it is gone.
void runWorker(FramePreviewerShared *shared,
               const std::function<void(quint64, qint64, QImage)> &deliver,
               const std::function<void(quint64)> &refuse)
{
    std::optional<PreviewEngine> engine;
    engine.emplace(shared->stopping, [shared](mpv_handle *handle) {
        const std::lock_guard lock(shared->mutex);
        shared->handle = handle;
    });
    quint64 openSerial = 0;
    bool openReady = false;
    for (;;) {
        FramePreviewerShared::Job job;
        {
            std::unique_lock lock(shared->mutex);
            shared->wake.wait(lock, [shared] { return shared->stopping || shared->pending; });
            if (shared->stopping) {
                break;
            }
            job = std::move(*shared->pending);
            shared->pending.reset();
        }
        if (shared->jobTaken) {
            shared->jobTaken(job.timeMs);
        }
        if (job.fileSerial != openSerial) {
            openSerial = job.fileSerial;
            openReady = engine->open(job.engineName) == PreviewEngine::Opened::Ready;
            if (!openReady && !shared->stopping) {
                refuse(openSerial);
            }
        }
        if (!openReady || job.timeMs == OpenOnly) {
            continue;
        }
        std::optional<QImage> picture = engine->picture(job.timeMs, job.width, job.exactBudget);
        if (picture) {
            deliver(job.fileSerial, job.timeMs, std::move(*picture));
        } else if (!shared->stopping) {
            // A file whose frames cannot be taken (damaged on, say) is not
            // asked again.
            openReady = false;
            refuse(openSerial);
        }
    }
    engine.reset(); // on this thread: the engine ends where it was made
}

} // namespace

FramePreviewer::FramePreviewer(QObject *parent)
    : QObject(parent), m_shared(std::make_shared<FramePreviewerShared>())
{}

FramePreviewer::~FramePreviewer()
{
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->stopping = true;
        PreviewEngine::wakeUp(m_shared->handle);
    }
    m_shared->wake.notify_all();
    if (m_shared->worker.joinable()) {
        m_shared->worker.join();
    }
    if (m_holdsLibrary) {
        releaseLibMpv();
    }
}

void FramePreviewer::setPictureWidth(int width)
{
    m_pictureWidth = std::max(1, width);
}

void FramePreviewer::setExactBudget(std::chrono::milliseconds budget)
{
    m_shared->exactBudget = budget;
}

void FramePreviewer::setFile(const QString &name)
{
    if (name == m_file) {
        return;
    }
    m_file = name;
    ++m_fileSerial;
    m_unavailable = false;
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->pending.reset();
    }
    if (m_file.isEmpty()) {
        return;
    }
    const std::optional<QByteArray> engineName = localEngineName(m_file);
    if (!engineName || !startWorker()) {
        markUnavailable();
        return;
    }
    m_shared->engineName = *engineName;
    // The hidden engine opens the file now, so that the first picture asked
    // for costs a seek, not the engine's start as well.
    post(OpenOnly);
}

void FramePreviewer::request(int64_t timeMs)
{
    if (!isAvailable()) {
        return;
    }
    if (const QImage *cached = m_shared->cache.object({m_file, timeMs, m_pictureWidth})) {
        emit previewReady(timeMs, *cached);
        return;
    }
    post(timeMs);
}

void FramePreviewer::post(qint64 timeMs)
{
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->pending = FramePreviewerShared::Job{m_fileSerial, m_shared->engineName, timeMs,
                                                      m_pictureWidth, m_shared->exactBudget};
    }
    m_shared->wake.notify_one();
}

bool FramePreviewer::startWorker()
{
    if (m_shared->worker.joinable()) {
        return true;
    }
    // Not before the first file: a previewer without one loads nothing and
    // starts nothing.
    if (acquireLibMpv(configuredLibMpvPath()) != mpvcode::Success) {
        return false;
    }
    m_holdsLibrary = true;
    // The engine refuses to start under any numeric locale but "C"; it is
    // set here, on the main thread, as the player sets it, so that the worker
    // never touches the process-wide locale.
    std::setlocale(LC_NUMERIC, "C");
    const auto deliver = [this](quint64 serial, qint64 timeMs, QImage picture) {
        QMetaObject::invokeMethod(
            this, [this, serial, timeMs, picture] { takePicture(serial, timeMs, picture); },
            Qt::QueuedConnection);
    };
    const auto refuse = [this](quint64 serial) {
        QMetaObject::invokeMethod(
            this, [this, serial] { takeUnavailable(serial); }, Qt::QueuedConnection);
    };
    m_shared->worker = std::thread(runWorker, m_shared.get(), deliver, refuse);
    return true;
}

void FramePreviewer::takePicture(quint64 fileSerial, qint64 timeMs, const QImage &picture)
{
    if (fileSerial != m_fileSerial) {
        return;
    }
    m_shared->cache.insert({m_file, timeMs, picture.width()}, new QImage(picture),
                           std::max<qsizetype>(1, picture.sizeInBytes()));
    emit previewReady(timeMs, picture);
}

void FramePreviewer::takeUnavailable(quint64 fileSerial)
{
    if (fileSerial == m_fileSerial && !m_unavailable) {
        markUnavailable();
    }
}

void FramePreviewer::markUnavailable()
{
    m_unavailable = true;
    emit previewsUnavailable();
}
