/*
 * Makes the main window's texts, and one rounded ratio, from plain values. The functions keep no
 * state, so they can be called in any order.
 */
#include "mainwindow/displaytext.h"

#include <cmath>
#include <mpvplayer/localname.h>

namespace displaytext {

QString fileNamePart(const QString &path)
{
    // Stays -1 when no separator is found, so that mid(0) returns the whole text. A path that ends
    // in a separator gives an empty name.
    qsizetype cut = -1;
    for (const QChar separator : {QLatin1Char('\\'), QLatin1Char('/'), QLatin1Char(':')}) {
        cut = std::max(cut, path.lastIndexOf(separator));
    }
    return path.mid(cut + 1);
}

QString visibleText(const QString &text)
{
    QString shown = localname::shown(text);
    for (QChar &c : shown) {
        const char16_t code = c.unicode();
        // These codes and DEL are in the Other_Control category too, so their branches have to
        // come before the general one.
        if (code < 0x20) {
            c = QChar(char16_t(0x2400 + code));
        } else if (code == 0x7F) {
            c = QChar(char16_t(0x2421));
        } else if (c.category() == QChar::Other_Control || code == 0x2028 || code == 0x2029) {
            c = QChar(QChar::ReplacementCharacter);
        }
    }
    return shown;
}

QString windowCaption(const QString &path)
{
    return visibleText(fileNamePart(path)) + QStringLiteral(" - ") + QLatin1String(ProgramTitle);
}

QString formatTime(int64_t ms)
{
    constexpr int64_t day = 24LL * 3600 * 1000;
    int64_t ofDay = ms % day;
    // The remainder keeps the sign of ms: -1000 becomes 86399000 here and shows as 23:59:59.
    if (ofDay < 0) {
        ofDay += day;
    }
    const int64_t seconds = ofDay / 1000;
    return QString::asprintf("%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                             static_cast<long long>(seconds / 60 % 60),
                             static_cast<long long>(seconds % 60));
}

int32_t roundedRatio(int64_t numerator, int64_t denominator)
{
    if (denominator == 0) {
        return 0;
    }
    const double ratio =
        std::nearbyint(static_cast<double>(numerator) / static_cast<double>(denominator));
    // Tested before the cast, because converting a double outside the range of int32_t is
    // undefined.
    if (!std::isfinite(ratio) || ratio > 2147483647.0 || ratio < -2147483648.0) {
        return 0;
    }
    return static_cast<int32_t>(ratio);
}

QString speedText(uint16_t percent)
{
    // Two decimals at most, trailing zeros dropped; never the locale's comma.
    QString number = QString::number(percent / 100) + u'.' +
                     QStringLiteral("%1").arg(percent % 100, 2, 10, QLatin1Char('0'));
    // The point stops this loop, so zeros before it survive: 150 goes from "1.50" to "1.5", and
    // 1000 from "10.00" through "10." to "10".
    while (number.endsWith(u'0')) {
        number.chop(1);
    }
    if (number.endsWith(u'.')) {
        number.chop(1);
    }
    return number + u'x';
}

} // namespace displaytext
