/*
 * Turns a font, a size and a colour into name=value texts for the engine, with hexByte writing the
 * colour channels and option joining each name to its value.
 */
#include "subtitlestyle.h"

#include "mpvproperties.h"

namespace subtitlestyle {

namespace {

QString hexByte(int value)
{
    // Padding keeps each channel two digits wide: 10 gives 0A, not A, which would shift the digits
    // after it.
    return QString::number(value & 0xFF, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

QString option(const char *name, const QString &value)
{
    return QString::fromLatin1(name) + u'=' + value;
}

} // namespace

QStringList options(const QString &fontFamily, int sizePoints, const QColor &color)
{
    // The engine wants opaque alpha first, then red, green and blue.
    const QString engineColor = QStringLiteral("#FF") + hexByte(color.red()) +
                                hexByte(color.green()) + hexByte(color.blue());
    // The point size is doubled here, so 20 points is passed as 40.
    return {option(mpvprop::SubtitleAssOverride, QStringLiteral("force")),
            option(mpvprop::SubtitleColor, engineColor),
            option(mpvprop::SubtitleShadowColor, QStringLiteral("#000000")),
            option(mpvprop::SubtitleFont, fontFamily),
            option(mpvprop::SubtitleBold, QStringLiteral("yes")),
            option(mpvprop::SubtitleFontSize, QString::number(2 * sizePoints)),
            option(mpvprop::SubtitlePosition, QStringLiteral("95"))};
}

} // namespace subtitlestyle
