// Where config.ini lives: beside a program whose folder can keep it, in the
// user's XDG configuration folder otherwise, with settings left beside the
// program carried over once.
#include "filebytes.h"
#include "settings/settingsplace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include "ordinaryuser.h"

#include <unistd.h>
#endif

// Checks the choice of the paths config.ini is read from and written to, and the test of whether a
// folder can keep it. The choice takes that answer as a plain bool, so its table runs without
// changing permissions, while canKeepSettingsIn is tried on real folders, on Unix also as an
// ordinary user. The cases share one temporary tree and clear what the case before left. This
// printer makes a failed comparison show both paths; it stands outside the unnamed namespace
// because googletest finds it through the namespace of its argument.
void PrintTo(const SettingsPlace &place, std::ostream *os)
{
    *os << "{read " << place.readPath.toStdString() << ", write " << place.writePath.toStdString()
        << "}";
}

namespace {

// The program and home folders exist before each test, but xdg does not: choosing a place must
// work for a folder nobody has made yet. root has to be declared first, since members are
// initialised in order and the paths are built from it.
class SettingsPlaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(program) && QDir().mkpath(home));
    }

    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("opt/quorvin"));
    const QString home = root.filePath(QStringLiteral("home/user"));
    const QString xdg = root.filePath(QStringLiteral("xdg"));
};

// A program folder that keeps settings gives the file beside the program for reading and writing.
// Otherwise writing goes to the user's folder, and so does reading, unless the only file is the
// old one beside the program. An XDG_CONFIG_HOME that is unset or relative is passed over for
// .config in the home folder.
TEST_F(SettingsPlaceTest, BesideAPortableProgramElseInTheUsersFolder)
{
    const QString beside = program + QStringLiteral("/config.ini");
    const QString inXdg = xdg + QStringLiteral("/quorvin/config.ini");
    const QString inHome = home + QStringLiteral("/.config/quorvin/config.ini");
    const struct {
        const char *name;
        bool programFolderKeepsSettings;
        QString xdgConfigHome;
        bool oldFileBeside;
        bool ownFileExists; // in the user's folder
        SettingsPlace expected;
    } cases[] = {
        {"portable copy", true, xdg, false, false, {beside, beside}},
        {"portable copy, a user file elsewhere", true, xdg, true, true, {beside, beside}},
        {"installed, XDG_CONFIG_HOME set", false, xdg, false, false, {inXdg, inXdg}},
        {"installed, XDG_CONFIG_HOME unset", false, QString(), false, false, {inHome, inHome}},
        {"installed, XDG_CONFIG_HOME relative",
         false,
         QStringLiteral("xdg"),
         false,
         false,
         {inHome, inHome}},
        {"installed, XDG_CONFIG_HOME ./relative",
         false,
         QStringLiteral("./xdg"),
         false,
         false,
         {inHome, inHome}},
        {"folder turned read-only: the old file is read, the new written",
         false,
         xdg,
         true,
         false,
         {beside, inXdg}},
        {"after the move the user's own file wins", false, xdg, true, true, {inXdg, inXdg}},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.name);
        // Clears the program folder and both possible user folders, because the choice depends on
        // which files exist.
        QFile::remove(beside);
        QDir(xdg).removeRecursively();
        QDir(home + QStringLiteral("/.config")).removeRecursively();
        if (item.oldFileBeside) {
            ASSERT_TRUE(writeFileBytes(beside, "[Audio]\nVolume=5\n"));
        }
        if (item.ownFileExists) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(item.expected.writePath).path()));
            ASSERT_TRUE(writeFileBytes(item.expected.writePath, "[Audio]\nVolume=6\n"));
        }
        EXPECT_EQ(chooseSettingsPlace(program, item.programFolderKeepsSettings,
                                      userSettingsFolder(item.xdgConfigHome, home)),
                  item.expected);
    }
}

#ifdef Q_OS_UNIX
// An installed program's folder never keeps the settings, even for an
// administrator who could write there; a copy anywhere else may.
TEST(SystemProgramFolderTest, OnlyTheSystemsOwnProgramFoldersCount)
{
    // The folder itself has to match, not a parent or a folder below it: "/usr" and
    // "/usr/bin/quorvin-copy" do not count. Doubled and trailing slashes make no difference.
    const struct {
        const char *folder;
        bool system;
    } cases[] = {
        {"/usr/bin", true},
        {"/usr/bin/", true},
        {"/usr//bin", true},
        {"/usr/local/bin", true},
        {"/bin", true},
        {"/usr/games", true},
        {"/opt/quorvin/bin", false},
        {"/home/ann/quorvin", false},
        {"/usr/bin/quorvin-copy", false},
        {"/usr", false},
        {"", false},
    };
    for (const auto &item : cases) {
        EXPECT_EQ(isSystemProgramFolder(QString::fromLatin1(item.folder)), item.system)
            << item.folder;
    }
}
#endif

// A folder no file can be made in, whatever the rights of the one asking:
// a path that runs through a regular file.
TEST_F(SettingsPlaceTest, AFolderThatCannotHoldFilesCannotKeepThem)
{
    // The counterpart to the refusal below: an ordinary writable folder is accepted even with no
    // config.ini in it yet.
    EXPECT_TRUE(canKeepSettingsIn(program));
    const QString file = root.filePath(QStringLiteral("plain"));
    ASSERT_TRUE(writeFileBytes(file, "x"));
    EXPECT_FALSE(canKeepSettingsIn(file + QStringLiteral("/bin")));
    // The probe leaves nothing behind.
    EXPECT_EQ(QDir(program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}

#ifdef Q_OS_UNIX
// The program's folder without write rights, as an installed program's is:
// only a config.ini there that may be written in place keeps the settings
// beside it.
TEST_F(SettingsPlaceTest, AReadOnlyFolderKeepsThemOnlyInAWritableFile)
{
    const QString beside = program + QStringLiteral("/config.ini");
    const struct {
        const char *name;
        bool fileThere;
        bool fileWritable;
        bool keeps;
    } cases[] = {
        {"no file", false, false, false},
        {"a read-only file", true, false, false},
        {"a file the user may write", true, true, true},
    };
    ASSERT_TRUE(QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ExeOwner | QFile::ReadOther |
                                                       QFile::ExeOther));
    // Each folder on the way down needs the execute right for others, or the ordinary user could
    // not reach the program folder.
    for (const QString &folder : {root.filePath(QStringLiteral("opt")), program}) {
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ReadOther |
                                                      QFile::ExeOther));
    }
    for (const auto &item : cases) {
        SCOPED_TRACE(item.name);
        // The round before ended with the folder read-only, so write permission must return before
        // config.ini is removed or created.
        ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ExeOwner | QFile::ReadOther |
                                                       QFile::ExeOther));
        QFile::remove(beside);
        if (item.fileThere) {
            ASSERT_TRUE(writeFileBytes(beside, "[Audio]\nVolume=5\n"));
            ASSERT_TRUE(OrdinaryUser::own(beside));
            ASSERT_TRUE(QFile::setPermissions(beside, item.fileWritable
                                                          ? QFile::ReadOwner | QFile::WriteOwner
                                                          : QFile::ReadOwner | QFile::ReadOther));
        }
        // Comes after the file is in place, as nothing can be created here by its owner from now
        // on.
        ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner |
                                                       QFile::ReadOther | QFile::ExeOther));
        // Set to the wrong answer first, so that only the result of canKeepSettingsIn can make the
        // check pass.
        bool keeps = !item.keeps;
        {
            OrdinaryUser user;
            if (!user.active()) {
                GTEST_SKIP() << "cannot take an ordinary user's rights";
            }
            // Without access to the folder the answer would be no for a reason this test is not
            // about, so it is skipped.
            if (::access(QFile::encodeName(program).constData(), X_OK) != 0) {
                GTEST_SKIP() << "the temporary folder is out of an ordinary user's reach";
            }
            keeps = canKeepSettingsIn(program);
        }
        EXPECT_EQ(keeps, item.keeps);
    }
    // config.ini can be deleted with the temporary tree only if its folder is writable again.
    ASSERT_TRUE(
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}
#endif

} // namespace
