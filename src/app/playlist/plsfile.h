#pragma once

#include "playlistline.h"

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <optional>

// PLS playlists: an INI-like text whose "[playlist]" section holds
// "FileN=PATH-OR-ADDRESS" and "TitleN=TITLE" for entry numbers N, besides
// "NumberOfEntries=", "Version=" and "LengthN=", which say nothing the
// player needs. Entries come in the order of their numbers, which need not be
// consecutive. The text is UTF-8 when it is valid UTF-8 throughout and
// Latin-1 otherwise.
namespace plsfile {

inline constexpr QLatin1StringView extension(".pls");

// The entries of a PLS file, relative paths taken from folder (the file's
// own); nothing when the first line that is not blank is not "[playlist]"
// (letter case aside), an empty file included. A UTF-8 byte-order mark is
// passed over. A line that is not "KEY=VALUE" (nor a section, a blank or a
// ";" or "#" comment) is counted out, and so is a FileN that names neither a
// file nor an address the player opens; keys it does not know are passed
// over. Of two FileN (or TitleN) of one number the first counts.
std::optional<playlistline::Found> parse(QByteArrayView bytes, playlistline::Encoding encoding,
                                         const QString &folder);

} // namespace plsfile
