/*
 * Converts mpv's node tree for a list of tracks into TrackInfo records, and gives track kinds a
 * display name. readTrackList sizes the result, readTrack walks one element's key/value map, and
 * readPair stores the pairs it knows. Each level checks a node's format before it reads the
 * matching union member; a value that fails the check leaves its field untouched.
 */
#include "tracklistreader.h"

#include <cstring>

namespace tracklist {
namespace {

TrackKind kindOfType(const char *type)
{
    if (std::strcmp(type, "audio") == 0) {
        return TrackKind::Audio;
    }
    if (std::strcmp(type, "video") == 0) {
        return TrackKind::Video;
    }
    if (std::strcmp(type, "sub") == 0) {
        return TrackKind::Subtitle;
    }
    return TrackKind::Unknown;
}

// Returns a pointer into track, so readPair can fill any of these fields with one assignment;
// nullptr means the key names no text field and the pair is dropped.
QString *textField(TrackInfo &track, const char *key)
{
    if (std::strcmp(key, "title") == 0) {
        return &track.title;
    }
    if (std::strcmp(key, "lang") == 0) {
        return &track.lang;
    }
    if (std::strcmp(key, "codec") == 0) {
        return &track.codec;
    }
    if (std::strcmp(key, "decoder-desc") == 0) {
        return &track.decoderDesc;
    }
    if (std::strcmp(key, "demux-channels") == 0) {
        return &track.demuxChannels;
    }
    return nullptr;
}

void readPair(TrackInfo &track, const char *key, const mpv_node &value)
{
    if (!key) {
        return;
    }
    const bool isText = value.format == MPV_FORMAT_STRING && value.u.string;
    if (std::strcmp(key, "id") == 0) {
        if (value.format == MPV_FORMAT_INT64) {
            // Keeps the low 32 bits of the 64-bit id: 4294967297 (2^32 + 1) is stored as 1.
            track.id = static_cast<int32_t>(static_cast<uint32_t>(value.u.int64));
        }
    } else if (std::strcmp(key, "type") == 0) {
        if (isText) {
            track.kind = kindOfType(value.u.string);
        }
    } else if (std::strcmp(key, "selected") == 0) {
        if (value.format == MPV_FORMAT_FLAG) {
            track.selected = value.u.flag == 1;
        }
    } else if (QString *field = textField(track, key); field && isText) {
        *field = QString::fromUtf8(value.u.string);
    }
}

TrackInfo readTrack(const mpv_node &entry)
{
    TrackInfo track;
    if (entry.format != MPV_FORMAT_NODE_MAP || !entry.u.list) {
        return track;
    }
    const mpv_node_list &map = *entry.u.list;
    if (!map.keys || !map.values) {
        return track;
    }
    for (int i = 0; i < map.num; ++i) {
        readPair(track, map.keys[i], map.values[i]);
    }
    return track;
}

} // namespace

TrackList readTrackList(const mpv_node &node)
{
    TrackList tracks;
    // A negative count must be caught here, before the cast to size_t turns it into a huge size.
    if (node.format != MPV_FORMAT_NODE_ARRAY || !node.u.list || node.u.list->num <= 0) {
        return tracks;
    }
    const mpv_node_list &array = *node.u.list;
    // Sized up front so that element i stays at index i: one that is not a map still takes its
    // place, as a default TrackInfo.
    tracks.resize(static_cast<size_t>(array.num));
    if (array.values) {
        for (int i = 0; i < array.num; ++i) {
            tracks[static_cast<size_t>(i)] = readTrack(array.values[i]);
        }
    }
    return tracks;
}

QString kindName(TrackKind kind)
{
    switch (kind) {
    case TrackKind::Video:
        return QStringLiteral("Video");
    case TrackKind::Audio:
        return QStringLiteral("Audio");
    case TrackKind::Subtitle:
        return QStringLiteral("Subtitle");
    case TrackKind::Unknown:
        return QStringLiteral("Unknown");
    default:
        return QString();
    }
}

} // namespace tracklist
