#pragma once

#include <mpv/client.h>
#include <mpvplayer/tracklist.h>

namespace tracklist {

// Reads the node of the engine's "track-list" property. Values whose node
// format does not match what the key promises are skipped, so a malformed node
// cannot make the reader follow a number as a pointer. A node that is not an
// array gives an empty list.
TrackList readTrackList(const mpv_node &node);

} // namespace tracklist
