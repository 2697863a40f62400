#include "playlistloader.h"

#include <QThread>

PlaylistLoader::PlaylistLoader(QObject *parent) : QObject(parent) {}

PlaylistLoader::~PlaylistLoader()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

bool PlaylistLoader::load(const QString &path)
{
    if (m_thread) {
        return false;
    }
    m_result = Result();
    m_thread = QThread::create([this, path] {
        playlistfile::ReadResult read = playlistfile::readFile(path);
        Result result;
        result.status = read.status;
        result.path = path;
        result.errorText = std::move(read.errorText);
        result.entriesWithNul = read.entriesWithNul;
        if (read.status == playlistfile::ReadResult::Status::Ok) {
            result.playlist = Playlist::fromEntries(std::move(read.entries));
        }
        m_result = std::move(result);
    });
    // QThread::finished is emitted by the worker as it ends; queued to this
    // object's thread it arrives after every write to m_result.
    connect(
        m_thread, &QThread::finished, this,
        [this] {
            m_thread->wait();
            delete m_thread;
            m_thread = nullptr;
            emit finished();
        },
        Qt::QueuedConnection);
    m_thread->start();
    return true;
}

PlaylistLoader::Result PlaylistLoader::takeResult()
{
    return std::move(m_result);
}
