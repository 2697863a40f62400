#include "settings/appconfig.h"

#include "settings/inifile.h"

#include <QColor>
#include <QCoreApplication>
#include <algorithm>

namespace {

const QString Subtitles = QStringLiteral("Subtitles");
const QString Screenshot = QStringLiteral("Screenshot");
const QString Window = QStringLiteral("Window");
const QString Audio = QStringLiteral("Audio");

constexpr uint32_t White = 0xFFFFFF;

} // namespace

AppConfig ReadAppConfig(const IniFile &ini)
{
    const AppConfig defaults;
    AppConfig c;
    c.SubtitleSize = ini.ReadInteger(Subtitles, QStringLiteral("Size"), defaults.SubtitleSize);
    c.SubtitleName = ini.ReadString(Subtitles, QStringLiteral("Name"), defaults.SubtitleName);
    const std::optional<uint32_t> color =
        ParseColorHex(ini.ReadString(Subtitles, QStringLiteral("Color"), QString()));
    c.SubtitleColor = color && *color <= 0xFFFFFF ? *color : White;
    c.ScreenshotLocation =
        ini.ReadInteger(Screenshot, QStringLiteral("Location"), defaults.ScreenshotLocation);
    if (c.ScreenshotLocation < -1 || c.ScreenshotLocation > 2) {
        c.ScreenshotLocation = defaults.ScreenshotLocation;
    }
    c.ScreenshotPath = ini.ReadString(Screenshot, QStringLiteral("Path"), defaults.ScreenshotPath);
    c.WindowLeft = ini.ReadInteger(Window, QStringLiteral("Left"), defaults.WindowLeft);
    c.WindowTop = ini.ReadInteger(Window, QStringLiteral("Top"), defaults.WindowTop);
    c.WindowWidth = ini.ReadInteger(Window, QStringLiteral("Width"), defaults.WindowWidth);
    c.WindowHeight = ini.ReadInteger(Window, QStringLiteral("Height"), defaults.WindowHeight);
    c.Volume =
        std::clamp(ini.ReadInteger(Audio, QStringLiteral("Volume"), defaults.Volume), 0, 100);
    return c;
}

void WriteAppConfig(IniFile &ini, const AppConfig &c)
{
    ini.WriteInteger(Subtitles, QStringLiteral("Size"), c.SubtitleSize);
    ini.WriteString(Subtitles, QStringLiteral("Name"), c.SubtitleName);
    ini.WriteString(Subtitles, QStringLiteral("Color"), FormatColorHex(c.SubtitleColor));
    ini.WriteInteger(Screenshot, QStringLiteral("Location"), c.ScreenshotLocation);
    ini.WriteString(Screenshot, QStringLiteral("Path"), c.ScreenshotPath);
    ini.WriteInteger(Window, QStringLiteral("Left"), c.WindowLeft);
    ini.WriteInteger(Window, QStringLiteral("Top"), c.WindowTop);
    ini.WriteInteger(Window, QStringLiteral("Width"), c.WindowWidth);
    ini.WriteInteger(Window, QStringLiteral("Height"), c.WindowHeight);
    ini.WriteInteger(Audio, QStringLiteral("Volume"), c.Volume);
}

QString FormatColorHex(uint32_t bgr)
{
    return QString::number(bgr, 16).toUpper().rightJustified(6, u'0');
}

std::optional<uint32_t> ParseColorHex(const QString &text)
{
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
        value = value << 4 | digit;
    }
    return value;
}

QColor ColorFromBgr(uint32_t bgr)
{
    return QColor(int(bgr & 0xFF), int(bgr >> 8 & 0xFF), int(bgr >> 16 & 0xFF));
}

uint32_t BgrFromColor(const QColor &c)
{
    return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

QString ConfigFilePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/config.ini");
}
