#pragma once

// What the fuzzers of other players' playlists check of whatever a reader
// found: one title for each entry; entries that are an absolute path or an
// address the player opens, without NUL, within the .qpl entry limit, and
// titles within it too; no more entries and lines counted than the bytes have
// lines. Then what was found, written as an M3U8 file and read back as one,
// is found again, none of it left out (unless a name holds what such a file
// cannot: a byte that is not UTF-8, or a line break).
#include "playlist/m3ufile.h"
#include "playlist/playlistfile.h"
#include "playlist/playlistline.h"

#include <QByteArray>
#include <cstdlib>

namespace fuzzcheck {

inline void check(bool ok)
{
    if (!ok) {
        std::abort();
    }
}

// UTF-8 cannot carry a name's byte that is not UTF-8, which such a name holds
// as half a UTF-16 pair.
inline bool hasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (text[i].isSurrogate()) {
            return true;
        }
    }
    return false;
}

inline void checkFound(const QByteArray &bytes, const playlistline::Found &found,
                       const QString &folder)
{
    check(found.titles.size() == found.entries.size());
    check(found.skipped >= 0 && found.tooLong >= 0);
    const qsizetype lines = bytes.count('\n') + bytes.count('\r') + 1;
    check(found.entries.size() + found.skipped + found.tooLong <= lines);
    bool writable = true;
    for (qsizetype i = 0; i < found.entries.size(); ++i) {
        const QString &entry = found.entries.at(i);
        check(!entry.isEmpty() && !entry.contains(QChar(0)));
        check(entry.startsWith(u'/') || playlistline::isAddress(entry));
        check(playlistline::absoluteEntry(entry, folder) == entry);
        check(entry.toUtf8().size() <= playlistfile::MaxEntryBytes);
        check(found.titles.at(i).toUtf8().size() <= playlistfile::MaxEntryBytes);
        // A file address may spell a line break ("%0A") into a name, which no
        // playlist file of one name a line can hold: Save Playlist refuses it.
        writable = writable && !hasLoneSurrogate(entry) && !entry.contains(u'\n') &&
                   !entry.contains(u'\r');
    }
    if (!writable) {
        return;
    }
    const QByteArray written = m3ufile::serialize(found.entries, found.titles, folder);
    const playlistline::Found again =
        m3ufile::parse(written, playlistline::Encoding::Utf8, QStringLiteral("/elsewhere"));
    check(again.entries == found.entries && again.titles == found.titles);
    check(again.skipped == 0 && again.tooLong == 0);
}

} // namespace fuzzcheck
