/*
 * Reads a PLS text in two steps: a walk over the lines gathers files and titles under their
 * numbers, then a walk over the numbers hands them on in rising order. The gathering is needed
 * because a title may stand before its file and the numbers may come in any order. A return inside
 * the line reader ends only the current line, so once the text proves not to be a playlist, a
 * cleared flag makes the remaining lines fall through.
 */
#include "plsfile.h"

#include <map>

namespace plsfile {

namespace {

struct NumberedEntry {
    // Unset until a FileN line is met, so an empty "File1=" still counts as the first and a later
    // one does not replace it.
    std::optional<QByteArrayView> file;
    QByteArrayView title;
};

// N of "<prefix>N" (letter case aside); nothing for another key. Numbers too
// large for 64 bits are no number.
std::optional<quint64> numberAfter(QByteArrayView key, QByteArrayView prefix)
{
    if (key.size() <= prefix.size() ||
        key.first(prefix.size()).compare(prefix, Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    const QByteArrayView digits = key.sliced(prefix.size());
    quint64 n = 0;
    for (const char c : digits) {
        // Tested before n grows, so that n * 10 + 9 cannot wrap round.
        if (c < '0' || c > '9' || n > (~quint64(0) - 9) / 10) {
            return std::nullopt;
        }
        n = n * 10 + quint64(c - '0');
    }
    return n;
}

} // namespace

std::optional<playlistline::Found> parse(QByteArrayView bytes, playlistline::Encoding encoding,
                                         const QString &folder)
{
    bool headerSeen = false;
    bool inPlaylist = false;
    bool valid = true;
    qsizetype badLines = 0;
    std::map<quint64, NumberedEntry> numbered;
    playlistline::forEachLine(playlistline::withoutByteOrderMark(bytes), [&](QByteArrayView raw) {
        const QByteArrayView line = raw.trimmed();
        if (!valid || line.isEmpty()) {
            return;
        }
        if (line.startsWith('[') && line.endsWith(']')) {
            inPlaylist = line.sliced(1, line.size() - 2)
                             .trimmed()
                             .compare("playlist", Qt::CaseInsensitive) == 0;
            // Only the first section has to be the playlist; a later one of another name just has
            // its lines passed over.
            valid = headerSeen || inPlaylist;
            headerSeen = true;
            return;
        }
        if (!headerSeen) {
            valid = false;
            return;
        }
        if (!inPlaylist || line.startsWith(';') || line.startsWith('#')) {
            return;
        }
        // The first sign splits the line, so "File1=a=b.mp3" gives the value "a=b.mp3".
        const qsizetype equals = line.indexOf('=');
        if (equals < 0) {
            ++badLines;
            return;
        }
        const QByteArrayView key = line.first(equals).trimmed();
        const QByteArrayView value = line.sliced(equals + 1).trimmed();
        if (const std::optional<quint64> n = numberAfter(key, "File")) {
            NumberedEntry &entry = numbered[*n];
            if (!entry.file) {
                entry.file = value;
            }
        } else if (const std::optional<quint64> t = numberAfter(key, "Title")) {
            NumberedEntry &entry = numbered[*t];
            if (entry.title.isEmpty()) {
                entry.title = value;
            }
        }
    });
    if (!valid || !headerSeen) {
        return std::nullopt;
    }
    playlistline::Found found;
    found.skipped = badLines;
    for (const auto &[n, entry] : numbered) {
        // A title whose number has no file is dropped here without being counted.
        if (entry.file) {
            // An empty value names nothing, and is counted out with the rest.
            found.take(*entry.file, entry.title, encoding, folder);
        }
    }
    return found;
}

} // namespace plsfile
