// The settings model: config.ini read once, carried over to the user's folder
// whole, and sections of other parts of the program kept beside the ten
// values.
#include "filebytes.h"
#include "settings/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What a save of the defaults into an empty file writes.
const QByteArray FreshFile("[Subtitles]\nSize=20\nName=Arial\nColor=FFFFFF\n\n"
                           "[Screenshot]\nLocation=0\nPath=\n\n"
                           "[Window]\nLeft=100\nTop=100\nWidth=500\nHeight=400\n\n"
                           "[Audio]\nVolume=100\n");

// A file edited by hand: a comment, CRLF line ends, odd spacing, a value that
// is not UTF-8 and a section the program does not know.
const QByteArray
    HandMade("; mine\r\n[Subtitles]\r\nSize = 14\r\nName=DejaVu Sans\r\n"
             "Color=0000FF\r\n\r\n[Screenshot]\r\nLocation=2\r\nPath=/shots/\xE9t\xE9\r\n"
             "\r\n[Window]\r\nLeft=30\r\nTop=40\r\nWidth=640\r\nHeight=480\r\n\r\n"
             "[Audio]\r\nVolume=50\r\n\r\n[Other]\r\nKey=value\r\n");

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(program));
    }

    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("opt/quorvin"));
    const QString old = program + QStringLiteral("/config.ini");
    // Two levels that do not exist yet.
    const QString userFolder = root.filePath(QStringLiteral("xdg/quorvin"));
    const QString own = userFolder + QStringLiteral("/config.ini");
};

// The first run after the program's folder stopped taking config.ini reads
// it there and writes it, whole, into a user's folder it makes.
TEST_F(SettingsTest, SettingsLeftBesideTheProgramMoveToTheUsersFolderWhole)
{
    ASSERT_TRUE(writeFileBytes(old, HandMade));
    {
        Settings settings(chooseSettingsPlace(program, false, userFolder));
        ASSERT_TRUE(settings.load());
        EXPECT_EQ(settings.values().volume, 50);
        EXPECT_EQ(settings.values().windowWidth, 640);
        EXPECT_EQ(settings.save(), QString());
    }
    EXPECT_EQ(readFileBytes(own), HandMade);
    EXPECT_EQ(readFileBytes(old), HandMade);
    EXPECT_EQ(QFileInfo(userFolder).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());

    // The next run reads the user's file, and the old one is left alone.
    Settings next(chooseSettingsPlace(program, false, userFolder));
    EXPECT_EQ(next.place(), (SettingsPlace{own, own}));
    ASSERT_TRUE(next.load());
    AppConfig changed = next.values();
    changed.volume = 7;
    next.setValues(changed);
    EXPECT_EQ(next.save(), QString());
    QByteArray expected = HandMade;
    expected.replace("Volume=50", "Volume=7");
    EXPECT_EQ(readFileBytes(own), expected);
    EXPECT_EQ(readFileBytes(old), HandMade);
}

// An old file that cannot be settings stays where it is, untouched (its
// folder cannot take a copy aside anyway), and the user's folder gets a
// fresh file.
TEST_F(SettingsTest, AnUnreadableOldFileIsLeftAndAFreshOneWritten)
{
    ASSERT_TRUE(writeFileBytes(old, QByteArray("[Audio]\nVolume=5\n\0\x01", 19)));
    Settings settings(chooseSettingsPlace(program, false, userFolder));
    EXPECT_FALSE(settings.load());
    EXPECT_TRUE(settings.unreadReason().contains(QStringLiteral("binary")))
        << settings.unreadReason().toStdString();
    EXPECT_EQ(settings.keptAs(), old);
    EXPECT_EQ(settings.values(), AppConfig());
    EXPECT_EQ(settings.save(), QString());
    EXPECT_EQ(readFileBytes(own), FreshFile);
    EXPECT_EQ(readFileBytes(old), QByteArray("[Audio]\nVolume=5\n\0\x01", 19));
    EXPECT_EQ(QDir(program).entryList(QDir::Files | QDir::Hidden), QStringList{"config.ini"});
}

TEST_F(SettingsTest, AUserFolderThatCannotBeMadeIsReported)
{
    const QString file = root.filePath(QStringLiteral("plain"));
    ASSERT_TRUE(writeFileBytes(file, "x"));
    Settings settings(chooseSettingsPlace(program, false, file + QStringLiteral("/quorvin")));
    ASSERT_TRUE(settings.load());
    const QString problem = settings.save();
    EXPECT_TRUE(problem.contains(QDir::toNativeSeparators(file + QStringLiteral("/quorvin"))))
        << problem.toStdString();
    EXPECT_EQ(readFileBytes(file), QByteArray("x"));
}

// A part of the program with a section of its own, as a list of recent files
// would be.
class Recent : public SettingsSection {
public:
    void read(const IniFile &file) override
    {
        first = file.readString(QStringLiteral("Recent"), QStringLiteral("File1"), QString());
    }
    void write(IniFile &file) const override
    {
        file.writeString(QStringLiteral("Recent"), QStringLiteral("File1"), first);
    }
    QString first;
};

TEST_F(SettingsTest, FurtherSectionsAreReadWithTheFileAndWrittenWithIt)
{
    const QString path = old;
    const QByteArray stored = FreshFile + "\n[Recent]\n; newest first\nFile1=/films/a.mkv\n";
    ASSERT_TRUE(writeFileBytes(path, stored));
    Settings settings(SettingsPlace{path, path});
    ASSERT_TRUE(settings.load());
    Recent &recent = settings.section<Recent>();
    EXPECT_EQ(recent.first, QStringLiteral("/films/a.mkv"));
    EXPECT_EQ(&settings.section<Recent>(), &recent);

    // Unchanged, the section is written back as it stood.
    EXPECT_EQ(settings.save(), QString());
    EXPECT_EQ(readFileBytes(path), stored);

    recent.first = QStringLiteral("/films/b.mkv");
    EXPECT_EQ(settings.save(), QString());
    QByteArray expected = stored;
    expected.replace("a.mkv", "b.mkv");
    EXPECT_EQ(readFileBytes(path), expected);
}

} // namespace
