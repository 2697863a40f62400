#include "playlistfile.h"

#include "regularfile.h"
#include "writeall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace playlistfile {

namespace {

// The next CR or LF at or after a place, one code unit at a time.
template <typename Char> class LineEnds {
public:
    LineEnds(const Char *, const Char *end) : m_end(end) {}
    const Char *next(const Char *from) const
    {
        while (from != m_end && *from != Char('\r') && *from != Char('\n')) {
            ++from;
        }
        return from;
    }

private:
    const Char *m_end;
};

// In bytes memchr finds them, many times faster than a loop over a file of
// hundreds of megabytes. Each kind is looked for again only once passed, so
// a file of CR ends alone is not searched to its end for an LF at each line.
template <> class LineEnds<char> {
public:
    LineEnds(const char *begin, const char *end)
        : m_end(end), m_lf(find(begin, '\n')), m_cr(find(begin, '\r'))
    {}
    const char *next(const char *from)
    {
        if (m_lf < from) {
            m_lf = find(from, '\n');
        }
        if (m_cr < from) {
            m_cr = find(from, '\r');
        }
        return std::min(m_lf, m_cr);
    }

private:
    const char *find(const char *from, char c) const
    {
        // Never an empty range: the bytes of an empty file may be no pointer.
        const void *at = from == m_end ? nullptr : std::memchr(from, c, size_t(m_end - from));
        return at ? static_cast<const char *>(at) : m_end;
    }

    const char *m_end;
    const char *m_lf;
    const char *m_cr;
};

// Calls lineFound(begin, end) for every line of [begin, end); CR LF, LF and CR
// each end a line and a last line without an end counts. Works on bytes or on
// UTF-16 code units alike, since both encode CR and LF as themselves.
template <typename Char, typename LineFound>
void forEachLine(const Char *begin, const Char *end, LineFound lineFound)
{
    LineEnds<Char> ends(begin, end);
    const Char *lineStart = begin;
    for (const Char *p = ends.next(begin); p != end; p = ends.next(p + 1)) {
        lineFound(lineStart, p);
        if (*p == Char('\r') && p + 1 != end && p[1] == Char('\n')) {
            ++p;
        }
        lineStart = p + 1;
    }
    if (lineStart != end) {
        lineFound(lineStart, end);
    }
}

// Leaves out, and counts, the entries longer than MaxEntryBytes as they would
// be saved, so that whatever is read can be saved and read back whole.
class LengthLimit {
public:
    // A line of the UTF-8 form: decoding never makes one shorter (a byte that
    // is not UTF-8 becomes U+FFFD, three bytes), so a line past the limit is
    // left out before it is decoded, however long it is.
    bool admitsUtf8Line(qsizetype bytes) { return admit(bytes <= MaxEntryBytes); }

    bool admits(QStringView entry)
    {
        // Three bytes a unit at most: most entries are settled by their size.
        return admit(entry.size() * 3 <= MaxEntryBytes || utf8Length(entry) <= MaxEntryBytes);
    }

    qsizetype leftOut() const { return m_leftOut; }

private:
    bool admit(bool fits)
    {
        m_leftOut += fits ? 0 : 1;
        return fits;
    }

    static qsizetype utf8Length(QStringView text)
    {
        qsizetype bytes = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t unit = text[i].unicode();
            if (unit < 0x80) {
                bytes += 1;
            } else if (unit < 0x800) {
                bytes += 2;
            } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
                       text[i + 1].isLowSurrogate()) {
                bytes += 4;
                ++i;
            } else {
                bytes += 3;
            }
        }
        return bytes;
    }

    qsizetype m_leftOut = 0;
};

// Splits into lines, the header check included. A huge file goes through here
// on a worker thread, so the UTF-8 case decodes line by line: decoding the
// whole file first would hold a second, twice as large copy of it.
std::optional<QStringList> splitLines(QStringView text, LengthLimit &limit)
{
    QStringList lines;
    bool first = true;
    bool valid = false;
    forEachLine(text.data(), text.data() + text.size(), [&](const QChar *b, const QChar *e) {
        if (first) {
            first = false;
            valid = QStringView(b, e) == header;
            return;
        }
        if (valid && limit.admits(QStringView(b, e))) {
            lines.append(QString(b, e - b));
        }
    });
    if (!valid) {
        return std::nullopt;
    }
    return lines;
}

// The byte-order mark is taken off before the lines are split: a U+FEFF that
// opens a line after it is a character of that line, which QString::fromUtf8
// and a default decoder would drop as if it were another mark.
constexpr auto KeepInitialFeff =
    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

std::optional<QStringList> splitUtf8Lines(const char *begin, const char *end, LengthLimit &limit)
{
    // Entries are about one per 60 bytes in real lists; reserving saves the
    // list's repeated regrowth on a million of them.
    QStringList lines;
    lines.reserve((end - begin) / 64);
    QStringDecoder decoder(QStringConverter::Utf8, KeepInitialFeff);
    bool first = true;
    bool valid = false;
    forEachLine(begin, end, [&](const char *b, const char *e) {
        if (first) {
            first = false;
            valid = QByteArrayView(b, e) == QByteArrayView(header.data(), header.size());
            return;
        }
        if (!valid || !limit.admitsUtf8Line(e - b)) {
            return;
        }
        QString entry = decoder(QByteArrayView(b, e));
        if (limit.admits(entry)) {
            lines.append(std::move(entry));
        }
    });
    if (!valid) {
        return std::nullopt;
    }
    lines.squeeze();
    return lines;
}

QString describe(const QString &path, const QString &reason)
{
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
}

// The whole of a regular file of at most MaxFileBytes, or nothing with the
// reason. The size is taken from the file system before a byte is read, and
// a file that grows past the limit while it is read is refused all the same.
std::optional<QByteArray> readWithinLimit(const QString &path, QString *why)
{
    QFile file;
    if (!regularfile::open(file, path, why)) {
        return std::nullopt;
    }
    const auto tooLarge = [why] {
        *why = QCoreApplication::translate(
            "PlaylistFile", "larger than 256 MiB, the most a playlist file may hold");
        return std::nullopt;
    };
    if (file.size() > MaxFileBytes) {
        return tooLarge();
    }
    QByteArray bytes(file.size(), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const qint64 read = file.read(bytes.data() + got, bytes.size() - got);
        if (read < 0) {
            *why = file.errorString();
            return std::nullopt;
        }
        if (read == 0) {
            break;
        }
        got += read;
    }
    bytes.truncate(got);
    // A file still being written may have grown since its size was taken.
    for (;;) {
        const QByteArray more = file.read(qint64(1) << 16);
        if (more.isEmpty()) {
            if (file.error() != QFileDevice::NoError) {
                *why = file.errorString();
                return std::nullopt;
            }
            return bytes;
        }
        if (bytes.size() + more.size() > MaxFileBytes) {
            return tooLarge();
        }
        bytes += more;
    }
}

} // namespace

std::optional<QStringList> parse(const QByteArray &bytes, qsizetype *tooLong)
{
    LengthLimit limit;
    std::optional<QStringList> lines;
    const QByteArrayView data(bytes);
    const bool le = data.startsWith("\xFF\xFE");
    if (data.startsWith("\xEF\xBB\xBF")) {
        lines = splitUtf8Lines(data.data() + 3, data.data() + data.size(), limit);
    } else if (le || data.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               KeepInitialFeff);
        const QString text = decoder(data.sliced(2));
        lines = splitLines(text, limit);
    } else {
        lines = splitUtf8Lines(data.data(), data.data() + data.size(), limit);
    }
    if (tooLong) {
        *tooLong = lines ? limit.leftOut() : 0;
    }
    return lines;
}

QByteArray serialize(const QStringList &entries)
{
    QByteArray out;
    qsizetype size = header.size() + 2;
    for (const QString &entry : entries) {
        size += entry.size() + 2; // exact for ASCII, a good first guess otherwise
    }
    out.reserve(size);
    out.append(header.data(), header.size());
    out.append("\r\n");
    for (const QString &entry : entries) {
        out.append(entry.toUtf8());
        out.append("\r\n");
    }
    return out;
}

std::optional<QByteArray> readBytes(const QString &path, QString *errorText)
{
    QString why;
    std::optional<QByteArray> bytes = readWithinLimit(path, &why);
    if (!bytes) {
        *errorText = describe(path, why);
    }
    return bytes;
}

ReadResult resultOf(const QByteArray &bytes)
{
    ReadResult result;
    std::optional<QStringList> entries = parse(bytes, &result.tooLongEntries);
    if (!entries) {
        result.status = ReadResult::Status::NotAPlaylist;
        return result;
    }
    result.status = ReadResult::Status::Ok;
    result.entries = std::move(*entries);
    result.entriesWithNul = takeOutEntriesWithNul(result.entries);
    return result;
}

ReadResult readFile(const QString &path)
{
    ReadResult result;
    const std::optional<QByteArray> bytes = readBytes(path, &result.errorText);
    return bytes ? resultOf(*bytes) : result;
}

bool writeFile(const QString &path, const QStringList &entries, QString *errorText)
{
    return writeBytes(path, serialize(entries), errorText);
}

bool writeBytes(const QString &path, const QByteArray &bytes, QString *errorText)
{
    QSaveFile file(path);
    // Unbuffered: a short list would wait in the buffer until commit(), which
    // does not notice a write failing there and puts a cut file in place.
    // Written straight through, a failure shows at once, with its reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !writeAll(file, bytes) ||
        !file.commit()) {
        if (errorText) {
            *errorText = describe(path, file.errorString());
        }
        return false;
    }
    return true;
}

qsizetype takeOutEntriesWithNul(QStringList &entries)
{
    return entries.removeIf([](const QString &entry) { return entry.contains(QChar(0)); });
}

QString withExtension(const QString &fileName)
{
    if (!QFileInfo(fileName).suffix().isEmpty()) {
        return fileName;
    }
    // "name." has an empty suffix too: complete it instead of doubling the dot.
    return fileName.endsWith(QLatin1Char('.')) ? fileName + extension.sliced(1)
                                               : fileName + extension;
}

} // namespace playlistfile
