#pragma once

#include "playlistfile.h"

#include <QString>
#include <QStringList>

// The playlist files Load Playlist reads and Save Playlist writes: the
// program's own .qpl, and the M3U, M3U8 and PLS files of other players,
// told apart by the file's extension.
namespace playlistformats {

enum class Format { Qpl, M3u, M3u8, Pls };

// By the extension, letter case aside; any name but ".m3u", ".m3u8" and
// ".pls" is a .qpl, as every name was before the other formats were read.
Format formatOf(const QString &path);

// Reads the file at path in its format, under the limits of the .qpl reader
// (only a regular file of at most playlistfile::MaxFileBytes, entries of at
// most playlistfile::MaxEntryBytes). A file that opens with the .qpl header
// line is read as a .qpl whatever its name: one saved as "list.m3u" before
// the name meant another format still loads. Relative paths in an M3U or
// PLS file are taken from the file's own folder.
playlistfile::ReadResult readFile(const QString &path);

// Writes an M3U8 file (see m3ufile::serialize) when path ends in ".m3u8",
// a .qpl (which holds no titles) otherwise; in one step either way.
bool writeFile(const QString &path, const QStringList &entries, const QStringList &titles,
               QString *errorText = nullptr);

} // namespace playlistformats
