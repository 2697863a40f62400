#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The playlist file: the header line "**QVP Playlist**", then one entry per
// line. Written as UTF-8 without a byte-order mark and with CR LF after every
// line, the last one included; read leniently (UTF-8 and UTF-16 byte-order
// marks, CR LF, LF or CR line ends, a last line without an end).
namespace playlistfile {

inline constexpr QLatin1StringView header("**QVP Playlist**");
inline constexpr QLatin1StringView extension(".qpl");

// The largest playlist file read, 256 MiB: a list of a million long names
// takes some 100 MiB. Anything larger is refused by its size, unread.
inline constexpr qint64 MaxFileBytes = qint64(256) << 20;
// The longest entry kept, 32 KiB as it is saved (UTF-8): eight times the
// longest path Linux takes, and room for any URL a player is given. Longer
// lines are left out: fitting one of megabytes into the grid held the window
// for minutes.
inline constexpr qsizetype MaxEntryBytes = qsizetype(32) << 10;

// The entry lines of a playlist file, in file order and not de-duplicated (an
// empty line is an entry too), or nothing when the bytes are not a playlist:
// no line at all, or a first line other than the header, letter case included.
// Lines longer than MaxEntryBytes are left out; tooLong, when given, gets how
// many.
std::optional<QStringList> parse(const QByteArray &bytes, qsizetype *tooLong = nullptr);

// The bytes of a playlist file holding entries in the given order.
QByteArray serialize(const QStringList &entries);

struct ReadResult {
    enum class Status { Ok, Unreadable, NotAPlaylist };
    Status status = Status::Unreadable;
    QStringList entries; // when Ok
    QString errorText;   // when Unreadable: names the file and the system's reason
    // Entries left out because they held a NUL byte: no file name holds one,
    // and the engine would read such a name cut short, as another file.
    qsizetype entriesWithNul = 0;
    qsizetype tooLongEntries = 0; // when Ok: lines left out for their length
    // Another player's playlist (see playlistformats) may give titles, one
    // for each entry (empty where none is given; no titles at all from a
    // .qpl), and lines naming neither a file nor an address, which are left
    // out and counted.
    QStringList titles;
    qsizetype skippedLines = 0;
};

// Takes the entries holding a NUL character out of the list; answers how many.
qsizetype takeOutEntriesWithNul(QStringList &entries);

// Reads and parses the file at path. Only a regular file of at most
// MaxFileBytes is read; a named pipe, a device, a socket or a folder is
// Unreadable at once, without waiting for a writer.
ReadResult readFile(const QString &path);

// The reading half of readFile: the whole file, or nothing with errorText
// (file and reason).
std::optional<QByteArray> readBytes(const QString &path, QString *errorText);
// The parsing half of readFile, for the bytes of a file.
ReadResult resultOf(const QByteArray &bytes);

// Replaces the file at path in one step: until the new content is complete on
// disk the old file stays as it was, so a failed save never leaves half a
// playlist. On failure returns false and sets errorText (file and reason).
bool writeFile(const QString &path, const QStringList &entries, QString *errorText = nullptr);
// The same for any bytes.
bool writeBytes(const QString &path, const QByteArray &bytes, QString *errorText = nullptr);

// A name the user typed without an extension gets ".qpl", as the file dialogs do.
QString withExtension(const QString &fileName);

} // namespace playlistfile
