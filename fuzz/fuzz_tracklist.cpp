// The track-list reader on any node tree the engine could hand it. The bytes
// are read as a small text notation so that seeds can be written by hand:
//   [a b ...]        an array          {key:node key:node ...}  a map
//   "text"           a string          !  a string without text (null)
//   -12  3.5         int64, double     y n  flag 1, 0;  f7  flag 7
//   ~  none          anything else in a node's place: none
// A key runs up to ':'; a key "!" has no text (null). Containers left open
// at the end are closed. Besides what the sanitizers catch the target checks
// that the list has one track per entry of an array and that every kind is
// one the program names.
#include "tracklistreader.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

void check(bool ok)
{
    if (!ok) {
        std::abort();
    }
}

// Owns every piece of one tree. Arrays get their exact size, so a reader that
// steps past an end meets AddressSanitizer.
class NodeTree {
public:
    NodeTree(const char *begin, const char *end) : m_p(begin), m_end(end) {}

    mpv_node parseNode(int depth)
    {
        mpv_node node{};
        node.format = MPV_FORMAT_NONE;
        skipBlanks();
        if (m_p == m_end) {
            return node;
        }
        const char c = *m_p++;
        if (depth > 64) {
            return node; // deeper than the engine nests; keeps this parser's stack small
        }
        switch (c) {
        case '[':
        case '{':
            return parseList(c == '{', depth);
        case '"':
            node.format = MPV_FORMAT_STRING;
            node.u.string = copyText(parseUntil('"'));
            return node;
        case '!':
            node.format = MPV_FORMAT_STRING;
            node.u.string = nullptr;
            return node;
        case 'y':
        case 'n':
            node.format = MPV_FORMAT_FLAG;
            node.u.flag = c == 'y' ? 1 : 0;
            return node;
        case 'f':
            node.format = MPV_FORMAT_FLAG;
            node.u.flag = int(parseInteger());
            return node;
        default:
            break;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            --m_p;
            return parseNumber();
        }
        return node;
    }

private:
    mpv_node parseList(bool isMap, int depth)
    {
        const char close = isMap ? '}' : ']';
        std::vector<mpv_node> values;
        std::vector<char *> keys;
        for (;;) {
            skipBlanks();
            if (m_p == m_end) {
                break;
            }
            if (*m_p == close) {
                ++m_p;
                break;
            }
            if (isMap) {
                const std::string key = parseUntil(':');
                keys.push_back(key == "!" ? nullptr : copyText(key));
            }
            values.push_back(parseNode(depth + 1));
        }

        auto list = std::make_unique<mpv_node_list>();
        list->num = int(values.size());
        if (!values.empty()) {
            m_nodes.push_back(std::make_unique<mpv_node[]>(values.size()));
            std::copy(values.begin(), values.end(), m_nodes.back().get());
            list->values = m_nodes.back().get();
        }
        if (isMap && !keys.empty()) {
            m_keys.push_back(std::make_unique<char *[]>(keys.size()));
            std::copy(keys.begin(), keys.end(), m_keys.back().get());
            list->keys = m_keys.back().get();
        }
        mpv_node node{};
        node.format = isMap ? MPV_FORMAT_NODE_MAP : MPV_FORMAT_NODE_ARRAY;
        node.u.list = list.get();
        m_lists.push_back(std::move(list));
        return node;
    }

    mpv_node parseNumber()
    {
        const char *start = m_p;
        while (m_p != m_end &&
               (*m_p == '-' || *m_p == '.' || *m_p == 'e' || (*m_p >= '0' && *m_p <= '9'))) {
            ++m_p;
        }
        mpv_node node{};
        if (std::memchr(start, '.', size_t(m_p - start))) {
            node.format = MPV_FORMAT_DOUBLE;
            std::from_chars(start, m_p, node.u.double_);
        } else {
            node.format = MPV_FORMAT_INT64;
            std::from_chars(start, m_p, node.u.int64);
        }
        return node;
    }

    int64_t parseInteger()
    {
        const char *start = m_p;
        while (m_p != m_end && (*m_p == '-' || (*m_p >= '0' && *m_p <= '9'))) {
            ++m_p;
        }
        int64_t value = 0;
        std::from_chars(start, m_p, value);
        return value;
    }

    std::string parseUntil(char stop)
    {
        const char *start = m_p;
        while (m_p != m_end && *m_p != stop) {
            ++m_p;
        }
        std::string text(start, m_p);
        if (m_p != m_end) {
            ++m_p;
        }
        return text;
    }

    void skipBlanks()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == ',')) {
            ++m_p;
        }
    }

    char *copyText(const std::string &text)
    {
        // Text may hold NUL bytes: the engine's strings end at the first one.
        m_texts.push_back(std::make_unique<char[]>(text.size() + 1));
        std::memcpy(m_texts.back().get(), text.c_str(), text.size() + 1);
        return m_texts.back().get();
    }

    const char *m_p;
    const char *m_end;
    std::vector<std::unique_ptr<mpv_node[]>> m_nodes;
    std::vector<std::unique_ptr<char *[]>> m_keys;
    std::vector<std::unique_ptr<mpv_node_list>> m_lists;
    std::vector<std::unique_ptr<char[]>> m_texts;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *text = reinterpret_cast<const char *>(data);
    NodeTree tree(text, text + size);
    const mpv_node root = tree.parseNode(0);

    const TrackList tracks = tracklist::readTrackList(root);
    const bool isArray = root.format == MPV_FORMAT_NODE_ARRAY;
    check(tracks.size() == (isArray ? size_t(root.u.list->num) : 0u));
    for (const TrackInfo &track : tracks) {
        check(!tracklist::kindName(track.kind).isEmpty());
    }
    return 0;
}
