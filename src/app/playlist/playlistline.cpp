#include "playlistline.h"

#include "playlistfile.h"

#include <QDir>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>
#include <mpvplayer/localname.h>
#include <mpvplayer/mediaaddress.h>

namespace playlistline {

namespace {

// "file:///path" as the path, its %-escapes spelling the name's bytes; nothing
// for a file on another machine or a path holding NUL. Tolerant of the spaces
// and other letters that many programs write into these addresses unescaped.
std::optional<QString> filePath(const QString &address)
{
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid() || !url.isLocalFile() ||
        !(url.host().isEmpty() || url.host() == QLatin1String("localhost"))) {
        return std::nullopt;
    }
#ifdef Q_OS_WIN
    const QString path = url.toLocalFile();
    if (path.isEmpty() || path.contains(QChar(0))) {
        return std::nullopt;
    }
    return path;
#else
    const QByteArray path =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (path.isEmpty() || path.contains('\0')) {
        return std::nullopt;
    }
    return localname::fromBytes(path);
#endif
}

// Not QDir::isAbsolutePath, which takes ":name" for one of Qt's resources:
// such a line is a file beside the playlist.
bool isAbsolutePath(const QString &name)
{
#ifdef Q_OS_WIN
    const bool drive = name.size() >= 3 && name[0].isLetter() && name[1] == u':' &&
                       (name[2] == u'/' || name[2] == u'\\');
    return drive || name.startsWith(u'/') || name.startsWith(u'\\');
#else
    return name.startsWith(u'/');
#endif
}

// A name's bytes as text, each byte that is not UTF-8 kept (see localname).
// Most lines are UTF-8 throughout, and Qt's own decoder takes them many times
// faster. It is told to keep a U+FEFF that opens the line: that is a letter of
// the name, the file's byte-order mark being gone already.
QString utf8Name(QByteArrayView line)
{
    if (!line.isValidUtf8()) {
        return localname::fromBytes(line);
    }
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    return decoder(line);
}

bool fitsAnEntry(const QString &entry)
{
    // Three bytes a unit at most: most entries are settled by their size.
    return entry.size() * 3 <= playlistfile::MaxEntryBytes ||
           entry.toUtf8().size() <= playlistfile::MaxEntryBytes;
}

} // namespace

Encoding guessEncoding(QByteArrayView bytes)
{
    return bytes.isValidUtf8() ? Encoding::Utf8 : Encoding::Latin1;
}

QByteArrayView withoutByteOrderMark(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
}

bool isBlank(QByteArrayView line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

QString text(QByteArrayView bytes, Encoding encoding)
{
    return encoding == Encoding::Utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

bool isAddress(QStringView name)
{
    const QStringView scheme = mediaaddress::schemeOf(name);
    return !scheme.isEmpty() &&
           (mediaaddress::isFileScheme(scheme) || mediaaddress::isPlayerScheme(scheme));
}

std::optional<QString> entryOf(QByteArrayView line, Encoding encoding, const QString &folder)
{
    if (line.isEmpty() || line.contains('\0')) {
        return std::nullopt;
    }
    const QString name = encoding == Encoding::Utf8 ? utf8Name(line) : QString::fromLatin1(line);
    const QStringView scheme = mediaaddress::schemeOf(name);
    if (!scheme.isEmpty()) {
        if (mediaaddress::isFileScheme(scheme)) {
            return filePath(name);
        }
        if (mediaaddress::isPlayerScheme(scheme)) {
            return name;
        }
        return std::nullopt;
    }
    return absoluteEntry(name, folder);
}

QString absoluteEntry(const QString &entry, const QString &folder)
{
    if (isAbsolutePath(entry) || isAddress(entry)) {
        return entry;
    }
    return QDir::cleanPath(folder + u'/' + entry);
}

void Found::take(QByteArrayView line, QByteArrayView title, Encoding encoding,
                 const QString &folder)
{
    // A file address spells a byte in three at most ("%41"), so a line of up
    // to three times the limit, and its scheme and host, may still name an
    // entry within it. A longer one is left out before it is decoded, however
    // long it is.
    if (line.size() > 4 * playlistfile::MaxEntryBytes) {
        ++tooLong;
        return;
    }
    std::optional<QString> entry = entryOf(line, encoding, folder);
    if (!entry) {
        ++skipped;
        return;
    }
    if (!fitsAnEntry(*entry)) {
        ++tooLong;
        return;
    }
    QString shownTitle;
    if (title.size() <= playlistfile::MaxEntryBytes) {
        shownTitle = text(title, encoding);
        if (!fitsAnEntry(shownTitle)) {
            shownTitle.clear();
        }
    }
    entries.append(std::move(*entry));
    titles.append(std::move(shownTitle));
}

} // namespace playlistline
