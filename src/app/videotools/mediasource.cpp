#include "mediasource.h"

#include <QRegularExpression>
#include <QUrl>

namespace videotools {

namespace {

// A URL scheme of two letters or more, so that a drive letter ("D:/") is never
// taken for one.
bool hasUrlScheme(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+://"));
    return scheme.match(text).hasMatch();
}

} // namespace

QString localFilePath(const QString &fileOrUrl)
{
    if (!hasUrlScheme(fileOrUrl)) {
        return fileOrUrl;
    }
    const QUrl url(fileOrUrl);
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

bool isStreamUrl(const QString &fileOrUrl)
{
    return !fileOrUrl.isEmpty() && localFilePath(fileOrUrl).isEmpty();
}

} // namespace videotools
