/*
 * Builds a list of name=value texts from a font, size and colour, swapping the colour's byte order
 * and doubling the size.
 */
#include "mainwindow/subtitlestyle.h"

QStringList subtitleStyleOptions(const QString &fontName, int sizePoints, uint32_t bgr)
{
    // The engine wants opaque alpha first, then red, green and blue.
    const QString hex = QString::number(bgr, 16).toUpper().rightJustified(6, QLatin1Char('0'));
    // Counting from the right drops a nonzero top byte, which makes the text longer than six
    // digits; 0x0080FF gives blue 00, green 80, red FF, so #FFFF8000.
    const QString blue = hex.mid(hex.size() - 6, 2);
    const QString green = hex.mid(hex.size() - 4, 2);
    const QString red = hex.mid(hex.size() - 2, 2);
    return {QStringLiteral("sub-ass-override=force"),
            QStringLiteral("sub-color=#FF") + red + green + blue,
            QStringLiteral("sub-shadow-color=#000000"),
            QStringLiteral("sub-font=") + fontName,
            QStringLiteral("sub-bold=yes"),
            QStringLiteral("sub-font-size=") + QString::number(2 * sizePoints),
            QStringLiteral("sub-pos=95")};
}
