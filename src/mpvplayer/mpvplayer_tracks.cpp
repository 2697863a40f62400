/*
 * Answers questions about the player's cached track list by position, and turns a position into a
 * selection. The getters read only m_trackList; a refresh is asynchronous, so right after it they
 * may still see the old list.
 */
#include "enginesession.h"
#include "libmpv_binding.h"
#include "mpvproperties.h"

#include <mpvplayer/mpvplayer.h>

void MpvPlayer::updateTrackList()
{
    // The list follows the engine's reports of it; this asks for a fresh one,
    // which arrives the same way.
    refreshThen({{mpvprop::TrackList, MPV_FORMAT_NODE}}, [] {});
}

// An empty list gives -1, so the range checks below then reject index 0 as well.
int32_t MpvPlayer::lastTrackIndex() const
{
    return static_cast<int32_t>(m_trackList.size()) - 1;
}

QString MpvPlayer::trackKindName(int32_t index) const
{
    if (index < 0 || index > lastTrackIndex()) {
        return QString();
    }
    return tracklist::kindName(m_trackList[static_cast<size_t>(index)].kind);
}

QString MpvPlayer::trackTitle(int32_t index) const
{
    if (index < 0 || index > lastTrackIndex()) {
        return QString();
    }
    const QString &title = m_trackList[static_cast<size_t>(index)].title;
    return title.isEmpty() ? QStringLiteral("Default") : title;
}

void MpvPlayer::selectTrackByIndex(int32_t index)
{
    if (index < 0 || index > lastTrackIndex()) {
        return;
    }
    const TrackInfo &track = m_trackList[static_cast<size_t>(index)];
    selectTrack(track.kind, track.id);
}
