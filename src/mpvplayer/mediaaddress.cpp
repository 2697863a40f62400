/*
 * Turns the name of a medium into the bytes handed to the engine, or into nothing when it is
 * refused. A name without a scheme, or one that exists on disk, becomes a local path; a file URL
 * becomes the path it spells; other addresses pass only if their scheme is listed in Schemes.
 */
#include <QDir>
#include <QUrl>
#include <algorithm>
#include <mpvplayer/localname.h>
#include <mpvplayer/mediaaddress.h>

namespace mediaaddress {

namespace {

QByteArray localPath(const QString &name)
{
    const QByteArray bytes = localname::toBytes(name);
    if (QDir::isAbsolutePath(name) || name.startsWith(QLatin1String("./"))) {
        return bytes;
    }
    return QByteArrayLiteral("./") + bytes;
}

// "file:///path" as the path's bytes (its %-escapes may spell any byte);
// nothing for a file on another host or a path holding NUL.
std::optional<QByteArray> filePath(const QString &name)
{
    const QUrl url(name, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile() ||
        !(url.host().isEmpty() || url.host() == QLatin1String("localhost"))) {
        return std::nullopt;
    }
    // Taken still encoded, so that "%E9" yields the single byte E9 even though it is not valid
    // UTF-8.
    const QByteArray path =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (path.isEmpty() || path.contains('\0')) {
        return std::nullopt;
    }
    return path;
}

} // namespace

QStringView schemeOf(QStringView name)
{
    const qsizetype end = name.indexOf(QLatin1String("://"));
    if (end < 1) {
        return {};
    }
    for (qsizetype i = 0; i < end; ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool other = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
        if (!letter && !(i > 0 && other)) {
            return {};
        }
    }
    return name.first(end);
}

bool isFileScheme(QStringView scheme)
{
    return scheme.compare(QLatin1String("file"), Qt::CaseInsensitive) == 0;
}

bool isPlayerScheme(QStringView scheme)
{
    return std::any_of(Schemes.begin(), Schemes.end(), [&](QLatin1StringView s) {
        return scheme.compare(s, Qt::CaseInsensitive) == 0;
    });
}

std::optional<QByteArray> engineName(const QString &name)
{
    // A NUL would cut the name short where it is read as a C string.
    if (name.isEmpty() || name.contains(QChar(0))) {
        return std::nullopt;
    }
    const QStringView scheme = schemeOf(name);
    // The disk is asked before the scheme is judged, so an existing file opens whatever its name
    // looks like.
    if (scheme.isEmpty() || localname::exists(name)) {
        return localPath(name);
    }
    if (isFileScheme(scheme)) {
        return filePath(name);
    }
    if (!isPlayerScheme(scheme)) {
        return std::nullopt;
    }
    return localname::toBytes(name);
}

} // namespace mediaaddress
