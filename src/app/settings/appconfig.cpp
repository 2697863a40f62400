/*
 * Carries the settings between an AppConfig and the lines of an IniFile, and converts colours
 * between hex text, a BGR number and QColor. Reading repairs bad values one by one, so one broken
 * entry does not cost the others. Section and key names must stay the same in readAppConfig and
 * writeAppConfig, or a saved value would not be found again.
 */
#include "settings/appconfig.h"

#include "settings/inifile.h"

#include <QColor>
#include <algorithm>

namespace {

const QString Subtitles = QStringLiteral("Subtitles");
const QString Screenshot = QStringLiteral("Screenshot");
const QString Window = QStringLiteral("Window");
const QString Audio = QStringLiteral("Audio");

constexpr uint32_t White = 0xFFFFFF;

} // namespace

AppConfig readAppConfig(const IniFile &ini)
{
    // An untouched instance, so the fallbacks come from the initialisers in the struct and are not
    // repeated here.
    const AppConfig defaults;
    AppConfig c;
    c.subtitleSize = ini.readInteger(Subtitles, QStringLiteral("Size"), defaults.subtitleSize);
    c.subtitleName = ini.readString(Subtitles, QStringLiteral("Name"), defaults.subtitleName);
    // A missing entry reads as an empty string, which parseColorHex refuses, so it ends as white
    // like a malformed one.
    const std::optional<uint32_t> color =
        parseColorHex(ini.readString(Subtitles, QStringLiteral("Color"), QString()));
    // "FF0000FF" parses, but its top byte is set, so it gives white; "0000FF" gives 0x0000FF, pure
    // red.
    c.subtitleColor = color && *color <= 0xFFFFFF ? *color : White;
    c.screenshotLocation =
        ini.readInteger(Screenshot, QStringLiteral("Location"), defaults.screenshotLocation);
    if (c.screenshotLocation < -1 || c.screenshotLocation > 2) {
        c.screenshotLocation = defaults.screenshotLocation;
    }
    c.screenshotPath = ini.readString(Screenshot, QStringLiteral("Path"), defaults.screenshotPath);
    c.windowLeft = ini.readInteger(Window, QStringLiteral("Left"), defaults.windowLeft);
    c.windowTop = ini.readInteger(Window, QStringLiteral("Top"), defaults.windowTop);
    c.windowWidth = ini.readInteger(Window, QStringLiteral("Width"), defaults.windowWidth);
    c.windowHeight = ini.readInteger(Window, QStringLiteral("Height"), defaults.windowHeight);
    // A number out of range goes to the nearer end, 150 to 100 and -5 to 0, while text that is no
    // number takes the default.
    c.volume =
        std::clamp(ini.readInteger(Audio, QStringLiteral("Volume"), defaults.volume), 0, 100);
    return c;
}

void writeAppConfig(IniFile &ini, const AppConfig &c)
{
    ini.writeInteger(Subtitles, QStringLiteral("Size"), c.subtitleSize);
    ini.writeString(Subtitles, QStringLiteral("Name"), c.subtitleName);
    ini.writeString(Subtitles, QStringLiteral("Color"), formatColorHex(c.subtitleColor));
    ini.writeInteger(Screenshot, QStringLiteral("Location"), c.screenshotLocation);
    ini.writeString(Screenshot, QStringLiteral("Path"), c.screenshotPath);
    ini.writeInteger(Window, QStringLiteral("Left"), c.windowLeft);
    ini.writeInteger(Window, QStringLiteral("Top"), c.windowTop);
    ini.writeInteger(Window, QStringLiteral("Width"), c.windowWidth);
    ini.writeInteger(Window, QStringLiteral("Height"), c.windowHeight);
    ini.writeInteger(Audio, QStringLiteral("Volume"), c.volume);
}

QString formatColorHex(uint32_t bgr)
{
    // 255 becomes "ff", then "FF", then "0000FF". Padding does not shorten, so a value above
    // 0xFFFFFF keeps its extra digits.
    return QString::number(bgr, 16).toUpper().rightJustified(6, u'0');
}

std::optional<uint32_t> parseColorHex(const QString &text)
{
    // Eight digits of four bits fill the 32-bit value exactly, so the shift below cannot lose a
    // digit.
    if (text.isEmpty() || text.size() > 8) {
        return std::nullopt;
    }
    uint32_t value = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        uint32_t digit = 0;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if (c >= u'a' && c <= u'f') {
            digit = c - u'a' + 10;
        } else if (c >= u'A' && c <= u'F') {
            digit = c - u'A' + 10;
        } else {
            return std::nullopt;
        }
        // For "1F" the value goes from 1 to 1 * 16 + 15 = 31.
        value = value << 4 | digit;
    }
    return value;
}

QColor colorFromBgr(uint32_t bgr)
{
    return QColor(int(bgr & 0xFF), int(bgr >> 8 & 0xFF), int(bgr >> 16 & 0xFF));
}

uint32_t bgrFromColor(const QColor &c)
{
    // Inverse of colorFromBgr for values up to 0xFFFFFF. Alpha is dropped, which keeps the top
    // byte zero, as readAppConfig requires.
    return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}
