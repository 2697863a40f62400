#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

// What may be handed to the engine. Besides files and network addresses it
// knows protocols no person means: "fd://N" and "fdclose://N" read (and
// close) the program's own descriptor N, which is its connection to the X
// server; "edl://", "memory://", "lavf://", "av://" and others build media
// out of the name itself. A name from a playlist, a drop or the command line
// must never steer it there.
namespace mediaaddress {

// The schemes of the addresses the player opens: network streams and shares,
// and discs. Letter case does not matter.
inline constexpr std::array<QLatin1StringView, 13> Schemes = {
    QLatin1StringView("http"),  QLatin1StringView("https"), QLatin1StringView("ftp"),
    QLatin1StringView("rtsp"),  QLatin1StringView("rtsps"), QLatin1StringView("rtmp"),
    QLatin1StringView("rtmps"), QLatin1StringView("mms"),   QLatin1StringView("smb"),
    QLatin1StringView("sftp"),  QLatin1StringView("dvd"),   QLatin1StringView("bd"),
    QLatin1StringView("cdda")};

// The scheme of "scheme://rest" (RFC 3986: a letter, then letters, digits,
// "+", "-" and "."); empty when the name does not start with one.
QStringView schemeOf(QStringView name);

// "file", in any letter case.
bool isFileScheme(QStringView scheme);

// One of the Schemes, in any letter case.
bool isPlayerScheme(QStringView scheme);

// Why a name is refused, as the window tells it.
inline constexpr QLatin1StringView RefusalReason("not a file or a supported address");

// The bytes the engine is to open for a name a person gave, or nothing when
// it is neither a local file nor an address with one of the Schemes:
// - a name that exists as a local file, or that has no "scheme://" in front,
//   is a local path; a relative one goes as "./name", so that "-" is not
//   the standard input, "-name" not an option and "name://..." not a
//   protocol. Its bytes are the file's own (see localname).
// - "file://" addresses are local paths too.
// - a name holding a NUL byte is refused: the engine would read it cut there.
std::optional<QByteArray> engineName(const QString &name);

} // namespace mediaaddress
