// The rules of what is remembered, without a display: which places are worth
// starting at again, the list of places and File › Recent's list, their files,
// and the keys config.ini gains.
#include "remember/recentfiles.h"
#include "remember/remembersection.h"
#include "remember/resumepositions.h"
#include "settings/inifile.h"

#include <gtest/gtest.h>

namespace {

// Checks, on plain values and byte arrays, the rules for resuming files, listing recent ones and
// storing the related settings. Each list is filled newest first through leave() or add(), then
// serialized and parsed again, so the tests cover both the order in memory and the text on disk.
// NameCase decides in both lists whether two spellings are one file. The settings test runs read,
// change, write on an IniFile and compares the whole text. Times are in milliseconds, which is
// what Minute counts.
constexpr int64_t Minute = 60 * 1000;

TEST(ResumeRules, WhichPlacesAreWorthStartingAtAgain)
{
    // The limits are tested on both sides. For an hour the last 5 % is three minutes, so a place
    // resumes from 1000 ms up to, but not including, 57 minutes. A length of exactly five minutes
    // is already enough.
    const struct {
        int64_t position;
        int64_t length;
        bool resumes;
    } cases[] = {
        {2 * Minute, 5 * Minute - 1, false}, // shorter than five minutes
        {2 * Minute, 5 * Minute, true},
        {2 * Minute, 0, false},    // no length: a live stream
        {999, 60 * Minute, false}, // hardly started
        {1000, 60 * Minute, true},
        {57 * Minute - 1, 60 * Minute, true}, // just before the last 5 %
        {57 * Minute, 60 * Minute, false},    // within it
        {60 * Minute, 60 * Minute, false},    // at the end
        {61 * Minute, 60 * Minute, false},    // past a length that shrank
        {-5000, 60 * Minute, false},
    };
    for (const auto &item : cases) {
        EXPECT_EQ(resume::worthResuming(item.position, item.length), item.resumes)
            << item.position << " of " << item.length;
    }
}

TEST(ResumeRules, APlaceLeftAgainMovesToTheFrontAndTheOldestGoes)
{
    resume::Positions positions(NameCase::Exact);
    // This leaves 201 files, one more than the list holds, so the first, /v/0.mkv, has to drop out
    // while /v/1.mkv becomes the oldest one kept.
    for (int i = 0; i <= 200; ++i) {
        EXPECT_TRUE(positions.leave(QStringLiteral("/v/%1.mkv").arg(i), 60000, 10 * Minute));
    }
    ASSERT_EQ(positions.places().size(), 200u);
    EXPECT_FALSE(positions.startOf(QStringLiteral("/v/0.mkv"))) << "the oldest stays";
    EXPECT_EQ(positions.startOf(QStringLiteral("/v/1.mkv")), 60000);
    EXPECT_EQ(positions.places().front().name, QStringLiteral("/v/200.mkv"));

    // Leaving a known file again replaces its place rather than adding a second one, so the size
    // stays at 200 and nothing else drops out.
    EXPECT_TRUE(positions.leave(QStringLiteral("/v/1.mkv"), 90000, 10 * Minute));
    EXPECT_EQ(positions.places().front(),
              (resume::Place{QStringLiteral("/v/1.mkv"), 90000, 10 * Minute}));
    EXPECT_EQ(positions.places().size(), 200u);
    // Near its end it is forgotten; a name that differs in case is another file.
    EXPECT_TRUE(positions.leave(QStringLiteral("/v/1.mkv"), 9 * Minute + 31000, 10 * Minute));
    // The place was 571000 ms of 600000, past the 95 % mark at 570000, so leave() removed the
    // entry instead of updating it. It returned true because the list had changed.
    EXPECT_FALSE(positions.startOf(QStringLiteral("/v/1.mkv")));
    // The name is already gone and 0 is not worth resuming, so nothing changes and leave() answers
    // false.
    EXPECT_FALSE(positions.leave(QStringLiteral("/v/1.mkv"), 0, 10 * Minute));
    EXPECT_FALSE(positions.startOf(QStringLiteral("/V/2.MKV")));

    // Folding has to reach beyond ASCII: É and é must match as well as the plain letters.
    resume::Positions folded(NameCase::Folded);
    folded.leave(QStringLiteral("/v/Été.mkv"), 60000, 10 * Minute);
    EXPECT_EQ(folded.startOf(QStringLiteral("/V/éTÉ.MKV")), 60000);
}

// The key is what a place is stored under, so one file must give the same key however it was
// opened. Only a relative name is joined to the folder; an absolute path and a URL pass through
// unchanged.
TEST(ResumeRules, RelativeNamesAreTakenFromTheWorkingFolder)
{
    EXPECT_EQ(resume::keyOf(QStringLiteral("a.mkv"), QStringLiteral("/films")),
              QStringLiteral("/films/a.mkv"));
    EXPECT_EQ(resume::keyOf(QStringLiteral("/x/a.mkv"), QStringLiteral("/films")),
              QStringLiteral("/x/a.mkv"));
    EXPECT_EQ(resume::keyOf(QStringLiteral("https://h/a.mkv"), QStringLiteral("/films")),
              QStringLiteral("https://h/a.mkv"));
}

TEST(ResumeRules, ThePositionsFileReadsBackAndSkipsWhatIsNotAPlace)
{
    resume::Positions positions(NameCase::Exact);
    positions.leave(QStringLiteral("/v/b c.mkv"), 70000, 10 * Minute);
    positions.leave(QStringLiteral("https://h/s.mkv?x=1 2"), 80000, 20 * Minute);
    // The file holds one place per line, so a name with a line break cannot be stored. It stays in
    // memory but is left out of the text.
    positions.leave(QStringLiteral("/v/two\nlines.mkv"), 90000, 10 * Minute);
    const QByteArray written = positions.serialize();
    // The name comes last on its line, so the spaces in it need no quoting: whatever follows the
    // second number is the name.
    EXPECT_EQ(written, QByteArray("**QVP Positions**\n"
                                  "80000 1200000 https://h/s.mkv?x=1 2\n"
                                  "70000 600000 /v/b c.mkv\n"));
    // The place with the line break was left last and so stands at the front; the expected list
    // starts one after it.
    const resume::Positions read = resume::Positions::parse(written, NameCase::Exact);
    EXPECT_EQ(read.places(),
              std::vector<resume::Place>(positions.places().begin() + 1, positions.places().end()));

    // Either line ending is accepted, and the last line needs none. Skipped are a position that is
    // not a number, a line without a name, a length of only one minute and an empty line. The
    // second /v/a.mkv loses to the first, since the newest place stands higher in the file.
    const QByteArray handMade("**QVP Positions**\r\n"
                              "70000 600000 /v/a.mkv\r\n"
                              "seventy 600000 /v/b.mkv\n"
                              "70000 600000\n"
                              "70000 60000 /v/short.mkv\n"
                              "\n"
                              "50000 600000 /v/a.mkv\n"
                              "70000 600000 /v/c.mkv");
    const resume::Positions lenient = resume::Positions::parse(handMade, NameCase::Exact);
    EXPECT_EQ(lenient.places(),
              (std::vector<resume::Place>{{QStringLiteral("/v/a.mkv"), 70000, 10 * Minute},
                                          {QStringLiteral("/v/c.mkv"), 70000, 10 * Minute}}));
    // Without the header line nothing is read, even though the place itself is well formed.
    EXPECT_TRUE(resume::Positions::parse("70000 600000 /v/a.mkv\n").places().empty());
    EXPECT_TRUE(resume::Positions::parse(QByteArray()).places().empty());
}

TEST(RecentRules, NewestFirstOnceAndTenAtMost)
{
    RecentFiles recent(NameCase::Exact);
    // After twelve names the list holds 12 down to 3. Adding 5 again only moves it to the front,
    // and /V/6.MKV, a new name under Exact, then pushes out 3.
    for (int i = 1; i <= 12; ++i) {
        recent.add(QStringLiteral("/v/%1.mkv").arg(i));
    }
    recent.add(QStringLiteral("/v/5.mkv"));
    recent.add(QStringLiteral("/V/6.MKV")); // another file here
    EXPECT_EQ(recent.names(),
              (QStringList{"/V/6.MKV", "/v/5.mkv", "/v/12.mkv", "/v/11.mkv", "/v/10.mkv",
                           "/v/9.mkv", "/v/8.mkv", "/v/7.mkv", "/v/6.mkv", "/v/4.mkv"}));

    RecentFiles folded(NameCase::Folded);
    folded.add(QStringLiteral("/v/a.mkv"));
    folded.add(QStringLiteral("/V/A.MKV"));
    // The two spellings count as one file when folded, and the one added last is kept.
    EXPECT_EQ(folded.names(), QStringList{QStringLiteral("/V/A.MKV")});

    recent.add(QStringLiteral("/v/line\nbreak.mkv"));
    const QByteArray written = recent.serialize();
    EXPECT_TRUE(written.startsWith("**QVP Playlist**\r\n/V/6.MKV\r\n/v/5.mkv\r\n"))
        << written.constData();
    const RecentFiles read = RecentFiles::parse(written, NameCase::Exact);
    // The name with the line break took the front and pushed out /v/4.mkv. It is not written, so
    // nine names come back: the list without its first.
    EXPECT_EQ(read.names(), recent.names().mid(1));

    // A hand-edited list: repeats keep their newest place, the eleventh goes.
    const RecentFiles edited = RecentFiles::parse(
        "**QVP Playlist**\n/a\n/b\n/a\n\n/c\n/d\n/e\n/f\n/g\n/h\n/i\n/j\n/k\n", NameCase::Exact);
    // The second /a is dropped and the empty line skipped before the limit counts, so /j is the
    // tenth name and /k the one cut off.
    EXPECT_EQ(edited.names(),
              (QStringList{"/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h", "/i", "/j"}));
    EXPECT_TRUE(RecentFiles::parse("/a\n/b\n").names().isEmpty());
}

TEST(RememberSettings, KeysAreWrittenOnceUsedAndBadValuesAreDefaults)
{
    // A key is added only when its value differs from the default, which is true, false and -1 in
    // the order of the fields here. A key already in the file is updated even when it returns to
    // its default, or the old value would come back in the next run.
    const struct {
        QByteArray before;
        bool rememberPosition; // set before the write
        bool playlistShown;
        int currentEntry;
        QByteArray after;
    } cases[] = {
        // Never used: the file stays as it was.
        {"[Audio]\nVolume=50\n", true, false, -1, "[Audio]\nVolume=50\n"},
        {"", false, false, -1, "[Options]\nRememberPosition=0\n"},
        {"", true, true, 2, "[Session]\nPlaylistShown=1\nCurrentEntry=2\n"},
        // Once in the file, kept up to date, back to the default included.
        {"[Options]\nRememberPosition=0\n", true, false, -1, "[Options]\nRememberPosition=1\n"},
    };
    for (const auto &item : cases) {
        IniFile file;
        file.loadFromText(item.before);
        RememberSection section;
        // The section must read the file before the values are set, as read() would otherwise
        // overwrite them.
        section.read(file);
        section.rememberPosition = item.rememberPosition;
        section.playlistShown = item.playlistShown;
        section.currentEntry = item.currentEntry;
        section.write(file);
        EXPECT_EQ(file.toText(), item.after) << item.before.constData();
    }

    IniFile edited;
    edited.loadFromText("[Options]\nRememberPosition=yes\n[Session]\nPlaylistShown=7\n"
                        "CurrentEntry=-9\n");
    RememberSection section;
    section.read(edited);
    // Each bad value falls back to its own default: "yes" to true, 7 to false rather than to true
    // as a nonzero number, and -9 to -1, no entry.
    EXPECT_TRUE(section.rememberPosition);
    EXPECT_FALSE(section.playlistShown);
    EXPECT_EQ(section.currentEntry, -1);
}

} // namespace
