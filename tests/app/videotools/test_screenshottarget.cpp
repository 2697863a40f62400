// Where screenshots go and what they are called, with a hand-made file system:
// the paths listed in each case exist, nothing else does.
#include "videotools/screenshottarget.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <gtest/gtest.h>

using videotools::ScreenshotTarget;
using Action = videotools::ScreenshotTarget::Action;

namespace {

// A fixed moment, so that the expected names can be written out as constants. Month, day, minute
// and second have one digit each, which makes a missing leading zero show up: the time part must
// read "14-07-09".
const QDateTime Afternoon(QDate(2024, 3, 5), QTime(14, 7, 9));

// Turns an action into a word, so that a failed comparison prints "save" or "ask" instead of a
// bare number. The switch has no default, which lets the compiler warn about an enumerator without
// a case; a value outside the enumeration gives "?".
const char *actionName(Action action)
{
    switch (action) {
    case Action::Save:
        return "save";
    case Action::AskUser:
        return "ask";
    case Action::Refuse:
        return "refuse";
    }
    return "?";
}

} // namespace

// Mode 0 saves beside the playing file, or in the pictures folder for a stream. Mode 2 saves in
// the given directory, or asks when that is "#", and mode 1 asks even with a directory set. Mode
// -1 gives a bare name, saved although that row lists no existing folder. With nothing playing the
// shot is refused although "/shots/" exists. A taken name gets a counter that starts at 2.
TEST(ScreenshotTarget, LocationRule)
{
    const struct {
        const char *what;
        int mode;
        const char *directory;
        const char *currentFile;
        QStringList existing;
        Action action;
        const char *path; // Save: the file; AskUser: the offered name
    } cases[] = {
        {"mode 0 beside the file",
         0,
         "",
         "/films/a.mkv",
         {"/films/"},
         Action::Save,
         "/films/QVP_2024-03-05 14-07-09.png"},
        {"same second twice",
         0,
         "",
         "/films/a.mkv",
         {"/films/", "/films/QVP_2024-03-05 14-07-09.png"},
         Action::Save,
         "/films/QVP_2024-03-05 14-07-09 (2).png"},
        {"same second three times",
         0,
         "",
         "/films/a.mkv",
         {"/films/", "/films/QVP_2024-03-05 14-07-09.png",
          "/films/QVP_2024-03-05 14-07-09 (2).png"},
         Action::Save,
         "/films/QVP_2024-03-05 14-07-09 (3).png"},
        {"a file:// URL is a local file",
         0,
         "",
         "file:///films/a%20b.mkv",
         {"/films/"},
         Action::Save,
         "/films/QVP_2024-03-05 14-07-09.png"},
        {"a stream in mode 0 goes to the pictures folder",
         0,
         "",
         "https://example.com/live.m3u8",
         {"/home/u/Pictures/"},
         Action::Save,
         "/home/u/Pictures/QVP_2024-03-05 14-07-09.png"},
        {"mode 2 with a trailing separator",
         2,
         "/shots/",
         "/films/a.mkv",
         {"/shots/"},
         Action::Save,
         "/shots/QVP_2024-03-05 14-07-09.png"},
        {"mode 2 without a trailing separator",
         2,
         "/shots",
         "/films/a.mkv",
         {"/shots/"},
         Action::Save,
         "/shots/QVP_2024-03-05 14-07-09.png"},
        {"mode 2 counts taken names too",
         2,
         "/shots",
         "/films/a.mkv",
         {"/shots/", "/shots/QVP_2024-03-05 14-07-09.png"},
         Action::Save,
         "/shots/QVP_2024-03-05 14-07-09 (2).png"},
        {"mode 2 folder missing", 2, "/nowhere", "/films/a.mkv", {"/films/"}, Action::Refuse, ""},
        {"mode 0 folder gone", 0, "", "/gone/a.mkv", {}, Action::Refuse, ""},
        {"mode 2 with \"#\" asks",
         2,
         "#",
         "/films/a.mkv",
         {},
         Action::AskUser,
         "QVP_2024-03-05 14-07-09.png"},
        {"mode 1 asks",
         1,
         "/shots/",
         "/films/a.mkv",
         {"/shots/"},
         Action::AskUser,
         "QVP_2024-03-05 14-07-09.png"},
        {"nothing playing", 2, "/shots/", "", {"/shots/"}, Action::Refuse, ""},
        {"no mode chosen: the working folder",
         -1,
         "/shots/",
         "/films/a.mkv",
         {},
         Action::Save,
         "QVP_2024-03-05 14-07-09.png"},
    };
    for (const auto &item : cases) {
        // Lookups compare whole strings, and folders are listed with their final slash: asking for
        // "/shots" finds nothing, asking for "/shots/" does. The row whose directory lacks the
        // separator therefore also checks how the path is put together.
        const QSet<QString> existing(item.existing.begin(), item.existing.end());
        videotools::ScreenshotRequest request;
        request.now = Afternoon;
        request.mode = item.mode;
        request.directory = QString::fromUtf8(item.directory);
        request.currentFile = QString::fromUtf8(item.currentFile);
        // Given to all rows, so the ones with a local file or a chosen directory also show that
        // the pictures folder is not used as a fallback.
        request.picturesDirectory = QStringLiteral("/home/u/Pictures");
        const ScreenshotTarget target = videotools::screenshotTarget(
            request, [&](const QString &path) { return existing.contains(path); });
        EXPECT_STREQ(actionName(target.action), actionName(item.action)) << item.what;
        // A refusal has to say why, in words this test leaves open. Its path is not compared, so
        // the empty path in those rows is a filler.
        if (item.action == Action::Refuse) {
            EXPECT_FALSE(target.reason.isEmpty()) << item.what;
        } else {
            EXPECT_EQ(target.path, QString::fromUtf8(item.path)) << item.what;
        }
    }
}

// Afternoon, a single-digit hour, the last second of a day and midnight: 14 must not turn into 02,
// 9 must become 09, and midnight is 00 rather than 12 or 24.
TEST(ScreenshotTarget, NamesUseTheTwentyFourHourClockWithLeadingZeros)
{
    const struct {
        QDateTime when;
        const char *name;
    } cases[] = {
        {QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), "QVP_2024-03-05 14-07-09.png"},
        {QDateTime(QDate(2009, 11, 30), QTime(9, 5, 3)), "QVP_2009-11-30 09-05-03.png"},
        {QDateTime(QDate(2031, 1, 1), QTime(23, 59, 59)), "QVP_2031-01-01 23-59-59.png"},
        {QDateTime(QDate(2024, 12, 24), QTime(0, 0, 0)), "QVP_2024-12-24 00-00-00.png"},
    };
    for (const auto &item : cases) {
        EXPECT_EQ(videotools::screenshotFileName(item.when), QLatin1String(item.name));
    }
}

// Unlike the table above, this goes through screenshotTargetNow and the real file system: a stream
// in mode 0 must not only name the pictures folder, the folder must also exist once the target is
// returned.
TEST(ScreenshotTarget, AStreamsShotMakesThePicturesFolder)
{
    QStandardPaths::setTestModeEnabled(true);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // A QDir made from an empty path means the current folder, so the test stops here before
    // anything is removed.
    ASSERT_FALSE(pictures.isEmpty());
    QDir(pictures).removeRecursively();

    const ScreenshotTarget target =
        videotools::screenshotTargetNow(0, QString(), QStringLiteral("https://example.com/a.mp4"));
    EXPECT_STREQ(actionName(target.action), "save") << target.reason.toStdString();
    // Compares the folder alone, since the file name depends on the clock at the time of the call.
    EXPECT_EQ(QFileInfo(target.path).absolutePath(), pictures);
    EXPECT_TRUE(QFileInfo(pictures).isDir());
    QDir(pictures).removeRecursively();
    // The switch holds for the whole process, so it is turned back for tests that run later.
    QStandardPaths::setTestModeEnabled(false);
}
