#pragma once

#include "playlistline.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>

// M3U playlists as other players write them: one path or address a line, and
// lines starting with "#" that are not entries. The extended form opens with
// "#EXTM3U" and may put "#EXTINF:SECONDS[ ATTRIBUTES],TITLE" before an entry.
// ".m3u8" files are UTF-8; plain ".m3u" files are read as UTF-8 when they are
// valid UTF-8 throughout and as Latin-1 otherwise.
namespace m3ufile {

inline constexpr QLatin1StringView extension(".m3u");
inline constexpr QLatin1StringView utf8Extension(".m3u8");

// The entries of an M3U file, relative paths taken from folder (the file's
// own). The encoding is the file's (see above); a UTF-8 byte-order mark is
// passed over. Blank lines and "#" lines are no entries and are not counted;
// a line naming neither a file nor an address the player opens is.
playlistline::Found parse(QByteArrayView bytes, playlistline::Encoding encoding,
                          const QString &folder);

// The bytes of an extended M3U file in UTF-8 with LF line ends: "#EXTM3U",
// then each entry, after "#EXTINF:-1,TITLE" where its title is not empty.
// Addresses are written as they are and paths absolute, a relative one taken
// from folder (the folder the program was started in, which the name is
// relative to), so that the file plays wherever it is moved. titles is empty
// or has one title for each entry.
QByteArray serialize(const QStringList &entries, const QStringList &titles, const QString &folder);

// Replaces the file at path in one step, as playlistfile::writeFile does.
bool writeFile(const QString &path, const QStringList &entries, const QStringList &titles,
               QString *errorText = nullptr);

} // namespace m3ufile
