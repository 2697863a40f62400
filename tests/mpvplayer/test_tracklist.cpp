// The track-list reader on hand-built engine nodes.
#include "tracklistreader.h"

#include <gtest/gtest.h>
#include <list>
#include <string>
#include <vector>

namespace {

// Builds the node tree the engine hands out, owning every part of it.
class NodeBuilder {
public:
    // The value is a shallow copy: a nested map or array inside it still points at the builder's
    // storage, so the builder must outlive every node made from it.
    struct Pair {
        const char *key;
        mpv_node value;
    };

    static mpv_node text(const char *text)
    {
        mpv_node node{};
        node.format = MPV_FORMAT_STRING;
        // The node only borrows the text, so the caller's characters must live as long as the
        // node. The string literals used here do. The cast is needed because the engine's field is
        // a non-const pointer.
        node.u.string = const_cast<char *>(text);
        return node;
    }
    static mpv_node int64(int64_t value)
    {
        mpv_node node{};
        node.format = MPV_FORMAT_INT64;
        node.u.int64 = value;
        return node;
    }
    static mpv_node flag(int value)
    {
        mpv_node node{};
        node.format = MPV_FORMAT_FLAG;
        node.u.flag = value;
        return node;
    }

    // Keys and values are filled in step, so index i of one belongs to index i of the other. The
    // order of the pairs is kept.
    mpv_node map(const std::vector<Pair> &pairs)
    {
        auto &keys = m_keys.emplace_back();
        auto &values = m_values.emplace_back();
        for (const Pair &pair : pairs) {
            keys.push_back(const_cast<char *>(pair.key));
            values.push_back(pair.value);
        }
        // The buffers' addresses are taken only after the last push_back, since a growing vector
        // may move its elements.
        return list(MPV_FORMAT_NODE_MAP, values, keys.data());
    }

    mpv_node array(const std::vector<mpv_node> &entries)
    {
        auto &values = m_values.emplace_back(entries);
        return list(MPV_FORMAT_NODE_ARRAY, values, nullptr);
    }

private:
    // Takes the values by reference because the list stores the address of their elements; a copy
    // made here would be gone on return.
    mpv_node list(mpv_format format, std::vector<mpv_node> &values, char **keys)
    {
        auto &list = m_lists.emplace_back();
        list.num = static_cast<int>(values.size());
        list.values = values.empty() ? nullptr : values.data();
        list.keys = keys;
        mpv_node node{};
        node.format = format;
        node.u.list = &list;
        return node;
    }

    // Lists never move their elements, so the pointers handed out stay valid.
    std::list<std::vector<char *>> m_keys;
    std::list<std::vector<mpv_node>> m_values;
    std::list<mpv_node_list> m_lists;
};

} // namespace

// Keys come in varying order, with the type after the id in some entries and before it in others,
// and one key the reader doesn't know must change nothing. The attachment still yields a track, so
// four entries give four tracks.
TEST(TrackList, ReadsEveryKnownKey)
{
    NodeBuilder b;
    const mpv_node node = b.array({
        b.map({{"id", b.int64(1)},
               {"type", b.text("video")},
               {"codec", b.text("mpeg4")},
               {"decoder-desc", b.text("MPEG-4 part 2")},
               {"selected", b.flag(1)}}),
        b.map({{"id", b.int64(2)},
               {"type", b.text("audio")},
               {"title", b.text("Commentary")},
               {"lang", b.text("eng")},
               {"demux-channels", b.text("stereo")},
               {"unknown-key", b.int64(5)},
               {"selected", b.flag(0)}}),
        b.map({{"type", b.text("sub")}, {"id", b.int64(3)}}),
        b.map({{"type", b.text("attachment")}, {"id", b.int64(4)}}),
    });
    const TrackList tracks = tracklist::readTrackList(node);
    ASSERT_EQ(tracks.size(), 4u);
    // The texts after the id stand for codec, decoder description, channels, title and language,
    // in that order.
    EXPECT_EQ(tracks[0],
              (TrackInfo{TrackKind::Video, 1, "mpeg4", "MPEG-4 part 2", "", "", "", true}));
    EXPECT_EQ(tracks[1],
              (TrackInfo{TrackKind::Audio, 2, "", "", "stereo", "Commentary", "eng", false}));
    EXPECT_EQ(tracks[2].kind, TrackKind::Subtitle);
    EXPECT_EQ(tracks[3].kind, TrackKind::Unknown);
    EXPECT_EQ(tracklist::kindName(tracks[2].kind), "Subtitle");
    EXPECT_EQ(tracklist::kindName(tracks[3].kind), "Unknown");
}

TEST(TrackList, OddNodes)
{
    NodeBuilder b;
    mpv_node keyless = b.map({{"id", b.int64(9)}});
    // The node shares its list with later copies, so the array entry below sees this change too.
    // The count stays 1 while there are no keys to index.
    keyless.u.list->keys = nullptr;

    const struct {
        const char *what;
        mpv_node node;
        size_t count;
        // Compared only when count is above zero; in the rows that expect no track it is a filler.
        TrackInfo first;
    } cases[] = {
        {"empty array", b.array({}), 0, {}},
        {"not an array", b.int64(3), 0, {}},
        {"missing keys keep the reset values", b.array({b.map({{"title", b.text("x")}})}), 1,
         TrackInfo{TrackKind::Video, 0, "", "", "", "x", "", false}},
        {"an id above 2^31 keeps its low 32 bits",
         b.array({b.map({{"id", b.int64(0x180000005LL)}})}), 1,
         TrackInfo{TrackKind::Video, static_cast<int32_t>(0x80000005u), "", "", "", "", "", false}},
        {"a map without keys stores nothing", b.array({keyless}), 1, {}},
        {"a value of the wrong format is skipped",
         b.array(
             {b.map({{"title", b.int64(12345)}, {"id", b.text("7")}, {"selected", b.int64(1)}})}),
         1,
         {}},
        {"an entry that is not a map stays reset", b.array({b.text("video")}), 1, {}},
        {"a flag other than 1 is not selected", b.array({b.map({{"selected", b.flag(2)}})}), 1, {}},
    };
    // In the row with the large id, 0x180000005 loses its upper half and leaves 0x80000005, which
    // is -2147483643 as a signed 32-bit number.
    for (const auto &item : cases) {
        const TrackList tracks = tracklist::readTrackList(item.node);
        // Has to stop the test on a mismatch, because the next check reads the first track.
        ASSERT_EQ(tracks.size(), item.count) << item.what;
        if (item.count > 0) {
            EXPECT_EQ(tracks[0], item.first) << item.what;
        }
    }
}

TEST(TrackList, KindNames)
{
    EXPECT_EQ(tracklist::kindName(TrackKind::Video), "Video");
    EXPECT_EQ(tracklist::kindName(TrackKind::Audio), "Audio");
    // Numbers outside the named kinds give an empty text, not "Unknown". A null QString equals an
    // empty one, so either passes.
    EXPECT_EQ(tracklist::kindName(static_cast<TrackKind>(4)), QString());
    EXPECT_EQ(tracklist::kindName(static_cast<TrackKind>(-1)), QString());
}
