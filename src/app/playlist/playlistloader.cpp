#include "playlistloader.h"

#include "playlistformats.h"

#include <mutex>
#include <thread>

// What the loader and its worker share. The worker holds it until it ends,
// the loader until the result is taken or it is destroyed; whichever goes last
// frees it.
struct PlaylistLoader::Job {
    QString path;
    std::mutex mutex;
    // Guarded by mutex; null once the loader is gone, so the worker cannot
    // post to an object that no longer exists.
    PlaylistLoader *owner = nullptr;
    // Written by the worker before it posts, read by the loader after.
    Result result;
};

namespace {

PlaylistLoader::Result readPlaylist(const QString &path)
{
    playlistfile::ReadResult read = playlistformats::readFile(path);
    PlaylistLoader::Result result;
    result.status = read.status;
    result.path = path;
    result.errorText = std::move(read.errorText);
    result.entriesWithNul = read.entriesWithNul;
    result.tooLongEntries = read.tooLongEntries;
    result.skippedLines = read.skippedLines;
    if (read.status == playlistfile::ReadResult::Status::Ok) {
        result.playlist = Playlist::fromEntries(std::move(read.entries), std::move(read.titles));
    }
    return result;
}

} // namespace

PlaylistLoader::PlaylistLoader(QObject *parent) : QObject(parent) {}

PlaylistLoader::~PlaylistLoader()
{
    if (m_job) {
        // Waits at most for a worker that is posting its result this moment,
        // never for one still reading.
        const std::lock_guard lock(m_job->mutex);
        m_job->owner = nullptr;
    }
}

bool PlaylistLoader::load(const QString &path)
{
    if (m_job) {
        return false;
    }
    m_result = Result();
    auto job = std::make_shared<Job>();
    job->path = path;
    job->owner = this;
    m_job = job;
    std::thread([job] {
        Result result = readPlaylist(job->path);
        const std::lock_guard lock(job->mutex);
        if (PlaylistLoader *owner = job->owner) {
            job->result = std::move(result);
            // Queued to the loader's thread, and dropped by Qt should the
            // loader be destroyed before it is delivered.
            QMetaObject::invokeMethod(
                owner, [owner, job] { owner->jobEnded(job); }, Qt::QueuedConnection);
        }
    }).detach();
    return true;
}

QString PlaylistLoader::loadingPath() const
{
    return m_job ? m_job->path : QString();
}

void PlaylistLoader::jobEnded(const std::shared_ptr<Job> &job)
{
    if (job != m_job) {
        return;
    }
    {
        // The worker let go of the lock before this was delivered; taking it
        // makes what it wrote visible here all the same.
        const std::lock_guard lock(job->mutex);
        m_result = std::move(job->result);
    }
    m_job.reset();
    emit finished();
}

PlaylistLoader::Result PlaylistLoader::takeResult()
{
    return std::move(m_result);
}
