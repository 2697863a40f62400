#include "playlistfile.h"

#include "writeall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace playlistfile {

namespace {

// Calls lineFound(begin, end) for every line of [begin, end); CR LF, LF and CR
// each end a line and a last line without an end counts. Works on bytes or on
// UTF-16 code units alike, since both encode CR and LF as themselves.
template <typename Char, typename LineFound>
void forEachLine(const Char *begin, const Char *end, LineFound lineFound)
{
    const Char *lineStart = begin;
    for (const Char *p = begin; p != end; ++p) {
        if (*p != Char('\r') && *p != Char('\n')) {
            continue;
        }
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

// Splits into lines, the header check included. A huge file goes through here
// on a worker thread, so the UTF-8 case decodes line by line: decoding the
// whole file first would hold a second, twice as large copy of it.
std::optional<QStringList> splitLines(QStringView text)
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
        if (valid) {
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

std::optional<QStringList> splitUtf8Lines(const char *begin, const char *end)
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
        if (valid) {
            lines.append(decoder(QByteArrayView(b, e)));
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

} // namespace

std::optional<QStringList> parse(const QByteArray &bytes)
{
    const QByteArrayView data(bytes);
    if (data.startsWith("\xEF\xBB\xBF")) {
        return splitUtf8Lines(data.data() + 3, data.data() + data.size());
    }
    const bool le = data.startsWith("\xFF\xFE");
    if (le || data.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               KeepInitialFeff);
        const QString text = decoder(data.sliced(2));
        return splitLines(text);
    }
    return splitUtf8Lines(data.data(), data.data() + data.size());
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

ReadResult readFile(const QString &path)
{
    ReadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.errorText = describe(path, file.errorString());
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.errorText = describe(path, file.errorString());
        return result;
    }
    std::optional<QStringList> entries = parse(bytes);
    if (!entries) {
        result.status = ReadResult::Status::NotAPlaylist;
        return result;
    }
    result.status = ReadResult::Status::Ok;
    result.entries = std::move(*entries);
    result.entriesWithNul = takeOutEntriesWithNul(result.entries);
    return result;
}

bool writeFile(const QString &path, const QStringList &entries, QString *errorText)
{
    QSaveFile file(path);
    const QByteArray bytes = serialize(entries);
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
