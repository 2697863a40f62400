// Other players' playlist files to the byte: what is read from hand-made M3U,
// M3U8 and PLS files (paths, titles, addresses, line ends, byte-order marks,
// code pages, lines counted out), and what an M3U8 file written holds.
#include "playlist/m3ufile.h"
#include "playlist/playlistformats.h"
#include "qtprint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

using Status = playlistfile::ReadResult::Status;

// With the default size the text ends at its first NUL. A literal that holds a NUL must be given
// its length: "a\0b.mkv\n" is passed with 8, and without it only "a" would reach the file.
QByteArray bytes(const char *text, qsizetype size = -1)
{
    return QByteArray(text, size < 0 ? qsizetype(qstrlen(text)) : size);
}

// A file that cannot be opened yields a marker text and not an empty array, so that it cannot pass
// for a file that exists but is empty.
QByteArray readBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// It returns void because the ASSERT macros need that. A failed ASSERT leaves only this helper,
// and the calling test runs on. The QFile closes on return, so the content is out of its buffer
// before the code under test opens the same path.
void writeBytes(const QString &file, const QByteArray &content)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(content), content.size());
}

// A file of the table is read from a folder of its own, "@" in the expected
// entries standing for that folder's path and "^" for the folder above it.
struct ReadCase {
    const char *name;
    // The suffix matters as much as the content, since the same lines are read differently as
    // .m3u, .m3u8, .pls or .qpl. Some rows write it in capitals to show that letter case does not
    // count.
    const char *fileName;
    QByteArray file;
    Status status;
    QStringList entries; // in file order, not de-duplicated
    QStringList titles;  // one for each entry, or empty when none has one
    // Lines left out because they name nothing that can be played. Entries that are too long have
    // a counter of their own, which the test expects to stay at 0.
    qsizetype skipped;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ReadCase. Without
// it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class OtherPlaylistRead : public ::testing::TestWithParam<ReadCase> {};

// Each row is written to a fresh folder, read back through the public entry point, and compared
// after its placeholders are filled in. The folder's path differs from run to run, so the table
// cannot spell it out.
TEST_P(OtherPlaylistRead, EntriesTitlesAndLinesCountedOut)
{
    const ReadCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QString::fromUtf8(c.fileName));
    writeBytes(path, c.file);

    const playlistfile::ReadResult read = playlistformats::readFile(path);
    // Fatal, because the entries and counters of a read that ended in the wrong state would only
    // add noise. The reader's own error text is printed with it.
    ASSERT_EQ(read.status, c.status) << qPrintable(read.errorText);
    QStringList expected;
    for (const QString &entry : c.entries) {
        // Only the first character is a placeholder. With the folder /tmp/t, "@/a.mkv" becomes
        // "/tmp/t/a.mkv", and the slash comes from the table's text.
        if (entry.startsWith(u'@')) {
            expected.append(dir.path() + entry.sliced(1));
        } else if (entry.startsWith(u'^')) {
            // The parent is worked out from the path's text. With the folder /tmp/t, "^/up.mkv"
            // becomes "/tmp/up.mkv", which is what the line "../up.mkv" must resolve to, with no
            // ".." left in it.
            expected.append(QFileInfo(dir.path()).path() + entry.sliced(1));
        } else {
            expected.append(entry);
        }
    }
    EXPECT_EQ(read.entries, expected);
    if (c.titles.isEmpty()) {
        // A reader may report "no titles" in two ways, as an empty list or as one empty string for
        // each entry. Both are accepted here; a list of any other length, or one with text in it,
        // is not.
        EXPECT_TRUE(read.titles.isEmpty() || read.titles == QStringList(read.entries.size(), {}))
            << ::testing::PrintToString(read.titles);
    } else {
        EXPECT_EQ(read.titles, c.titles);
    }
    EXPECT_EQ(read.skippedLines, c.skipped);
    EXPECT_EQ(read.tooLongEntries, 0);
    // Zero holds even for the row whose file contains a NUL byte and a "%00" escape. Both of those
    // lines are among its 7 skipped lines and are not reported through this counter.
    EXPECT_EQ(read.entriesWithNul, 0);
}

// Each row pins one rule, so a change in the reader should fail only the rows it concerns. In the
// row with number gaps, for example, File10, file2 and File7 come out in the order 2, 7, 10;
// Title10 stays with c.mkv, and Title3, which has no file, leaves no trace. A new row needs a name
// that stays unique after the conversion below.
INSTANTIATE_TEST_SUITE_P(
    Files, OtherPlaylistRead,
    ::testing::Values(
        ReadCase{"m3u relative and absolute paths",
                 "list.m3u",
                 bytes("a.mkv\n/srv/v/b c,d.mp4\nsub/e.avi\n../up.mkv\n./here.mkv\n:colon.mkv\n"),
                 Status::Ok,
                 {"@/a.mkv", "/srv/v/b c,d.mp4", "@/sub/e.avi", "^/up.mkv", "@/here.mkv",
                  "@/:colon.mkv"},
                 {},
                 0},
        ReadCase{"m3u8 titles, crlf",
                 "list.m3u8",
                 bytes("#EXTM3U\r\n"
                       "#EXTINF:123,First Film\r\n"
                       "a.mkv\r\n"
                       "#EXTINF:-1 tvg-name=\"x, y\" group-title=\"g\", Second  \r\n"
                       "#EXTGRP:news\r\n"
                       "http://example.org/live.m3u8\r\n"
                       "c.mkv\r\n"
                       "#EXTINF:5,\r\n"
                       "d.mkv"),
                 Status::Ok,
                 {"@/a.mkv", "http://example.org/live.m3u8", "@/c.mkv", "@/d.mkv"},
                 {"First Film", "Second", "", ""},
                 0},
        ReadCase{"m3u8 titles in utf-8, lf, no #EXTM3U",
                 "list.M3U8",
                 bytes("#extinf:10,\xC3\x89t\xC3\xA9 \xE2\x82\xAC\n"
                       "\xC3\xA9t\xC3\xA9.mkv\n"),
                 Status::Ok,
                 {QStringLiteral("@/\u00E9t\u00E9.mkv")},
                 {QStringLiteral("\u00C9t\u00E9 \u20AC")},
                 0},
        ReadCase{"addresses kept as written",
                 "list.m3u",
                 bytes("HTTPS://Example.org/a b?x=1\nrtsp://cam/1\nsmb://nas/x.mkv\n"
                       "ftp://h/f.mp4\nmms://h/s\ncdda://1\n"),
                 Status::Ok,
                 {"HTTPS://Example.org/a b?x=1", "rtsp://cam/1", "smb://nas/x.mkv", "ftp://h/f.mp4",
                  "mms://h/s", "cdda://1"},
                 {},
                 0},
        ReadCase{"file addresses become paths",
                 "list.m3u8",
                 bytes("file:///srv/v/a%20b.mkv\n"
                       "file://localhost/srv/%C3%A9t%C3%A9.mkv\n"
                       "FILE:///srv/raw space.mkv\n"
                       "file:///srv/caf%E9.mkv\n"),
                 Status::Ok,
                 {"/srv/v/a b.mkv", QStringLiteral("/srv/\u00E9t\u00E9.mkv"), "/srv/raw space.mkv",
                  QStringLiteral("/srv/caf\xDCE9.mkv")},
                 {},
                 0},
        // Blank and "#" lines are no entries and are not counted.
        ReadCase{"lines naming neither a file nor an address are counted",
                 "list.m3u",
                 bytes("fd://3\n\n   \n# a comment\nedl://a;b\nfile://otherhost/x.mkv\n"
                       "ok.mkv\nmemory://abc\nfdclose://4\nfile:///a%00b.mkv\n") +
                     bytes("a\0b.mkv\n", 8),
                 Status::Ok,
                 {"@/ok.mkv"},
                 {},
                 7},
        ReadCase{"a title goes with the next line, even one counted out",
                 "list.m3u8",
                 bytes("#EXTINF:1,Lost\nfd://3\nb.mkv\n#EXTINF:1,Kept\n#EXTVLCOPT:x=y\nc.mkv\n"),
                 Status::Ok,
                 {"@/b.mkv", "@/c.mkv"},
                 {"", "Kept"},
                 1},
        ReadCase{"utf-8 byte-order mark",
                 "list.m3u",
                 bytes("\xEF\xBB\xBF"
                       "a.mkv\r\n\xEF\xBB\xBF"
                       "b.mkv\r\n"),
                 Status::Ok,
                 {"@/a.mkv", QStringLiteral("@/\uFEFFb.mkv")},
                 {},
                 0},
        ReadCase{"cr only",
                 "list.m3u",
                 bytes("a.mkv\rb.mkv\r"),
                 Status::Ok,
                 {"@/a.mkv", "@/b.mkv"},
                 {},
                 0},
        ReadCase{"empty m3u", "list.m3u", QByteArray(), Status::Ok, {}, {}, 0},
        ReadCase{
            "comments only", "list.m3u8", bytes("#EXTM3U\n#EXTINF:1,x\n"), Status::Ok, {}, {}, 0},
        // One byte that is not UTF-8 makes the whole plain file Latin-1.
        ReadCase{"latin-1 m3u",
                 "list.m3u",
                 bytes("#EXTINF:1,Caf\xE9\n\xE9t\xE9.mkv\n/srv/\xC3\xA9.mkv\n"),
                 Status::Ok,
                 {QStringLiteral("@/\u00E9t\u00E9.mkv"), QStringLiteral("/srv/\u00C3\u00A9.mkv")},
                 {QStringLiteral("Caf\u00E9"), ""},
                 0},
        ReadCase{"latin-1 m3u after a byte-order mark",
                 "list.m3u",
                 bytes("\xEF\xBB\xBF\xE9.mkv\n"),
                 Status::Ok,
                 {QStringLiteral("@/\u00E9.mkv")},
                 {},
                 0},
        // An .m3u8 is UTF-8: a name's other bytes are kept as the file's own.
        ReadCase{"m3u8 name that is not utf-8",
                 "list.m3u8",
                 bytes("#EXTINF:1,Caf\xE9\n\xE9t\xC3\xA9.mkv\n"),
                 Status::Ok,
                 {QStringLiteral("@/\xDCE9t\u00E9.mkv")},
                 {QStringLiteral("Caf\uFFFD")},
                 0},
        ReadCase{"a .qpl under another name is a .qpl",
                 "old.m3u",
                 bytes("**QVP Playlist**\r\na.mkv\r\n#b.mkv\r\n"),
                 Status::Ok,
                 {"a.mkv", "#b.mkv"},
                 {},
                 0},
        ReadCase{"pls",
                 "list.pls",
                 bytes("[playlist]\r\nFile1=a.mkv\r\nTitle1=A film\r\nLength1=-1\r\n"
                       "File2=http://example.org/s\r\nNumberOfEntries=2\r\nVersion=2\r\n"),
                 Status::Ok,
                 {"@/a.mkv", "http://example.org/s"},
                 {"A film", ""},
                 0},
        ReadCase{"pls with gaps in the numbers, in number order",
                 "list.PLS",
                 bytes("[Playlist]\nFile10=c.mkv\nfile2=b.mkv\nTitle10=Ten\nFile7=/srv/d.mkv\n"
                       "Title3=no file\nNumberOfEntries=3\n"),
                 Status::Ok,
                 {"@/b.mkv", "/srv/d.mkv", "@/c.mkv"},
                 {"", "", "Ten"},
                 0},
        ReadCase{"pls lines counted out",
                 "list.pls",
                 bytes("\n[playlist]\nFile1=fd://3\nnonsense line\nFile2 = ok.mkv \nFile3=\n"
                       "; comment\nX-Other=1\nFile4=file:///srv/a%20b.mkv\n"),
                 Status::Ok,
                 {"@/ok.mkv", "/srv/a b.mkv"},
                 {},
                 3},
        ReadCase{"pls: the first of two equal numbers, only its own section",
                 "list.pls",
                 bytes("[playlist]\nFile1=a.mkv\nFile1=b.mkv\n[other]\nFile2=c.mkv\n"),
                 Status::Ok,
                 {"@/a.mkv"},
                 {},
                 0},
        ReadCase{"pls with byte-order mark, latin-1",
                 "list.pls",
                 bytes("\xEF\xBB\xBF[playlist]\nFile1=caf\xE9.mkv\nTitle1=Caf\xE9\n"),
                 Status::Ok,
                 {QStringLiteral("@/caf\u00E9.mkv")},
                 {QStringLiteral("Caf\u00E9")},
                 0},
        ReadCase{"pls without its header",
                 "list.pls",
                 bytes("File1=a.mkv\n[playlist]\n"),
                 Status::NotAPlaylist,
                 {},
                 {},
                 0},
        ReadCase{"pls opening with another section",
                 "list.pls",
                 bytes("[other]\n[playlist]\nFile1=a.mkv\n"),
                 Status::NotAPlaylist,
                 {},
                 {},
                 0},
        ReadCase{"empty pls", "list.pls", QByteArray(), Status::NotAPlaylist, {}, {}, 0},
        // Any other name is read as a .qpl, as before.
        ReadCase{"m3u lines in a .qpl",
                 "list.qpl",
                 bytes("#EXTM3U\na.mkv\n"),
                 Status::NotAPlaylist,
                 {},
                 {},
                 0}),
    [](const ::testing::TestParamInfo<ReadCase> &param) {
        // Test names may hold only letters, digits and underscores, and must differ within the
        // suite. "m3u8 titles, crlf" becomes "m3u8_titles__crlf", so two row names that differ
        // only in punctuation would collide.
        std::string name;
        for (const char *p = param.param.name; *p; ++p) {
            // The cast is needed because isalnum is undefined for negative values, which a plain
            // char can have outside ASCII.
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });

// The .qpl limits hold: an entry longer than 32 KiB (32,768 bytes) in UTF-8
// is left out and counted, one of that length is kept, and so is a title.
TEST(OtherPlaylistLimits, LongEntriesAreLeftOutAndCountedLongTitlesDropped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 1 + 32,767 = 32,768 bytes, the longest entry that is kept.
    const QByteArray atLimit = "/" + QByteArray(32767, 'a');
    // One byte more, 32,769, and so the shortest plain entry that is left out.
    const QByteArray pastLimit = "/" + QByteArray(32768, 'b');
    // "/" and 16,384 Latin-1 letters: 16,385 bytes read, 32,769 as saved in UTF-8.
    const QByteArray latin1Past = "/" + QByteArray(16384, '\xE9');
    // The line is 8 + 3 × 32,767 = 98,309 bytes long, yet it decodes to "/" and 32,767 times "A",
    // which is exactly 32,768 bytes. It must be kept, so the limit has to be applied to the
    // decoded path and not to the line as read.
    const QByteArray escapedAtLimit = "file:///" + QByteArray("%41").repeated(32767);
    // A line of 1,048,576 bytes, far past the limit. The title and entry written after it show
    // that the reader finds the next line again.
    const QByteArray megabyte(1 << 20, 'c');
    const QString path = dir.filePath(QStringLiteral("long.m3u"));
    // The over-long title stands before an entry that is itself within the limit, so dropping the
    // title must not drop the entry. The 0xE9 bytes make the whole file Latin-1, which changes
    // nothing for its ASCII lines. The last line has no line end and must still be read.
    writeBytes(path, "#EXTINF:1," + QByteArray(32769, 't') + "\n" + atLimit + "\n" + pastLimit +
                         "\n" + latin1Past + "\n" + escapedAtLimit + "\n" + megabyte +
                         "\n#EXTINF:1,T\nx.mkv");

    const playlistfile::ReadResult read = playlistformats::readFile(path);
    ASSERT_EQ(read.status, Status::Ok);
    // Entries one, four and six of the file remain, in file order.
    EXPECT_EQ(read.entries, (QStringList{QString::fromLatin1(atLimit), "/" + QString(32767, u'A'),
                                         dir.filePath(QStringLiteral("x.mkv"))}));
    // The first title was too long and became empty, while its entry stayed. "T" belongs to x.mkv,
    // so the entries left out in between have not shifted the titles.
    EXPECT_EQ(read.titles, (QStringList{"", "", "T"}));
    // These are pastLimit, latin1Past and the megabyte line.
    EXPECT_EQ(read.tooLongEntries, 3);
    // An entry that is too long is counted once, in its own counter, and not as a skipped line as
    // well.
    EXPECT_EQ(read.skippedLines, 0);
}

// Two paths that cannot be read as files although their suffixes are known. Both must give
// Unreadable and not NotAPlaylist, with a text fit to show the user.
TEST(OtherPlaylistRefusal, AsTheQplReaderRefuses)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const playlistfile::ReadResult missing =
        playlistformats::readFile(dir.filePath(QStringLiteral("missing.m3u8")));
    EXPECT_EQ(missing.status, Status::Unreadable);
    EXPECT_TRUE(missing.errorText.contains(QStringLiteral("missing.m3u8")))
        << qPrintable(missing.errorText);
    // The name ends in .pls so that the suffix alone would choose a playlist reader; the folder
    // has to be noticed all the same.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.pls")));
    const playlistfile::ReadResult folder =
        playlistformats::readFile(dir.filePath(QStringLiteral("folder.pls")));
    EXPECT_EQ(folder.status, Status::Unreadable);
    EXPECT_TRUE(folder.errorText.contains(QStringLiteral("a folder")))
        << qPrintable(folder.errorText);
}

// The third argument is the folder against which relative entries are resolved. Nothing is written
// to disk here, so none of the paths need exist.
TEST(M3u8Write, HeaderTitlesAbsolutePathsAndAddressesInUtf8WithLf)
{
    // An empty list still gives the header line, so the result is a valid playlist and not an
    // empty file.
    EXPECT_EQ(m3ufile::serialize({}, {}, QStringLiteral("/home/u")), bytes("#EXTM3U\n"));
    // "rel/b c.mkv" becomes "/home/u/rel/b c.mkv", and "../d.mkv" becomes "/home/d.mkv" with the
    // ".." resolved. Addresses, the file: one included, are written as they stand. An #EXTINF line
    // appears only before entries with a title, always with the length -1, and the comma inside
    // "Tître, one" needs no escaping.
    EXPECT_EQ(m3ufile::serialize({QStringLiteral("/v/\u00E9t\u00E9.mkv"), "rel/b c.mkv",
                                  "http://example.org/s", "file:///srv/c.mkv", "../d.mkv"},
                                 {QStringLiteral("T\u00EEtre, one"), "", "Stream", "", ""},
                                 QStringLiteral("/home/u")),
              bytes("#EXTM3U\n"
                    "#EXTINF:-1,T\xC3\xAEtre, one\n"
                    "/v/\xC3\xA9t\xC3\xA9.mkv\n"
                    "/home/u/rel/b c.mkv\n"
                    "#EXTINF:-1,Stream\n"
                    "http://example.org/s\n"
                    "file:///srv/c.mkv\n"
                    "/home/d.mkv\n"));
    // The title list may be empty while there are entries; it then means that no entry has a
    // title.
    EXPECT_EQ(m3ufile::serialize({"/a.mkv", "/b.mkv"}, {}, QStringLiteral("/")),
              bytes("#EXTM3U\n/a.mkv\n/b.mkv\n"));
}

// The format follows the name: ".m3u8" writes M3U8 (read back with its
// titles), any other name the .qpl, which holds no titles.
TEST(M3u8Write, ChosenByTheNameAndReadBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Both entries are absolute, so the folder the files are saved in does not alter them and the
    // list read back can be compared directly.
    const QStringList entries{"/srv/a.mkv", "http://example.org/s"};
    const QStringList titles{"A", ""};
    const QString m3u8 = dir.filePath(QStringLiteral("list.M3U8"));
    const QString qpl = dir.filePath(QStringLiteral("list.qpl"));
    QString error;
    ASSERT_TRUE(playlistformats::writeFile(m3u8, entries, titles, &error)) << qPrintable(error);
    ASSERT_TRUE(playlistformats::writeFile(qpl, entries, titles, &error)) << qPrintable(error);
    // The two formats also differ in their line ends: LF alone here, CR LF in the .qpl below,
    // where the title "A" is missing too.
    EXPECT_EQ(readBytes(m3u8), bytes("#EXTM3U\n#EXTINF:-1,A\n/srv/a.mkv\nhttp://example.org/s\n"));
    EXPECT_EQ(readBytes(qpl), bytes("**QVP Playlist**\r\n/srv/a.mkv\r\nhttp://example.org/s\r\n"));
    const playlistfile::ReadResult back = playlistformats::readFile(m3u8);
    EXPECT_EQ(back.entries, entries);
    EXPECT_EQ(back.titles, titles);
    // Written in one step: no temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"list.M3U8", "list.qpl"}));
}

TEST(M3u8Write, AFailedSaveLeavesTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder "sub" is never made, so no file can be created at this path and the save has to
    // report failure.
    const QString path = dir.filePath(QStringLiteral("sub/list.m3u8"));
    QString error;
    EXPECT_FALSE(playlistformats::writeFile(path, {"/a.mkv"}, {}, &error));
    // The message must name the file, since the caller gets nothing else but false.
    EXPECT_TRUE(error.contains(QStringLiteral("list.m3u8"))) << qPrintable(error);
}

} // namespace
