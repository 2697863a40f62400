#pragma once

#include "playlist.h"
#include "playlistfile.h"

#include <QObject>
#include <QString>

class QThread;

// Reads, parses and de-duplicates a playlist file on a worker thread, so that
// a list of a million entries does not hold up the window, and hands the
// result back on the thread the loader lives on.
class PlaylistLoader : public QObject {
    Q_OBJECT

public:
    struct Result {
        playlistfile::ReadResult::Status status = playlistfile::ReadResult::Status::Unreadable;
        QString path;
        Playlist playlist;            // when Ok
        QString errorText;            // when Unreadable
        qsizetype entriesWithNul = 0; // left out of the playlist
    };

    explicit PlaylistLoader(QObject *parent = nullptr);
    // Waits for a load still running: its worker writes into this object.
    ~PlaylistLoader() override;

    // Starts loading path; false (and nothing started) while a load runs.
    bool load(const QString &path);
    bool isLoading() const { return m_thread != nullptr; }
    // The result after finished(), moved out.
    Result takeResult();

signals:
    void finished();

private:
    QThread *m_thread = nullptr;
    Result m_result; // written by the worker, read only after it has ended
};
