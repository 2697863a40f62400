// The playlist file to the byte: what is read from hand-made files, what is
// written, and what a failed save leaves behind.
#include "filesizelimit.h"
#include "ordinaryuser.h"
#include "playlist/playlist.h"
#include "playlist/playlistfile.h"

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
