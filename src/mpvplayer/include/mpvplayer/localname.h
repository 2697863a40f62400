#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// A local file's name is a string of bytes, which are not always UTF-8 (a
// name written on a system with another code page). Qt turns each byte that
// is not UTF-8 into U+FFFD, after which the file cannot be named again. Here
// such a byte travels inside the QString as the lone surrogate U+DC00 + byte
// (U+DC80 to U+DCFF, as invalid bytes are 0x80 and above),
// which no UTF-8 text can hold, so the name's bytes come back exactly.
namespace localname {

// The name as text: UTF-8 decoded, each byte that is not part of a valid
// sequence held as U+DC00 + byte.
QString fromBytes(QByteArrayView bytes);

// The name's bytes: held bytes as themselves, the rest as UTF-8 (a lone
// surrogate that holds no byte as U+FFFD).
QByteArray toBytes(QStringView name);

// Whether the name holds a byte that is not UTF-8, and so cannot be written
// into a UTF-8 text such as a playlist file.
bool holdsBytes(QStringView name);

// The name for a person to read: each held byte as U+FFFD.
QString shown(QStringView name);

// A path whose file does not exist, with U+FFFD where Qt could not decode a
// byte (the file dialog gives such names), turned back into the file's real
// name: each part with U+FFFD is looked up among its folder's names, and
// taken when exactly one of them reads as that part. Otherwise the path comes
// back unchanged.
QString recovered(const QString &path);

// Whether a file, folder or other entry of this name exists (by its bytes).
bool exists(QStringView name);

} // namespace localname
