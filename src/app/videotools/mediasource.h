#pragma once

#include <QString>

namespace videotools {

// The local path of what plays: the path itself, or the path of a "file://"
// URL. Empty for a stream URL ("https://...", "rtmp://...") and for empty text.
QString localFilePath(const QString &fileOrUrl);

// True for a URL that names no local file.
bool isStreamUrl(const QString &fileOrUrl);

} // namespace videotools
