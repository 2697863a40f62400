#pragma once

#include <QColor>
#include <QStringList>

namespace subtitlestyle {

// The engine option texts that draw subtitles in this font family and colour
// at this size in points, bold, with a black shadow, near the bottom, over
// whatever styles a subtitle file brings. The colour's alpha is not used.
QStringList options(const QString &fontFamily, int sizePoints, const QColor &color);

} // namespace subtitlestyle
