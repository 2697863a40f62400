#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// What a second start of the program asks of the player that runs already,
// and its bytes on the local socket between them.
//
// A message is a 4-byte length, big-endian, then that many bytes of body.
// The body is a list of fields, each ended by a NUL byte:
//
//   "quorvin 1"   the format and its version; another version is refused
//   request       "play", "enqueue" or "raise"
//   folder        the sender's working directory, an absolute path
//   name ...      the names from the sender's command line, none for "raise"
//
// The folder and the names are the bytes the sender's system gave it (not
// always UTF-8; see localname), so any file the sender could open can be
// named. NUL is the one byte no file name holds, so it alone ends a field and
// a line break stays part of a name. Nothing else is in a message: it can
// only ever name files for the player to play or queue.
//
// The player answers a message it took with one byte, Accepted, and drops the
// connection without an answer for anything else.
namespace instancemessage {

enum class Request { Play, Enqueue, Raise };

struct Message {
    Request request = Request::Play;
    QString folder;
    QStringList names;

    bool operator==(const Message &) const = default;
};

inline constexpr QByteArrayView Magic = "quorvin 1";
// The length field's size.
inline constexpr qsizetype LengthBytes = 4;
// The largest body and the most names taken; a command line seldom comes
// near either, and a sender past them is not a second start of ours.
inline constexpr qsizetype MaxBodyBytes = 1024 * 1024;
inline constexpr qsizetype MaxNames = 10000;
inline constexpr char Accepted = '\x01';

// The whole message, length first.
QByteArray encode(const Message &message);

// The body's length read from the first LengthBytes bytes of `header`.
uint32_t bodyLength(QByteArrayView header);

// What a body holds, or why it is no message of ours: `error` says it, for
// the log, and `message` is then empty.
struct Decoded {
    std::optional<Message> message;
    QString error;
};
Decoded decode(QByteArrayView body);

// The name to start for `name` as given in `folder`. A relative path is taken
// in that folder, as the sender's own command line would have read it: a name
// that exists there, or one without "scheme://" in front. Addresses and
// absolute paths stay as they are; whether the player opens them is decided
// as for any name (see mediaaddress.h).
QString resolvedName(const QString &folder, const QString &name);

} // namespace instancemessage
