#pragma once

#include <QString>
#include <cstdint>
#include <mpv/client.h>
#include <vector>

// One stream of the current file, copied out of the engine's "track-list".
struct TrackInfo {
    int32_t kind = 0; // 0 video, 1 audio, 2 subtitle, 3 unknown
    int32_t id = 0;   // the engine's track id, used to select the track
    QString codec;
    QString decoderDesc;
    QString demuxChannels;
    QString title;
    QString lang;
    bool selected = false;

    bool operator==(const TrackInfo &) const = default;
};

// Tracks in the engine's own order, indexed from 0.
using TrackList = std::vector<TrackInfo>;

namespace tracklist {

inline constexpr int32_t KindVideo = 0;
inline constexpr int32_t KindAudio = 1;
inline constexpr int32_t KindSubtitle = 2;
inline constexpr int32_t KindUnknown = 3;

// Reads the node of the engine's "track-list" property. Values whose node
// format does not match what the key promises are skipped, so a malformed node
// cannot make the reader follow a number as a pointer. A node that is not an
// array gives an empty list.
TrackList readTrackList(const mpv_node &node);

// "Video", "Audio", "Subtitle", "Unknown"; empty for any other kind.
QString kindName(int32_t kind);

} // namespace tracklist
