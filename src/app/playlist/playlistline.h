#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

// What the lines of other players' playlist files (M3U, PLS) name, and the
// text rules those files share. They are written by many programs over many
// years: any line end, a UTF-8 byte-order mark or none, and text in UTF-8 or
// in the single-byte code page of the system that wrote them.
namespace playlistline {

enum class Encoding {
    Utf8,   // the bytes of a name that are not UTF-8 are kept (see localname)
    Latin1, // each byte one letter
};

// UTF-8 when the bytes are UTF-8 throughout, Latin-1 otherwise: a file written
// in another code page is seldom also valid UTF-8.
Encoding guessEncoding(QByteArrayView bytes);

// The bytes after a UTF-8 byte-order mark, if they start with one.
QByteArrayView withoutByteOrderMark(QByteArrayView bytes);

// Calls lineFound(QByteArrayView) for every line; CR LF, LF and CR each end a
// line, and a last line without an end counts.
template <typename LineFound> void forEachLine(QByteArrayView bytes, LineFound lineFound)
{
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            continue;
        }
        lineFound(bytes.sliced(start, i - start));
        if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n') {
            ++i;
        }
        start = i + 1;
    }
    if (start < size) {
        lineFound(bytes.sliced(start));
    }
}

// Whether the line holds nothing but spaces and tabs.
bool isBlank(QByteArrayView line);

// Text for a person to read (a title): a byte that is not UTF-8 as U+FFFD.
QString text(QByteArrayView bytes, Encoding encoding);

// What a line names, as a playlist entry, or nothing when it names neither a
// file nor an address the player opens:
// - an address with one of mediaaddress::Schemes, as written;
// - a "file://" address of this machine, as its path;
// - a path; a relative one is taken from folder, the playlist's own.
// An address of another scheme ("fd://3", "edl://...") and a line holding a
// NUL are nothing.
std::optional<QString> entryOf(QByteArrayView line, Encoding encoding, const QString &folder);

// The entry as it names the same file or address from anywhere: addresses
// and absolute paths as they are, a relative path taken from folder.
QString absoluteEntry(const QString &entry, const QString &folder);

// Whether the name is an address rather than a path: it starts with one of
// mediaaddress::Schemes or "file", then "://". Letter case does not matter.
bool isAddress(QStringView name);

// What a reader gathers from the lines of a file.
struct Found {
    QStringList entries; // in file order, not de-duplicated
    QStringList titles;  // one for each entry, empty where the file gives none
    // Lines that name neither a file nor an address the player opens.
    qsizetype skipped = 0;
    // Entries left out for their length (playlistfile::MaxEntryBytes, in
    // UTF-8 as they would be saved).
    qsizetype tooLong = 0;

    // Adds the entry a line names with its title, or counts the line out. A
    // title longer than an entry may be is not kept: it would hold the grid
    // as long a name would.
    void take(QByteArrayView line, QByteArrayView title, Encoding encoding, const QString &folder);
};

} // namespace playlistline
