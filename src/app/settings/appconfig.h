#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class IniFile;
class QColor;

// The settings the user picks in the configuration dialog: how subtitles
// look and where screenshots go.
struct ConfigChoices {
    int subtitleSize = 20;                          // "Subtitles"/"Size", points
    QString subtitleName = QStringLiteral("Arial"); // "Subtitles"/"Name"
    uint32_t subtitleColor = 0xFFFFFF; // "Subtitles"/"Color": value 0x00BBGGRR, written as hex BGR
    int screenshotLocation = 0;        // "Screenshot"/"Location": -1, 0, 1 or 2
    QString screenshotPath;            // "Screenshot"/"Path"
    bool operator==(const ConfigChoices &) const = default;
};

// The ten settings kept in config.ini: the dialog's choices, then what the
// main window keeps.
struct AppConfig : ConfigChoices {
    // "Window"/"Left","Top","Width","Height"
    int windowLeft = 100, windowTop = 100, windowWidth = 500, windowHeight = 400;
    int volume = 100; // "Audio"/"Volume", 0..100
    bool operator==(const AppConfig &) const = default;
};

// A hand-edited file must never stop the program from starting, so a bad value
// quietly becomes its default: an integer that does not parse takes the
// default above; a Color that is not hex or has a non-zero top byte is white
// (0xFFFFFF); a Location outside -1..2 is 0; a Volume outside 0..100 is
// clamped to that range.
AppConfig readAppConfig(const IniFile &ini);
// Writes the ten entries in the order of the struct (its base first), each section created on
// first use, so a fresh file lists them in that order.
void writeAppConfig(IniFile &ini, const AppConfig &c);

// Upper-case hex, at least six digits: 0x0000FF -> "0000FF".
QString formatColorHex(uint32_t bgr);
// 1..8 hex digits and nothing else (no prefix, sign or blanks); otherwise nullopt.
std::optional<uint32_t> parseColorHex(const QString &text);
// The file keeps colours as 0x00BBGGRR: red is the low byte.
QColor colorFromBgr(uint32_t bgr);
uint32_t bgrFromColor(const QColor &c);
