// The ten settings: what a hand-edited or damaged config.ini turns into.
#include "settings/appconfig.h"
#include "settings/inifile.h"

#include <QColor>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

// Checks how the settings are read from and written to the text of config.ini, and what damaged
// values turn into. Most tests start from custom(), replace one entry with raw text through
// customWith() and compare what readAppConfig() returns, so a bad entry can be seen to leave its
// neighbours alone. The colour tests also cover the conversions between text, number and QColor.
// PrintTo lets GoogleTest show a readable AppConfig when a comparison fails; it is found by
// argument-dependent lookup, so it must stay outside the unnamed namespace.
void PrintTo(const AppConfig &c, std::ostream *os)
{
    *os << "{Size=" << c.subtitleSize << " Name=" << c.subtitleName.toStdString() << " Color=0x"
        << std::hex << c.subtitleColor << std::dec << " Location=" << c.screenshotLocation
        << " Path=" << c.screenshotPath.toStdString() << " Window=" << c.windowLeft << ","
        << c.windowTop << "," << c.windowWidth << "x" << c.windowHeight << " Volume=" << c.volume
        << "}";
}

namespace {

// Values here should differ from the defaults, or a test of falling back could pass without any
// fallback. They must also lie within their ranges, such as volume 42 and location 2, or they
// would not read back as written.
AppConfig custom()
{
    AppConfig c;
    c.subtitleSize = 31;
    c.subtitleName = QStringLiteral("DejaVu Sans");
    c.subtitleColor = 0x123456;
    c.screenshotLocation = 2;
    c.screenshotPath = QStringLiteral("C:\\Shots\\");
    c.windowLeft = -7;
    c.windowTop = 8;
    c.windowWidth = 640;
    c.windowHeight = 360;
    c.volume = 42;
    return c;
}

// Starts from a file holding custom() and replaces one entry with raw text.
IniFile customWith(const char *section, const char *key, const char *text)
{
    IniFile ini;
    writeAppConfig(ini, custom());
    // This goes past writeAppConfig(), which takes typed values and so could not produce text such
    // as "12px".
    ini.writeString(QString::fromLatin1(section), QString::fromLatin1(key),
                    QString::fromUtf8(text));
    return ini;
}

TEST(AppConfigRead, EmptyFileGivesDefaults)
{
    EXPECT_EQ(readAppConfig(IniFile()), AppConfig());
}

// Catches a key spelled differently on the two sides.
TEST(AppConfigRead, WrittenSettingsReadBack)
{
    IniFile ini;
    writeAppConfig(ini, custom());
    EXPECT_EQ(readAppConfig(ini), custom());
}

TEST(AppConfigRead, IntegerThatDoesNotParseGivesItsDefault)
{
    const struct {
        const char *section;
        const char *key;
        // A pointer to member lets one loop reset whichever field belongs to the key under test.
        int AppConfig::*field;
    } fields[] = {
        {"Subtitles", "Size", &AppConfig::subtitleSize},
        {"Screenshot", "Location", &AppConfig::screenshotLocation},
        {"Window", "Left", &AppConfig::windowLeft},
        {"Window", "Top", &AppConfig::windowTop},
        {"Window", "Width", &AppConfig::windowWidth},
        {"Window", "Height", &AppConfig::windowHeight},
        {"Audio", "Volume", &AppConfig::volume},
    };
    // A number must fill the whole text: "12px" does not count as 12, nor "1.5" as 1. Hexadecimal
    // is not accepted, and 99999999999 does not fit in a 32-bit int.
    const char *const garbage[] = {"", "abc", "12px", "1.5", "0x20", "99999999999"};
    for (const auto &f : fields) {
        for (const char *text : garbage) {
            SCOPED_TRACE(std::string(f.section) + "/" + f.key + "=" + text);
            AppConfig expected = custom();
            // Only the damaged field takes its default. Comparing the whole struct shows that the
            // other nine keep their values from custom().
            expected.*f.field = AppConfig().*f.field;
            EXPECT_EQ(readAppConfig(customWith(f.section, f.key, text)), expected);
        }
    }
}

TEST(AppConfigColor, PureRedRoundTrip)
{
    IniFile ini;
    // The stored order is blue, green, red, so red is the lowest byte and 0000FF is pure red, not
    // blue as in HTML.
    ini.loadFromText("[Subtitles]\nColor=0000FF\n");
    const AppConfig c = readAppConfig(ini);
    EXPECT_EQ(c.subtitleColor, 0x0000FFu);
    EXPECT_EQ(colorFromBgr(c.subtitleColor), QColor(255, 0, 0));
    EXPECT_EQ(bgrFromColor(QColor(255, 0, 0)), 0x0000FFu);

    writeAppConfig(ini, c);
    EXPECT_EQ(ini.readString(QStringLiteral("Subtitles"), QStringLiteral("Color"), QString()),
              QStringLiteral("0000FF"));
}

TEST(AppConfigColor, ChannelsKeepTheirBytes)
{
    // Three different bytes show up any swap, which pure red alone would not: 0x12 is blue, 0x34
    // green and 0x56 red.
    EXPECT_EQ(colorFromBgr(0x123456), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(bgrFromColor(QColor(0x56, 0x34, 0x12)), 0x123456u);
}

TEST(AppConfigColor, HexText)
{
    const struct {
        uint32_t value;
        const char *text;
    } formatted[] = {
        {0x000000, "000000"},
        {0x0000FF, "0000FF"},
        {0xABCDEF, "ABCDEF"},
        {0x1000000, "1000000"},
    };
    for (const auto &f : formatted) {
        EXPECT_EQ(formatColorHex(f.value).toStdString(), f.text);
    }

    const struct {
        const char *text;
        std::optional<uint32_t> value;
    } parsed[] = {
        {"0000FF", 0x0000FF},     {"00ff00", 0x00FF00},      {"F", 0xF},
        {"FFFFFFFF", 0xFFFFFFFF}, {"", std::nullopt},        {"123456789", std::nullopt},
        {"0x00FF", std::nullopt}, {"#0000FF", std::nullopt}, {" FF", std::nullopt},
        {"-1", std::nullopt},     {"GG", std::nullopt},
    };
    for (const auto &p : parsed) {
        SCOPED_TRACE(p.text);
        EXPECT_EQ(parseColorHex(QString::fromLatin1(p.text)), p.value);
    }
}

TEST(AppConfigRead, BadColorGivesWhite)
{
    // The last two are valid hex for parseColorHex() but exceed FFFFFF, so the limit to 24 bits is
    // applied when the settings are read.
    const char *const texts[] = {"", "GGGGGG", "0x0000FF", "#0000FF", "01000000", "FF0000FF"};
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(readAppConfig(customWith("Subtitles", "Color", text)).subtitleColor, 0xFFFFFFu);
    }
    EXPECT_EQ(readAppConfig(customWith("Subtitles", "Color", "ff")).subtitleColor, 0x0000FFu);
}

TEST(AppConfigRead, LocationOutsideItsRangeGivesZero)
{
    const struct {
        const char *text;
        // Out of range means 0 here, not the nearest limit: 3 gives 0, not 2. The valid values run
        // from -1 to 2.
        int expected;
    } cases[] = {{"-1", -1}, {"0", 0}, {"2", 2}, {"3", 0}, {"-2", 0}, {"100", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readAppConfig(customWith("Screenshot", "Location", c.text)).screenshotLocation,
                  c.expected);
    }
}

TEST(AppConfigRead, VolumeIsClamped)
{
    const struct {
        const char *text;
        // Unlike the location, a volume out of range moves to the nearer end, so 150 gives 100 and
        // -5 gives 0. The extremes of int still parse and are clamped; longer numbers fail to
        // parse and give the default.
        int expected;
    } cases[] = {
        {"0", 0},     {"55", 55},   {"100", 100},        {"-5", 0},
        {"101", 100}, {"150", 100}, {"2147483647", 100}, {"-2147483648", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readAppConfig(customWith("Audio", "Volume", c.text)).volume, c.expected);
    }
}

// Values that are not UTF-8 (a folder named in another code page, say) read
// with replacement characters; the program writes back what it read, and a
// value nobody changed must stay as it was on disk, byte for byte.
TEST(AppConfigWrite, UnchangedValuesThatAreNotUtf8KeepTheirBytes)
{
    // Name holds both a genuine U+FFFD, the bytes EF BF BD, and a lone E9, which is not valid
    // UTF-8. Both read as the same character, so the original bytes cannot be recovered from the
    // string alone.
    const QByteArray text("[Subtitles]\nSize=20\nName=Ar\xEF\xBF\xBDial\xE9\nColor=FFFFFF\n"
                          "[Screenshot]\nLocation=0\nPath=/films/caf\xE9\n"
                          "[Window]\nLeft=100\nTop=100\nWidth=500\nHeight=400\n"
                          "[Audio]\nVolume=100\n");
    IniFile ini;
    ini.loadFromText(text);
    const AppConfig config = readAppConfig(ini);
    EXPECT_EQ(config.screenshotPath, QStringLiteral("/films/caf\uFFFD"));
    writeAppConfig(ini, config);
    // Encoding the strings again would turn each E9 into EF BF BD. The text stays identical only
    // if a value that still reads the same is left untouched.
    EXPECT_EQ(ini.toText(), text);

    // A value the user did change is written as the user gave it.
    AppConfig changed = config;
    changed.screenshotPath = QStringLiteral("/films/café");
    writeAppConfig(ini, changed);
    // The new path is stored as UTF-8, with é as C3 A9, while Name, which did not change, keeps
    // its lone E9 in the same write.
    EXPECT_TRUE(ini.toText().contains("\nPath=/films/caf\xC3\xA9\n")) << ini.toText().constData();
    EXPECT_TRUE(ini.toText().contains("\nName=Ar\xEF\xBF\xBDial\xE9\n"));
}

} // namespace
