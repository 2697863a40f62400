// The playlist file to the byte: what is read from hand-made files, what is
// written, and what a failed save leaves behind.
#include "filesizelimit.h"
#include "ordinaryuser.h"
#include "playlist/playlist.h"
#include "playlist/playlistfile.h"
#include "qtprint.h"
#include "specialfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// ASCII text as UTF-16 code units, little or big end first, built byte by byte.
QByteArray ascii16(const char *text, bool littleEndian)
{
    QByteArray out;
    for (const char *p = text; *p; ++p) {
        if (littleEndian) {
            out.append(*p).append('\0');
        } else {
            out.append('\0').append(*p);
        }
    }
    return out;
}

QByteArray bytes(const char *text, qsizetype size = -1)
{
    return QByteArray(text, size < 0 ? qsizetype(qstrlen(text)) : size);
}

struct ReadCase {
    const char *name;
    QByteArray file;
    std::optional<QStringList> entries; // after de-duplication; nothing = rejected
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class PlaylistFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PlaylistFileRead, EntriesOrRejection)
{
    const ReadCase &c = GetParam();
    const std::optional<QStringList> parsed = playlistfile::parse(c.file);
    ASSERT_EQ(parsed.has_value(), c.entries.has_value());
    if (parsed) {
        // Under the case-blind rule, so that the twins below show that a file
        // read on Windows keeps one of each.
        EXPECT_EQ(Playlist::fromEntries(*parsed, NameCase::Folded).entries(), *c.entries);
    }
}

const QString ete = QStringLiteral("/v/\u00E9t\u00E9.mkv");

INSTANTIATE_TEST_SUITE_P(
    Files, PlaylistFileRead,
    ::testing::Values(
        ReadCase{"crlf", bytes("**QVP Playlist**\r\na.mkv\r\nb c,d.mp4\r\n"),
                 QStringList{"a.mkv", "b c,d.mp4"}},
        ReadCase{"lf", bytes("**QVP Playlist**\na.mkv\nb.mkv\n"), QStringList{"a.mkv", "b.mkv"}},
        ReadCase{"cr", bytes("**QVP Playlist**\ra.mkv\rb.mkv\r"), QStringList{"a.mkv", "b.mkv"}},
        // LF then CR is two line ends, not one.
        ReadCase{"lf cr", bytes("**QVP Playlist**\n\ra.mkv"), QStringList{"", "a.mkv"}},
        ReadCase{"no last line end", bytes("**QVP Playlist**\r\na.mkv\r\nb.mkv"),
                 QStringList{"a.mkv", "b.mkv"}},
        ReadCase{"utf-8 no bom", bytes("**QVP Playlist**\r\n/v/\xC3\xA9t\xC3\xA9.mkv\r\n"),
                 QStringList{ete}},
        ReadCase{"utf-8 bom", bytes("\xEF\xBB\xBF**QVP Playlist**\r\n/v/\xC3\xA9t\xC3\xA9.mkv\r\n"),
                 QStringList{ete}},
        ReadCase{"utf-16 le bom",
                 bytes("\xFF\xFE") + ascii16("**QVP Playlist**\r\n/v/", true) + bytes("\xE9\0", 2) +
                     ascii16("t", true) + bytes("\xE9\0", 2) + ascii16(".mkv\r\n", true),
                 QStringList{ete}},
        ReadCase{"utf-16 be bom",
                 bytes("\xFE\xFF") + ascii16("**QVP Playlist**\n/v/", false) + bytes("\0\xE9", 2) +
                     ascii16("t", false) + bytes("\0\xE9", 2) + ascii16(".mkv", false),
                 QStringList{ete}},
        // Blank lines are entries; the second blank equals the first.
        ReadCase{"blank lines", bytes("**QVP Playlist**\r\n\r\na.mkv\r\n\r\n"),
                 QStringList{"", "a.mkv"}},
        ReadCase{"spaces kept", bytes("**QVP Playlist**\r\n a.mkv \r\n"), QStringList{" a.mkv "}},
        ReadCase{"header alone", bytes("**QVP Playlist**\r\n"), QStringList{}},
        ReadCase{"header alone, no line end", bytes("**QVP Playlist**"), QStringList{}},
        ReadCase{"ascii case twins", bytes("**QVP Playlist**\r\nC:\\a.mp4\r\nc:\\A.MP4\r\n"),
                 QStringList{"C:\\a.mp4"}},
        ReadCase{"non-ascii case twins",
                 bytes("**QVP Playlist**\r\n\xC3\x89T\xC3\x89.mkv\r\n\xC3\xA9t\xC3\xA9.mkv\r\n"),
                 QStringList{QStringLiteral("\u00C9T\u00C9.mkv")}},
        // U+FEFF opening a line is a character of the name; only at the very
        // start of the file is it a byte-order mark, and only once.
        ReadCase{"utf-8 name opening with u+feff",
                 bytes("**QVP Playlist**\r\n\xEF\xBB\xBF"
                       "a.mkv\r\n"),
                 QStringList{QStringLiteral("\uFEFFa.mkv")}},
        ReadCase{"utf-8 two byte-order marks",
                 bytes("\xEF\xBB\xBF\xEF\xBB\xBF**QVP Playlist**\r\n"), std::nullopt},
        ReadCase{"utf-16 le two byte-order marks",
                 bytes("\xFF\xFE\xFF\xFE") + ascii16("**QVP Playlist**\r\na.mkv\r\n", true),
                 std::nullopt},
        ReadCase{"header and a blank", bytes("**QVP Playlist** \r\na.mkv\r\n"), std::nullopt},
        ReadCase{"header in other case", bytes("**qvp playlist**\r\na.mkv\r\n"), std::nullopt},
        ReadCase{"empty file", QByteArray(), std::nullopt},
        ReadCase{"byte-order mark alone", bytes("\xEF\xBB\xBF"), std::nullopt},
        ReadCase{"entries without header", bytes("a.mkv\r\n**QVP Playlist**\r\n"), std::nullopt},
        ReadCase{"binary", bytes("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01\0", 20), std::nullopt}),
    [](const ::testing::TestParamInfo<ReadCase> &param) {
        std::string name;
        for (const char *p = param.param.name; *p; ++p) {
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });

// An entry longer than 32 KiB (32,768 bytes) as it is saved, in UTF-8, is
// left out and counted; one of that length is kept. Counted by hand: "\u00E9"
// is two bytes in UTF-8, "\u20AC" three, each one unit in UTF-16.
TEST(PlaylistFileEntryLimit, LongerEntriesAreLeftOutAndCounted)
{
    const QByteArray header = "**QVP Playlist**\r\n";
    const QByteArray crlf = "\r\n";
    const QString euros = QString(10922, QChar(0x20AC)); // 32,766 bytes in UTF-8
    const struct {
        const char *name;
        QByteArray file;
        QStringList entries;
        qsizetype leftOut;
    } cases[] = {
        {"at the limit",
         header + "x.mkv\r\n" + QByteArray(32768, 'a') + "\r\ny.mkv\r\n",
         {"x.mkv", QString(32768, u'a'), "y.mkv"},
         0},
        {"a byte past it",
         header + "x.mkv\r\n" + QByteArray(32769, 'a') + "\r\ny.mkv\r\n",
         {"x.mkv", "y.mkv"},
         1},
        {"two-byte letters at the limit",
         header + QByteArray("\xC3\xA9").repeated(16384),
         {QString(16384, QChar(0xE9))},
         0},
        {"two-byte letters a byte past it",
         header + "b" + QByteArray("\xC3\xA9").repeated(16384) + crlf + "x.mkv",
         {"x.mkv"},
         1},
        {"megabyte lines, the last without its end",
         header + QByteArray(1 << 20, 'a') + "\nx.mkv\n" + QByteArray(1 << 20, 'b'),
         {"x.mkv"},
         2},
        // UTF-16 is counted as it would be saved: 21,848 bytes here, 32,768 in
        // UTF-8, and one letter more is past the limit.
        {"utf-16 at the limit",
         QByteArray("\xFF\xFE") + ascii16("**QVP Playlist**\r\n", true) +
             QByteArray(reinterpret_cast<const char *>(euros.utf16()), euros.size() * 2) +
             ascii16("aa\r\nx.mkv", true),
         {euros + "aa", "x.mkv"},
         0},
        {"utf-16 a byte past it",
         QByteArray("\xFF\xFE") + ascii16("**QVP Playlist**\r\n", true) +
             QByteArray(reinterpret_cast<const char *>(euros.utf16()), euros.size() * 2) +
             ascii16("aaa\r\nx.mkv", true),
         {"x.mkv"},
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        qsizetype leftOut = -1;
        const std::optional<QStringList> parsed = playlistfile::parse(c.file, &leftOut);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->size(), c.entries.size());
        EXPECT_TRUE(*parsed == c.entries);
        EXPECT_EQ(leftOut, c.leftOut);
    }
}

TEST(PlaylistFileWrite, HeaderAndEveryLineEndedByCrLfInUtf8WithoutBom)
{
    EXPECT_EQ(playlistfile::serialize({}), bytes("**QVP Playlist**\r\n"));
    EXPECT_EQ(playlistfile::serialize({QStringLiteral("a b,c.mkv"), ete, QString()}),
              bytes("**QVP Playlist**\r\na b,c.mkv\r\n/v/\xC3\xA9t\xC3\xA9.mkv\r\n\r\n"));
}

TEST(PlaylistFileName, ExtensionAddedOnlyToANameWithout)
{
    const struct {
        const char *typed;
        const char *expected;
    } cases[] = {
        {"/tmp/list", "/tmp/list.qpl"},           {"/tmp/list.qpl", "/tmp/list.qpl"},
        {"/tmp/v1.0/list", "/tmp/v1.0/list.qpl"}, {"/tmp/list.", "/tmp/list.qpl"},
        {"/tmp/list.m3u", "/tmp/list.m3u"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(playlistfile::withExtension(QString::fromUtf8(c.typed)),
                  QString::fromUtf8(c.expected))
            << c.typed;
    }
}

class PlaylistFileDisk : public ::testing::Test {
protected:
    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    static QByteArray readBytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    static void writeBytes(const QString &file, const QByteArray &content)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(content), content.size());
    }
    QStringList entries() const { return QDir(m_dir.path()).entryList(QDir::Files); }

    QTemporaryDir m_dir;
};

TEST_F(PlaylistFileDisk, SavedFileReadsBackAndReplacesTheOldOne)
{
    const QString file = path("list.qpl");
    writeBytes(file, QByteArray(4096, 'x'));
    QString error;
    ASSERT_TRUE(playlistfile::writeFile(file, {QStringLiteral("a.mkv"), ete}, &error))
        << error.toStdString();
    EXPECT_EQ(readBytes(file), bytes("**QVP Playlist**\r\na.mkv\r\n/v/\xC3\xA9t\xC3\xA9.mkv\r\n"));
    const playlistfile::ReadResult read = playlistfile::readFile(file);
    EXPECT_EQ(read.status, playlistfile::ReadResult::Status::Ok);
    EXPECT_EQ(read.entries, (QStringList{QStringLiteral("a.mkv"), ete}));
}

// A name with a NUL byte would reach the engine cut at it, as another file:
// it is left out when read, and counted.
TEST_F(PlaylistFileDisk, NamesHoldingNulAreLeftOutAndCounted)
{
    const QString file = path("nul.qpl");
    writeBytes(file, bytes("**QVP Playlist**\r\nclip.mkv\0/other/film.mkv\r\nb.mkv\r\n\0\r\n", 54));
    const playlistfile::ReadResult read = playlistfile::readFile(file);
    EXPECT_EQ(read.status, playlistfile::ReadResult::Status::Ok);
    EXPECT_EQ(read.entries, QStringList{QStringLiteral("b.mkv")});
    EXPECT_EQ(read.entriesWithNul, 2);
}

TEST_F(PlaylistFileDisk, UnreadableFileNamesTheFileAndTheReason)
{
    const QString file = path("missing.qpl");
    const playlistfile::ReadResult read = playlistfile::readFile(file);
    EXPECT_EQ(read.status, playlistfile::ReadResult::Status::Unreadable);
    EXPECT_TRUE(read.errorText.contains(file)) << read.errorText.toStdString();
    EXPECT_TRUE(read.errorText.contains(QStringLiteral("No such file"), Qt::CaseInsensitive))
        << read.errorText.toStdString();
}

TEST_F(PlaylistFileDisk, SaveIntoAMissingFolderFailsWithTheFileAndTheReason)
{
    const QString file = path("no-such-folder/list.qpl");
    QString error;
    EXPECT_FALSE(playlistfile::writeFile(file, {QStringLiteral("a.mkv")}, &error));
    EXPECT_TRUE(error.contains(file)) << error.toStdString();
    EXPECT_GT(error.size(), file.size() + 2) << "no reason given: " << error.toStdString();
}

// Only a regular file is read: a named pipe would hold the reader in open()
// until a writer came, a device gives bytes without end, a socket cannot be
// read. Each is refused at once, named, with what it is.
TEST_F(PlaylistFileDisk, OnlyARegularFileIsRead)
{
    const NamedPipe pipe(path("pipe.qpl"));
    ASSERT_TRUE(pipe.made());
    ASSERT_TRUE(makeSocketFile(path("socket.qpl")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("zero.qpl")));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.qpl")));
    const struct {
        QString file;
        const char *kind;
    } cases[] = {
        {pipe.path(), "a named pipe"},
        {path("socket.qpl"), "a socket"},
        {path("folder.qpl"), "a folder"},
        // Last: before this was refused, reading it ended the process.
        {path("zero.qpl"), "a device"},
        {QStringLiteral("/dev/zero"), "a device"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        PipeRescue rescue(pipe, std::chrono::seconds(5));
        const playlistfile::ReadResult read = playlistfile::readFile(c.file);
        EXPECT_FALSE(rescue.done()) << "the reader waited for a writer";
        EXPECT_EQ(read.status, playlistfile::ReadResult::Status::Unreadable);
        EXPECT_TRUE(read.errorText.contains(c.file)) << read.errorText.toStdString();
        EXPECT_TRUE(read.errorText.contains(QLatin1String(c.kind)) &&
                    read.errorText.contains(QLatin1String("not a regular file")))
            << read.errorText.toStdString();
    }
}

// The size limit comes from the file system, not from the bytes: a file a
// byte past 256 MiB is refused unread. Both are sparse, so nothing is written
// down; the one at the limit is read, its run of zeros one long line.
TEST_F(PlaylistFileDisk, AFileLargerThan256MiBIsRefused)
{
    constexpr qint64 Limit = qint64(256) << 20;
    const QString atLimit = path("at-limit.qpl");
    const QString past = path("past.qpl");
    for (const auto &[file, size] : {std::pair{atLimit, Limit}, std::pair{past, Limit + 1}}) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write("**QVP Playlist**\r\na.mkv\r\n"), 25);
        ASSERT_TRUE(out.resize(size));
    }

    const playlistfile::ReadResult read = playlistfile::readFile(atLimit);
    EXPECT_EQ(read.status, playlistfile::ReadResult::Status::Ok) << read.errorText.toStdString();
    EXPECT_EQ(read.entries, QStringList{QStringLiteral("a.mkv")});
    EXPECT_EQ(read.tooLongEntries, 1);

    const playlistfile::ReadResult refused = playlistfile::readFile(past);
    EXPECT_EQ(refused.status, playlistfile::ReadResult::Status::Unreadable);
    EXPECT_TRUE(refused.entries.isEmpty());
    EXPECT_TRUE(refused.errorText.contains(past) &&
                refused.errorText.contains(QLatin1String("256 MiB")))
        << refused.errorText.toStdString();
}

// A full disk or a folder the user may not write in: the save fails, names the
// file, and the old playlist stays as it was, even where the file itself could
// be written over.
TEST_F(PlaylistFileDisk, FailedSaveLeavesTheOldFileWhole)
{
    const QByteArray old = bytes("**QVP Playlist**\r\nold.mkv\r\n");
    const QStringList big(2000, QString(60, u'n')); // written down at once
    const QStringList small{QStringLiteral("a.mkv"), QStringLiteral("b.mkv")}; // at the close
    const struct {
        const char *name;
        QStringList entries;
        rlim_t sizeLimit; // 0: none
        bool locked;      // the folder without write rights
    } cases[] = {
        {"disk full, long list", big, 4096, false},
        {"disk full, short list", small, 16, false},
        {"folder without rights", small, 0, true},
    };
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ExeOwner | QFile::ReadOther |
                                                        QFile::ExeOther));
    const QString folder = path("in");
    const QString file = folder + QStringLiteral("/list.qpl");
    for (const auto &item : cases) {
        SCOPED_TRACE(item.name);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("in")));
        writeBytes(file, old);
        ASSERT_TRUE(OrdinaryUser::own(folder) && OrdinaryUser::own(file));
        if (item.locked) {
            ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner |
                                                          QFile::ReadOther | QFile::ExeOther));
        }
        bool saved = true;
        QString error;
        {
            OrdinaryUser user;
            if (!user.active()) {
                GTEST_SKIP() << "cannot take an ordinary user's rights";
            }
            std::optional<FileSizeLimit> limit;
            if (item.sizeLimit) {
                limit.emplace(item.sizeLimit);
                ASSERT_TRUE(limit->active());
            }
            saved = playlistfile::writeFile(file, item.entries, &error);
        }
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_FALSE(saved);
        EXPECT_TRUE(error.contains(file)) << error.toStdString();
        EXPECT_EQ(readBytes(file), old);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("list.qpl")})
            << "a temporary file stayed";
    }
}

} // namespace
