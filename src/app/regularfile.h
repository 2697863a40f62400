#pragma once

#include <QString>

class QFile;

// Reading only what has an end. A named pipe holds open() until a writer
// comes, for ever if none does; a device such as /dev/zero gives bytes
// without end; a socket cannot be opened at all. A file the user picks, or a
// name that once played, may be any of these (or a link to one), so the
// readers of such files go through here.
namespace regularfile {

// What path names when that is not a regular file, in words ("a named pipe",
// "a device", "a socket", "a folder"); empty for a regular file and for a path
// that cannot be looked at, which open() then reports. Links are followed.
// Looks without opening: opening a device can start it.
QString otherKind(const QString &path);

// "a named pipe, not a regular file": the reason for a message that names
// the file itself.
QString notRegularReason(const QString &kind);

// Opens path for reading when it is a regular file, without ever waiting for
// a writer: the open cannot block, and what it opened is checked again, so a
// file swapped for a pipe since otherKind() is refused all the same. On
// failure returns false with the reason (the system's, or notRegularReason),
// which does not name the file.
bool open(QFile &file, const QString &path, QString *why);

} // namespace regularfile
