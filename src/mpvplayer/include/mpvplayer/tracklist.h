#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// What a stream of a file carries. The numbers are the ones the program has
// always used for them.
enum class TrackKind : int32_t { Video = 0, Audio = 1, Subtitle = 2, Unknown = 3 };

// One stream of the current file, copied out of the engine's track list.
struct TrackInfo {
    TrackKind kind = TrackKind::Video;
    int32_t id = 0; // the engine's track id, used to select the track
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

// "Video", "Audio", "Subtitle", "Unknown"; empty for any other value.
QString kindName(TrackKind kind);

} // namespace tracklist
