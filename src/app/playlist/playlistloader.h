#pragma once

#include "playlist.h"
#include "playlistfile.h"

#include <QObject>
#include <QString>
#include <memory>

// Reads, parses and de-duplicates a playlist file on a worker thread, so that
// a list of a million entries does not hold up the window, and hands the
// result back on the thread the loader lives on.
//
// The worker shares nothing with the loader but a small record of its own,
// and nobody ever waits for it: a file system that stops answering (a network
// share gone away) may hold it in a read for as long as it likes, and the
// window still closes at once. Such a worker is left behind, and what it
// finds goes nowhere.
class PlaylistLoader : public QObject {
    Q_OBJECT

public:
    struct Result {
        playlistfile::ReadResult::Status status = playlistfile::ReadResult::Status::Unreadable;
        QString path;
        Playlist playlist;            // when Ok
        QString errorText;            // when Unreadable
        qsizetype entriesWithNul = 0; // left out of the playlist
        qsizetype tooLongEntries = 0; // when Ok: lines left out for their length
        qsizetype skippedLines = 0;   // when Ok: lines naming neither a file nor an address
    };

    explicit PlaylistLoader(QObject *parent = nullptr);
    // Gives up a load still running, without waiting for it.
    ~PlaylistLoader() override;

    // Starts loading path; false (and nothing started) while a load runs.
    bool load(const QString &path);
    // From load() until finished() is emitted.
    bool isLoading() const { return m_job != nullptr; }
    // The path of the load running, empty when none runs.
    QString loadingPath() const;
    // The result after finished(), moved out.
    Result takeResult();

signals:
    void finished();

private:
    struct Job;
    void jobEnded(const std::shared_ptr<Job> &job);

    std::shared_ptr<Job> m_job; // the load running
    Result m_result;
};
