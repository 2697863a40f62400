// The track-list reader on hand-built engine nodes.
#include <gtest/gtest.h>
#include <list>
#include <mpvplayer/tracklist.h>
#include <string>
#include <vector>

namespace {

// Builds the node tree the engine hands out, owning every part of it.
class NodeBuilder {
public:
    struct Pair {
        const char *key;
        mpv_node value;
    };

    static mpv_node Text(const char *text)
    {
        mpv_node node{};
        node.format = MPV_FORMAT_STRING;
        node.u.string = const_cast<char *>(text);
        return node;
    }
    static mpv_node Int(int64_t value)
    {
        mpv_node node{};
        node.format = MPV_FORMAT_INT64;
        node.u.int64 = value;
        return node;
    }
    static mpv_node Flag(int value)
    {
        mpv_node node{};
        node.format = MPV_FORMAT_FLAG;
        node.u.flag = value;
        return node;
    }

    mpv_node Map(const std::vector<Pair> &pairs)
    {
        auto &keys = m_keys.emplace_back();
        auto &values = m_values.emplace_back();
        for (const Pair &pair : pairs) {
            keys.push_back(const_cast<char *>(pair.key));
            values.push_back(pair.value);
        }
        return List(MPV_FORMAT_NODE_MAP, values, keys.data());
    }

    mpv_node Array(const std::vector<mpv_node> &entries)
    {
        auto &values = m_values.emplace_back(entries);
        return List(MPV_FORMAT_NODE_ARRAY, values, nullptr);
    }

private:
    mpv_node List(mpv_format format, std::vector<mpv_node> &values, char **keys)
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

TEST(TrackList, ReadsEveryKnownKey)
{
    NodeBuilder b;
    const mpv_node node = b.Array({
        b.Map({{"id", b.Int(1)},
               {"type", b.Text("video")},
               {"codec", b.Text("mpeg4")},
               {"decoder-desc", b.Text("MPEG-4 part 2")},
               {"selected", b.Flag(1)}}),
        b.Map({{"id", b.Int(2)},
               {"type", b.Text("audio")},
               {"title", b.Text("Commentary")},
               {"lang", b.Text("eng")},
               {"demux-channels", b.Text("stereo")},
               {"unknown-key", b.Int(5)},
               {"selected", b.Flag(0)}}),
        b.Map({{"type", b.Text("sub")}, {"id", b.Int(3)}}),
        b.Map({{"type", b.Text("attachment")}, {"id", b.Int(4)}}),
    });
    const TrackList tracks = tracklist::readTrackList(node);
    ASSERT_EQ(tracks.size(), 4u);
    EXPECT_EQ(tracks[0], (TrackInfo{0, 1, "mpeg4", "MPEG-4 part 2", "", "", "", true}));
    EXPECT_EQ(tracks[1], (TrackInfo{1, 2, "", "", "stereo", "Commentary", "eng", false}));
    EXPECT_EQ(tracks[2].kind, 2);
    EXPECT_EQ(tracks[3].kind, 3);
    EXPECT_EQ(tracklist::kindName(tracks[2].kind), "Subtitle");
    EXPECT_EQ(tracklist::kindName(tracks[3].kind), "Unknown");
}

TEST(TrackList, OddNodes)
{
    NodeBuilder b;
    mpv_node keyless = b.Map({{"id", b.Int(9)}});
    keyless.u.list->keys = nullptr;

    const struct {
        const char *what;
        mpv_node node;
        size_t count;
        TrackInfo first;
    } cases[] = {
        {"empty array", b.Array({}), 0, {}},
        {"not an array", b.Int(3), 0, {}},
        {"missing keys keep the reset values", b.Array({b.Map({{"title", b.Text("x")}})}), 1,
         TrackInfo{0, 0, "", "", "", "x", "", false}},
        {"an id above 2^31 keeps its low 32 bits", b.Array({b.Map({{"id", b.Int(0x180000005LL)}})}),
         1, TrackInfo{0, static_cast<int32_t>(0x80000005u), "", "", "", "", "", false}},
        {"a map without keys stores nothing", b.Array({keyless}), 1, {}},
        {"a value of the wrong format is skipped",
         b.Array({b.Map({{"title", b.Int(12345)}, {"id", b.Text("7")}, {"selected", b.Int(1)}})}),
         1,
         {}},
        {"an entry that is not a map stays reset", b.Array({b.Text("video")}), 1, {}},
        {"a flag other than 1 is not selected", b.Array({b.Map({{"selected", b.Flag(2)}})}), 1, {}},
    };
    for (const auto &item : cases) {
        const TrackList tracks = tracklist::readTrackList(item.node);
        ASSERT_EQ(tracks.size(), item.count) << item.what;
        if (item.count > 0) {
            EXPECT_EQ(tracks[0], item.first) << item.what;
        }
    }
}

TEST(TrackList, KindNames)
{
    EXPECT_EQ(tracklist::kindName(0), "Video");
    EXPECT_EQ(tracklist::kindName(1), "Audio");
    EXPECT_EQ(tracklist::kindName(4), QString());
    EXPECT_EQ(tracklist::kindName(-1), QString());
}
