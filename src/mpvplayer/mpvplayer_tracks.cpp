#include "enginesession.h"
#include "libmpv_binding.h"
#include "mpvproperties.h"
#include "tracklistreader.h"

#include <memory>
#include <mpvplayer/mpvplayer.h>

namespace {

// Frees what the engine allocated inside a node read as a property.
struct NodeContentsDeleter {
    void operator()(mpv_node *node) const
    {
        if (libmpv.mpv_free_node_contents) {
            libmpv.mpv_free_node_contents(node);
        }
    }
};

} // namespace

void MpvPlayer::updateTrackList()
{
    if (!libmpv.mpv_get_property || !m_engine->handle) {
        return;
    }
    mpv_node node{};
    m_lastError =
        libmpv.mpv_get_property(m_engine->handle, mpvprop::TrackList, MPV_FORMAT_NODE, &node);
    if (m_lastError != 0) {
        return;
    }
    const std::unique_ptr<mpv_node, NodeContentsDeleter> release(&node);
    m_trackList = tracklist::readTrackList(node);
}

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
