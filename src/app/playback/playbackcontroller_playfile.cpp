// Starting a file, what happens when it fails or ends, and stepping through
// the playlist.
#include "playback/playbackcontroller.h"
#include "playlist/playlistmodel.h"

#include <mpvplayer/mediaaddress.h>
#include <mpvplayer/mpvplayer.h>
#include <utility>

bool PlaybackController::playFile(const QString &path)
{
    if (!mediaaddress::engineName(path)) {
        // Whatever plays goes on: nothing was handed to the engine.
        emit refused(path, QString(mediaaddress::RefusalReason));
        return false;
    }
    setLoading(true);
    m_failed = false;
    // The new file's picture, if any, is reported once the engine opens it.
    setHasVideo(false);
    const bool wasRunning = m_player->isInitialized();
    const int32_t startMs = m_startPositions ? m_startPositions(path) : 0;
    m_player->play(path, startMs);
    if (!wasRunning && m_player->isInitialized()) {
        // A new engine starts at its own volume; it plays at the chosen one.
        m_player->setVolume(m_volume);
    }
    // A command the engine refused outright has failed already. Until the
    // engine has opened the file or given up on it, which may take as long as
    // a slow server, it is on its way.
    if (!m_failed) {
        m_player->resume(false);
        if (m_player->isInitialized()) {
            emit opening(path);
        }
    }
    m_currentFile = path;
    m_playlist->add(path);
    emit currentFileChanged(path);
    if (startMs > 0 && !m_failed) {
        emit resumedAt(path, startMs);
    }
    return true;
}

void PlaybackController::setStartPositions(StartPositions startPositions)
{
    m_startPositions = std::move(startPositions);
}

bool PlaybackController::enqueue(const QString &path)
{
    // Checked now, not when its turn comes: a name that can never play
    // should not wait in the list for it.
    if (!mediaaddress::engineName(path)) {
        emit refused(path, QString(mediaaddress::RefusalReason));
        return false;
    }
    m_playlist->add(path);
    return true;
}

bool PlaybackController::playEntry(qsizetype index)
{
    const Playlist &playlist = m_playlist->playlist();
    if (index < 0 || index >= playlist.size()) {
        return false;
    }
    // A copy: the entry must outlive whatever playFile does to the list.
    const QString entry = playlist.at(index);
    return playFile(entry);
}

bool PlaybackController::hasNext() const
{
    const Playlist &playlist = m_playlist->playlist();
    const qsizetype next = playlist.nextIndex(m_currentFile);
    return next >= 0 && next < playlist.size();
}

bool PlaybackController::hasPrevious() const
{
    const Playlist &playlist = m_playlist->playlist();
    const qsizetype current = playlist.indexOf(m_currentFile);
    return current < 0 ? !playlist.isEmpty() : current > 0;
}

bool PlaybackController::next()
{
    // Not in the list (cleared or replaced since it started): the first entry.
    return playEntry(m_playlist->playlist().nextIndex(m_currentFile));
}

bool PlaybackController::previous()
{
    const Playlist &playlist = m_playlist->playlist();
    const qsizetype current = playlist.indexOf(m_currentFile);
    return playEntry(current < 0 ? playlist.size() - 1 : current - 1);
}

void PlaybackController::stop()
{
    m_stopped = true;
    if (m_loading) {
        // A file or URL still opening (a server that never answers, say) is
        // given up at once rather than when the network gives up on it, and
        // nothing is left to play.
        m_player->unloadFile();
        showNothingPlays();
    }
    m_player->stop();
    updatePlaybackState();
}

void PlaybackController::noteFailure(const QString &reason)
{
    // The player's name, not m_currentFile: a refused command fails inside
    // playFile, before that is set.
    const QString failedFile = m_player->fileName();
    m_failed = true;
    m_stopped = true;
    setHasVideo(false);
    showNothingPlays();
    updatePlaybackState();
    emit failed(failedFile, reason);
}

void PlaybackController::noteFileEnd(EndReason reason)
{
    // Only a file that ran to its end moves on. A file replaced by another or
    // the engine shutting down has not come to its end, and the engine's own
    // reason holds even when its word that the replaced file had loaded
    // arrives after the new file was chosen. After an error the user has been
    // told, and moving on by itself would run through a list of broken files
    // without end; after a Stop that gave up an opening file, nothing is to
    // play.
    if (reason != EndReason::EndOfFile) {
        return;
    }
    if (m_loading) {
        return; // the end of the file that playFile is replacing
    }
    next();
}
