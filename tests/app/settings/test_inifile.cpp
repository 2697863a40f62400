// IniFile keeps a hand-edited config.ini intact while the program reads and
// writes its own entries.
#include "settings/appconfig.h"
#include "settings/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

#ifdef Q_OS_UNIX
#include "filesizelimit.h"
#include "ordinaryuser.h"
#endif

namespace {

// Expected text written with "\n"; new files use the platform's line ending.
std::string withPlatformEol(std::string text)
{
#ifdef Q_OS_WIN
    // Each '\n' gains a '\r' in front, so "a\n" becomes "a\r\n". The input must hold no "\r\n" of
    // its own, or the '\r' would be doubled.
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
#else
    return text;
#endif
}

// Parses without touching the disk. The QByteArray is built from a C string and ends at the first
// NUL, so text with NUL bytes has to go through a file instead.
IniFile fromText(const char *text)
{
    IniFile ini;
    ini.loadFromText(QByteArray(text));
    return ini;
}

std::string textOf(const IniFile &ini)
{
    return ini.toText().toStdString();
}

// A failed open gives a marker instead of an empty array, so a missing file cannot pass for an
// empty one in a comparison.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// ASSERT_* returns from the function it stands in, so this helper must return void. A failure here
// is recorded, but the calling test still runs on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// An empty IniFile has no line ending to copy, hence the platform's. The exact text also fixes the
// order of sections and keys, the single blank line between sections, and that an empty value is
// still written as "Path=".
TEST(IniFileText, FreshFileFromDefaultsIsExact)
{
    IniFile ini;
    writeAppConfig(ini, AppConfig());
    EXPECT_EQ(textOf(ini), withPlatformEol("[Subtitles]\n"
                                           "Size=20\n"
                                           "Name=Arial\n"
                                           "Color=FFFFFF\n"
                                           "\n"
                                           "[Screenshot]\n"
                                           "Location=0\n"
                                           "Path=\n"
                                           "\n"
                                           "[Window]\n"
                                           "Left=100\n"
                                           "Top=100\n"
                                           "Width=500\n"
                                           "Height=400\n"
                                           "\n"
                                           "[Audio]\n"
                                           "Volume=100\n"));
}

// Three values differ from the defaults, and each changes on its own line, with the spaces in
// "Name = " kept. Color is missing from the existing [Subtitles], so it goes after Name and before
// the blank line. Screenshot and Window are missing altogether and are appended after [Audio].
// Added lines take the CRLF of the text around them.
TEST(IniFileText, UpdateKeepsHandEditsOrderAndCrLf)
{
    IniFile ini = fromText("; Quorvin settings\r\n"
                           "\r\n"
                           "[Subtitles]\r\n"
                           "Size=20\r\n"
                           "# outline in pixels\r\n"
                           "Outline=2\r\n"
                           "Name = Arial\r\n"
                           "\r\n"
                           "[Plugins]\r\n"
                           "Foo=bar\r\n"
                           "\r\n"
                           "[Audio]\r\n"
                           "Volume=100\r\n");
    AppConfig config;
    config.subtitleSize = 24;
    config.subtitleName = QStringLiteral("Verdana");
    config.volume = 35;
    writeAppConfig(ini, config);
    EXPECT_EQ(textOf(ini), "; Quorvin settings\r\n"
                           "\r\n"
                           "[Subtitles]\r\n"
                           "Size=24\r\n"
                           "# outline in pixels\r\n"
                           "Outline=2\r\n"
                           "Name = Verdana\r\n"
                           "Color=FFFFFF\r\n"
                           "\r\n"
                           "[Plugins]\r\n"
                           "Foo=bar\r\n"
                           "\r\n"
                           "[Audio]\r\n"
                           "Volume=35\r\n"
                           "\r\n"
                           "[Screenshot]\r\n"
                           "Location=0\r\n"
                           "Path=\r\n"
                           "\r\n"
                           "[Window]\r\n"
                           "Left=100\r\n"
                           "Top=100\r\n"
                           "Width=500\r\n"
                           "Height=400\r\n");
}

// Reading and writing back without a change must not alter a single byte.
TEST(IniFileText, UnchangedTextComesBackByteForByte)
{
    const char *const texts[] = {
        "",
        "\n\n",
        "[A]\nx=1",                                   // no final line break
        "\xEF\xBB\xBF[A]\r\nx=1\r\n",                 // BOM
        "[A]\r\nx=1\ny=2\r\n\n",                      // mixed line endings
        "x=1\n; c\n# d\n[broken\n[A]\n  k  =  v  \n", // odd lines
        "[A]\nname=caf\xE9\n",                        // not UTF-8
        "[A]\nlone\rcr=1\n",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        // The comparison is on raw bytes with no conversion on the way, which is what lets the
        // lone \xE9 byte come back as it was.
        EXPECT_EQ(textOf(fromText(text)), text);
    }
}

// One lookup in a parsed text. An empty expected string means that the key is there without a
// value, which differs from nullptr, where the key is not found.
struct ReadCase {
    const char *text;
    const char *section;
    const char *key;
    const char *expected; // nullptr: the default comes back
};

// The table fixes the reading rules. Blanks around names and values are dropped, and names match
// in either case. The first '=' splits the line, so "Path=a=b=c" gives "a=b=c". A ';' or '#'
// starts a comment at the start of a line but belongs to the value further on. Of two sections
// with the same name only the first is searched: y=3 in the second [A] is not found.
TEST(IniFileRead, Strings)
{
    const ReadCase cases[] = {
        {"[A]\nx =  hello world \n", "A", "x", "hello world"},
        {"[A]\nPath=a=b=c\n", "A", "Path", "a=b=c"},
        {"[SubTitles]\nNAME=Arial\n", "subtitles", "name", "Arial"},
        {"[ A ]\nx=1\n", "A", "x", "1"},
        {"[A]\r\nx=1\r\n", "A", "x", "1"},
        {"\xEF\xBB\xBF[A]\nx=1\n", "A", "x", "1"},
        {"[A]\nx=\n", "A", "x", ""},
        {"[A]\nx=a ; b # c\n", "A", "x", "a ; b # c"},
        {"[A]\nx=\xC3\x9C\xC3\xB1\xC3\xAF\n", "A", "x", "\xC3\x9C\xC3\xB1\xC3\xAF"},
        {"[A]\n;x=1\n#x=2\n", "A", "x", nullptr},
        {"x=1\n[A]\ny=2\n", "A", "x", nullptr},
        {"x=1\n[A]\ny=2\n", "", "x", "1"},
        {"[A]\nx=1\n[B]\ny=2\n", "A", "y", nullptr},
        {"[A]\nx=1\n[A]\nx=2\ny=3\n", "A", "x", "1"},
        {"[A]\nx=1\n[A]\nx=2\ny=3\n", "A", "y", nullptr},
        {"[A]\nx=1\n", "B", "x", nullptr},
    };
    // No row holds this text as a value, so a returned default cannot be mistaken for something
    // read from the file.
    const QString fallback = QStringLiteral("<default>");
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " | " + c.section + "/" + c.key);
        const QString value = fromText(c.text).readString(QString::fromUtf8(c.section),
                                                          QString::fromUtf8(c.key), fallback);
        EXPECT_EQ(value.toStdString(), c.expected ? c.expected : fallback.toStdString());
    }
}

// The whole value, less the blanks around it, must be a decimal number that fits an int. Anything
// else gives the default: "12abc" is not cut to 12, and 2147483648, one above the largest int, is
// neither clamped nor wrapped. Leading zeros do not mean octal, so "007" is 7.
TEST(IniFileRead, Integers)
{
    // Differs from each number the table expects to be parsed; "+7" gives 7, not -7. A result of
    // -7 therefore means that the value was refused.
    constexpr int fallback = -7;
    const struct {
        const char *value;
        int expected;
    } cases[] = {
        {"42", 42},
        {"  42  ", 42},
        {"+7", 7},
        {"-3", -3},
        {"007", 7},
        {"2147483647", std::numeric_limits<int>::max()},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", fallback},
        {"-2147483649", fallback},
        {"99999999999999999999", fallback},
        {"", fallback},
        {"abc", fallback},
        {"12abc", fallback},
        {"1.5", fallback},
        {"0x10", fallback},
        {"1e3", fallback},
        {"- 3", fallback},
        {"1 2", fallback},
        {"+", fallback},
        {"\xD9\xA3", fallback}, // ARABIC-INDIC DIGIT THREE
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        // The joined string is a temporary that lives to the end of this statement. That is long
        // enough, since fromText copies the characters into its own QByteArray.
        const IniFile ini = fromText((std::string("[A]\nn=") + c.value + "\n").c_str());
        EXPECT_EQ(ini.readInteger(QStringLiteral("A"), QStringLiteral("n"), fallback), c.expected);
    }
    // An IniFile that has loaded nothing answers with the default as well.
    EXPECT_EQ(IniFile().readInteger(QStringLiteral("A"), QStringLiteral("n"), fallback), fallback);
}

// A single writeString call on "before" must give exactly "after". Comparing the whole text also
// catches changes to lines the call had no business with.
struct WriteCase {
    const char *name;
    const char *before;
    const char *section;
    const char *key;
    const char *value;
    const char *after;
};

// An existing key is rewritten on its own line, keeping its spelling and the spacing around '='. A
// new key goes below the last key of its section, or below the comment if there is no key yet, so
// the blank line before the next section stays where it was. A new section goes to the end, set
// off by one blank line: "[A]\nx=1" first gets its missing line break, then the blank line, while
// a text already ending in a blank line gets no second one.
TEST(IniFileWrite, PlacesAndRewritesLines)
{
    const WriteCase cases[] = {
        {"new key lands inside its section", "[A]\nx=1\n\n[B]\ny=2\n", "A", "z", "3",
         "[A]\nx=1\nz=3\n\n[B]\ny=2\n"},
        {"new key goes after the last key, not after trailing comments",
         "[A]\nx=1\n; about B\n[B]\n", "A", "z", "3", "[A]\nx=1\nz=3\n; about B\n[B]\n"},
        {"section without keys", "[A]\n; note\n\n[B]\n", "A", "z", "3",
         "[A]\n; note\nz=3\n\n[B]\n"},
        {"case-insensitive update", "[subtitles]\nSIZE=20\n", "Subtitles", "Size", "24",
         "[subtitles]\nSIZE=24\n"},
        {"spacing around '=' kept", "[A]\nkey = old value \n", "A", "key", "new",
         "[A]\nkey = new\n"},
        {"value with '='", "[A]\nx=1\n", "A", "x", "a=b", "[A]\nx=a=b\n"},
        {"first of two equal sections", "[A]\nx=1\n[A]\nx=2\n", "A", "x", "9",
         "[A]\nx=9\n[A]\nx=2\n"},
        {"key before any section is another key", "x=1\n[A]\ny=2\n", "A", "x", "5",
         "x=1\n[A]\ny=2\nx=5\n"},
        {"empty file gets no leading blank line", "", "A", "x", "1", "[A]\nx=1\n"},
        {"existing trailing blank line is the separator", "[A]\nx=1\n\n", "B", "y", "2",
         "[A]\nx=1\n\n[B]\ny=2\n"},
        {"unterminated last line, new key", "[A]\nx=1", "A", "y", "2", "[A]\nx=1\ny=2\n"},
        {"unterminated last line, new section", "[A]\nx=1", "B", "y", "2",
         "[A]\nx=1\n\n[B]\ny=2\n"},
        {"unterminated last line, rewritten", "[A]\nx=1", "A", "x", "2", "[A]\nx=2"},
        {"BOM kept and first header still found", "\xEF\xBB\xBF[A]\r\nx=1\r\n", "A", "x", "5",
         "\xEF\xBB\xBF[A]\r\nx=5\r\n"},
        {"new lines follow the file's LF", "[A]\nx=1\n", "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2\n"},
        {"line break in a value cannot split the entry", "[A]\nx=1\n", "A", "x", "one\n[B]\ny=2",
         "[A]\nx=one\n"},
    };
    for (const WriteCase &c : cases) {
        SCOPED_TRACE(c.name);
        IniFile ini = fromText(c.before);
        ini.writeString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                        QString::fromUtf8(c.value));
        EXPECT_EQ(textOf(ini), c.after);
    }
}

// Each test gets a fixture object of its own and with it a new, empty folder, which QTemporaryDir
// deletes with its contents when the fixture goes.
class IniFileDisk : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works with an invalid
    // folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString &name) const { return dir.filePath(name); }
    // Hidden entries count too, so that a temporary file left by a save shows up even if its name
    // starts with a dot.
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir dir;
};

// Values are stored without quoting or escaping: trailing backslashes, quotation marks, ';' and
// '#' stand in the file just as they were given, and other characters as UTF-8.
TEST_F(IniFileDisk, RawValuesRoundTripThroughTheFile)
{
    const char *const values[] = {
        "C:\\Shots\\",
        "\\\\server\\share\\",
        "\"quoted\"",
        "a;b#c",
        "/home/\xC3\xBC"
        "ser/\xE6\x97\xA5\xE6\x9C\xAC",
    };
    const QString file = path(QStringLiteral("config.ini"));
    for (const char *value : values) {
        SCOPED_TRACE(value);
        writeBytes(file, "; mine\n[Screenshot]\nPath=old\n");
        IniFile ini;
        ASSERT_TRUE(ini.load(file));
        ini.writeString(QStringLiteral("Screenshot"), QStringLiteral("Path"),
                        QString::fromUtf8(value));
        ASSERT_TRUE(ini.save(file));
        EXPECT_EQ(readBytes(file).toStdString(),
                  std::string("; mine\n[Screenshot]\nPath=") + value + "\n");

        // A second object reads the value back, so it has to come from the disk and not from what
        // the first one still holds in memory.
        IniFile again;
        ASSERT_TRUE(again.load(file));
        EXPECT_EQ(again.readString(QStringLiteral("Screenshot"), QStringLiteral("Path"), QString())
                      .toStdString(),
                  value);
    }
}

// A missing file counts as an empty one and not as an error.
TEST_F(IniFileDisk, MissingFileLoadsEmpty)
{
    // Starts with an entry, so that the checks below can tell a load that empties the object from
    // one that leaves it alone.
    IniFile ini = fromText("[A]\nx=1\n");
    EXPECT_TRUE(ini.load(path(QStringLiteral("absent.ini"))));
    EXPECT_EQ(textOf(ini), "");
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("d")),
              QStringLiteral("d"));
    ini.writeString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2"));
    // The '\n' endings of the discarded text are forgotten too: the new lines follow the platform.
    EXPECT_EQ(textOf(ini), withPlatformEol("[A]\nx=2\n"));
}

TEST_F(IniFileDisk, UnreadableFileFailsAndLoadsEmpty)
{
    // chmod does not stop root; a directory cannot be read as a file by anyone.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("config.ini")));
    // The entry put in beforehand must be gone after the failed load, so that stale values are not
    // taken for the file's.
    IniFile ini = fromText("[A]\nx=1\n");
    EXPECT_FALSE(ini.load(path(QStringLiteral("config.ini"))));
    EXPECT_EQ(textOf(ini), "");
}

TEST_F(IniFileDisk, UnwritablePathFailsAndChangesNothing)
{
    const QByteArray old("[A]\nx=1\n");
    const QString existing = path(QStringLiteral("config.ini"));
    writeBytes(existing, old);
    const QString targets[] = {
        path(QStringLiteral("missing/config.ini")),   // parent directory does not exist
        path(QStringLiteral("config.ini/child.ini")), // parent is a regular file
    };
    IniFile ini = fromText("[A]\nx=2\n");
    for (const QString &target : targets) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_FALSE(ini.save(target));
        EXPECT_EQ(readBytes(existing), old);
        // This also shows that save does not create the missing parent folder, since "missing"
        // would be listed here.
        EXPECT_EQ(entries(), QStringList{QStringLiteral("config.ini")});
    }
}

// A folder, a binary file or one far too long to be hand-made settings is not
// read: the program starts on its defaults at once, and the file stays as it was.
TEST_F(IniFileDisk, WhatCannotBeSettingsIsNotRead)
{
    const QByteArray stored("[Audio]\nVolume=37\n");
    QByteArray binary;
    for (int i = 0; i < 4096; ++i) {
        binary.append(char(i % 256)); // NUL bytes and all others
    }
    // The first 18 bytes become valid settings and overwrite the NUL at index 0, leaving the next
    // one at 256. A loader that looked only at the beginning would accept this file and read 37.
    binary.replace(0, stored.size(), stored);
    const qint64 cap = 1024 * 1024; // the documented limit
    // Returns text of exactly the size asked for, which must be at least the 18 bytes of stored.
    // Comment lines of 1003 bytes are added while they fit, and line breaks fill the rest: for the
    // cap of 1048576 that is 1045 comments and 423 line breaks.
    const auto filled = [&](qint64 size) {
        QByteArray text = stored;
        const QByteArray comment = "; " + QByteArray(1000, 'c') + "\n";
        while (text.size() + comment.size() <= size) {
            text += comment;
        }
        return text + QByteArray(size - text.size(), '\n');
    };
    const struct {
        const char *name;
        std::optional<QByteArray> bytes; // none: a folder
        bool read;
    } cases[] = {
        {"folder", std::nullopt, false},
        {"binary", binary, false},
        {"50 MB", filled(50 * 1024 * 1024), false},
        {"one byte over the limit", filled(cap + 1), false},
        {"as long as the limit", filled(cap), true},
    };
    const QString file = path(QStringLiteral("config.ini"));
    for (const auto &item : cases) {
        SCOPED_TRACE(item.name);
        // The case before may have left a file or a folder under this name. The first call removes
        // a file, the second a folder with its contents, so the results are not checked.
        QFile::remove(file);
        QDir(file).removeRecursively();
        if (item.bytes) {
            writeBytes(file, *item.bytes);
        } else {
            ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("config.ini/inside")));
        }
        // Three different numbers tell the outcomes apart: 37 comes from the file, 100 is the
        // default, and 5 would mean that the old entries outlived the load.
        IniFile ini = fromText("[Audio]\nVolume=5\n");
        EXPECT_EQ(ini.load(file), item.read);
        EXPECT_EQ(ini.readInteger(QStringLiteral("Audio"), QStringLiteral("Volume"), 100),
                  item.read ? 37 : 100);
        if (item.bytes) {
            // EXPECT_TRUE on the comparison, as EXPECT_EQ would print both arrays on failure, up
            // to 50 MB each.
            EXPECT_TRUE(readBytes(file) == *item.bytes) << "the file changed";
        } else {
            EXPECT_TRUE(QFileInfo(file + QStringLiteral("/inside")).isDir());
        }
    }
}

#ifdef Q_OS_UNIX
// In a folder where no file can be made, the temporary file a safe save
// writes first cannot be made either. A config.ini the user may write is then
// written in place, and a full disk still leaves the old one whole.
TEST_F(IniFileDisk, FolderWithoutRights)
{
    const QByteArray shortText("[A]\nx=1\n");
    const QByteArray longText("[A]\nx=" + QByteArray(200, 'o') + "\n");
    const QByteArray bigValue(64 * 1024, 'z');
    // The "shorter text" row matters for writing in place: 207 bytes are replaced by 8, and the
    // rest of the old text must not remain behind them.
    const struct {
        const char *name;
        std::optional<QByteArray> old; // none: no file yet
        bool writable;
        QByteArray value; // written to A/x
        rlim_t sizeLimit; // 0: none
        bool saved;
    } cases[] = {
        {"longer text", shortText, true, bigValue, 0, true},
        {"shorter text", longText, true, "1", 0, true},
        {"disk full", shortText, true, bigValue, 4096, false},
        {"read-only file", shortText, false, "2", 0, false},
        {"no file yet", std::nullopt, true, "2", 0, false},
    };
    // Lets other users list and enter the temporary folder; without that the ordinary user could
    // not get to "locked" inside it.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ReadOther |
                                                      QFile::ExeOther));
    const QString folder = path(QStringLiteral("locked"));
    const QString file = folder + QStringLiteral("/config.ini");
    for (const auto &item : cases) {
        SCOPED_TRACE(item.name);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        ASSERT_TRUE(OrdinaryUser::own(folder));
        if (item.old) {
            writeBytes(file, *item.old);
            ASSERT_TRUE(OrdinaryUser::own(file));
            if (!item.writable) {
                ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadOther));
            }
        }
        // Write permission goes only after config.ini has been put in place, because creating a
        // file needs it.
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::ExeOther));
        // Starts as the opposite of what is expected, so the check below can pass only with the
        // result of save.
        bool saved = !item.saved;
        {
            OrdinaryUser user;
            if (!user.active()) {
                GTEST_SKIP() << "cannot take an ordinary user's rights";
            }
            if (::access(QFile::encodeName(folder).constData(), X_OK) != 0) {
                GTEST_SKIP() << "the temporary folder is out of an ordinary user's reach";
            }
            IniFile ini;
            ASSERT_TRUE(ini.load(file));
            ini.writeString(QStringLiteral("A"), QStringLiteral("x"),
                            QString::fromLatin1(item.value));
            // The limit is set after the load and lives just as long as the save. The optional
            // leaves it out for rows with sizeLimit 0.
            std::optional<FileSizeLimit> limit;
            if (item.sizeLimit) {
                limit.emplace(item.sizeLimit);
                ASSERT_TRUE(limit->active());
            }
            saved = ini.save(file);
        }
        EXPECT_EQ(saved, item.saved);
        const QStringList left =
            QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        if (!item.old) {
            EXPECT_EQ(left, QStringList());
        } else {
            EXPECT_EQ(left, QStringList{QStringLiteral("config.ini")}) << "a temporary file stayed";
            // After a failed save the old text must be there whole, not merely a file of some
            // kind.
            const QByteArray expected = item.saved ? "[A]\nx=" + item.value + "\n" : *item.old;
            // Only the first 80 bytes are printed on failure, since the value may be 64 KiB long.
            EXPECT_TRUE(readBytes(file) == expected) << readBytes(file).left(80).constData();
        }
        // Gives write permission back, without which neither the next round nor the fixture could
        // delete what is in the folder.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// A full disk, whether the new text is written down at once or only when the
// file is closed (a short text waits in a buffer until then).
TEST_F(IniFileDisk, FailedWriteKeepsTheOldFile)
{
    const QByteArray old("[A]\nx=1\n");
    // The old text of 8 bytes fits both limits, the new one neither: with 40 characters for y it
    // has 4 + 4 + 2 + 40 + 1 = 51 bytes against 16.
    const struct {
        const char *name;
        qsizetype valueSize;
        rlim_t sizeLimit;
    } cases[] = {
        {"long text", 64 * 1024, 4096},
        {"short text", 40, 16},
    };
    const QString file = path(QStringLiteral("config.ini"));
    for (const auto &item : cases) {
        SCOPED_TRACE(item.name);
        writeBytes(file, old);
        IniFile ini = fromText("[A]\nx=1\n");
        ini.writeString(QStringLiteral("A"), QStringLiteral("y"), QString(item.valueSize, u'z'));
        // Starts as true, so that EXPECT_FALSE depends on what save returns.
        bool saved = true;
        {
            // The limit must go out of scope before the checks, so that it covers the save and
            // nothing else.
            FileSizeLimit limit(item.sizeLimit);
            ASSERT_TRUE(limit.active());
            saved = ini.save(file);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(readBytes(file), old);
        EXPECT_EQ(entries(), QStringList{QStringLiteral("config.ini")});
    }
}
#endif

} // namespace
