// "Save as" copies: a large copy completes; a cancelled or failed one leaves
// no partial file and the old target as it was; some copies never start.
#include "filebytes.h"
#include "filesizelimit.h"
#include "openfiles.h"
#include "qtprint.h"
#include "specialfiles.h"
#include "videotools/filecopier.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>

using videotools::FileCopier;

namespace {

constexpr qint64 MiB = 1 << 20;

// A sparse file of `size` bytes with a few marks, so that a copy that skips or
// shifts a block differs from its source.
bool makeSource(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size)) {
        return false;
    }
    for (const qint64 at : {qint64(0), size / 3 + 17, size / 2, size - 5}) {
        file.seek(at);
        file.write("mark!", 5);
    }
    return true;
}

} // namespace

class FileCopierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        source = folder.filePath(QStringLiteral("source.mkv"));
        target = folder.filePath(QStringLiteral("copy.mkv"));
    }

    QStringList folderEntries() const
    {
        return QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Runs a started copy to its end; the outcome, or nothing on a timeout.
    std::optional<FileCopier::Outcome> finish(FileCopier &copier, QSignalSpy &finished)
    {
        if (!finished.wait(180000) || finished.size() != 1) {
            return std::nullopt;
        }
        message = finished.at(0).at(1).toString();
        EXPECT_FALSE(copier.isRunning());
        return finished.at(0).at(0).value<FileCopier::Outcome>();
    }

    // In the build tree: a copy of hundreds of megabytes is no job for /tmp.
    QTemporaryDir folder{QStringLiteral(QUORVIN_BINARY_DIR "/filecopier-XXXXXX")};
    QString source;
    QString target;
    QString message;
};

TEST_F(FileCopierTest, ALargeCopyCompletes)
{
    const qint64 size = 300 * MiB;
    ASSERT_TRUE(makeSource(source, size));
    FileCopier copier;
    QSignalSpy finished(&copier, &FileCopier::finished);
    qint64 lastCopied = -1;
    qint64 lastTotal = -1;
    int reports = 0;
    QObject::connect(&copier, &FileCopier::progressChanged, &copier,
                     [&](qint64 copied, qint64 total) {
                         EXPECT_GE(copied, lastCopied);
                         lastCopied = copied;
                         lastTotal = total;
                         ++reports;
                     });
    ASSERT_TRUE(copier.start(source, target)) << copier.errorString().toStdString();
    EXPECT_TRUE(copier.isRunning());
    EXPECT_EQ(finish(copier, finished), FileCopier::Outcome::Copied) << message.toStdString();
    QCoreApplication::processEvents(); // the last progress reports are queued too
    EXPECT_EQ(lastCopied, size);
    EXPECT_EQ(lastTotal, size);
    EXPECT_GT(reports, 2);
    EXPECT_EQ(QFileInfo(target).size(), size);
    EXPECT_EQ(fileDigest(target), fileDigest(source));
    EXPECT_EQ(folderEntries(), QStringList({"copy.mkv", "source.mkv"}));
    EXPECT_TRUE(message.contains(target)) << message.toStdString();
}

TEST_F(FileCopierTest, ACancelledCopyLeavesNoPartialFile)
{
    const struct {
        const char *what;
        bool targetExists;
    } cases[] = {{"new target", false}, {"existing target", true}};
    ASSERT_TRUE(makeSource(source, 64 * MiB));
    for (const auto &item : cases) {
        QFile::remove(target);
        if (item.targetExists) {
            ASSERT_TRUE(writeFileBytes(target, "the file that was there"));
        }
        const QStringList before = folderEntries();
        FileCopier copier;
        QSignalSpy finished(&copier, &FileCopier::finished);
        bool halfWay = false;
        QByteArray targetHalfWay = "<unread>";
        // Direct: runs on the copying thread, so the copy is surely half-way.
        QObject::connect(
            &copier, &FileCopier::progressChanged, &copier,
            [&](qint64 copied, qint64) {
                if (copied >= 8 * MiB && !halfWay) {
                    halfWay = true;
                    targetHalfWay = readFileBytes(target);
                    copier.cancel();
                }
            },
            Qt::DirectConnection);
        ASSERT_TRUE(copier.start(source, target));
        EXPECT_EQ(finish(copier, finished), FileCopier::Outcome::Cancelled) << item.what;
        ASSERT_TRUE(halfWay) << item.what;
        // Half-way the bytes already written are not at the target.
        EXPECT_EQ(targetHalfWay, item.targetExists ? "the file that was there" : "") << item.what;
        EXPECT_EQ(folderEntries(), before) << item.what;
        if (item.targetExists) {
            EXPECT_EQ(readFileBytes(target), "the file that was there") << item.what;
        }
        EXPECT_TRUE(message.contains(QStringLiteral("cancelled"))) << message.toStdString();
    }
}

TEST_F(FileCopierTest, AFolderThatCannotExistFailsTheCopy)
{
    ASSERT_TRUE(makeSource(source, 4 * MiB));
    // Runs as root too: no rights are needed to refuse a folder inside a file.
    const QString blocker = folder.filePath(QStringLiteral("plain-file"));
    ASSERT_TRUE(writeFileBytes(blocker, "not a folder"));
    const QStringList before = folderEntries();
    FileCopier copier;
    QSignalSpy finished(&copier, &FileCopier::finished);
    ASSERT_TRUE(copier.start(source, blocker + QStringLiteral("/copy.mkv")));
    EXPECT_EQ(finish(copier, finished), FileCopier::Outcome::Failed);
    EXPECT_EQ(folderEntries(), before);
    EXPECT_EQ(readFileBytes(blocker), "not a folder");
    EXPECT_FALSE(message.isEmpty());
}

TEST_F(FileCopierTest, AWriteFailingPartWayLeavesTheOldTarget)
{
    // No file of this process may grow past the limit meanwhile: the copy's
    // write fails there as on a full disk, for root as for anyone. A small
    // file fails inside the last write, which may wait in a buffer until the
    // copy is committed.
    struct Case {
        const char *name;
        qint64 sourceSize;
        rlim_t limit;
    };
    const Case cases[] = {
        {"large file, limit half way", 64 * MiB, 16 * MiB},
        {"small file, limit in its first block", 100, 16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(makeSource(source, c.sourceSize));
        ASSERT_TRUE(writeFileBytes(target, "the file that was there"));
        const QStringList before = folderEntries();

        std::optional<FileCopier::Outcome> outcome;
        {
            const FileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.active());
            FileCopier copier;
            QSignalSpy finished(&copier, &FileCopier::finished);
            if (copier.start(source, target)) {
                outcome = finish(copier, finished);
            }
        }

        EXPECT_EQ(outcome, FileCopier::Outcome::Failed) << message.toStdString();
        EXPECT_EQ(readFileBytes(target), "the file that was there");
        EXPECT_EQ(folderEntries(), before);
        // The reason the system gave, not an empty one.
        EXPECT_TRUE(message.contains(QStringLiteral("too large"), Qt::CaseInsensitive))
            << message.toStdString();
    }
}

TEST_F(FileCopierTest, CopiesThatMustNotStart)
{
    ASSERT_TRUE(makeSource(source, 1 * MiB));
    const QByteArray original = fileDigest(source);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::link(source, folder.filePath(QStringLiteral("link.mkv"))));
    const struct {
        const char *what;
        QString source;
        QString target;
        const char *says;
    } cases[] = {
        {"a stream", QStringLiteral("https://example.com/a.mp4"), target, "Only local files"},
        {"a stream by another scheme", QStringLiteral("rtmp://example.com/live"), target,
         "Only local files"},
        {"nothing playing", QString(), target, "No file"},
        {"no target", source, QString(), "No target"},
        {"onto itself", source, source, "playing file itself"},
        {"onto itself by another road", source,
         folder.filePath(QStringLiteral("sub/../source.mkv")), "playing file itself"},
        {"onto itself through a link", source, folder.filePath(QStringLiteral("link.mkv")),
         "playing file itself"},
        {"onto itself as a file:// URL", QUrl::fromLocalFile(source).toString(), source,
         "playing file itself"},
    };
    for (const auto &item : cases) {
        FileCopier copier;
        QSignalSpy finished(&copier, &FileCopier::finished);
        EXPECT_FALSE(copier.start(item.source, item.target)) << item.what;
        EXPECT_TRUE(copier.errorString().contains(QLatin1String(item.says)))
            << item.what << ": " << copier.errorString().toStdString();
        EXPECT_FALSE(copier.isRunning()) << item.what;
        QCoreApplication::processEvents();
        EXPECT_TRUE(finished.isEmpty()) << item.what;
    }
    EXPECT_EQ(fileDigest(source), original);
    EXPECT_FALSE(QFile::exists(target));
}

// Only a regular file has an end to copy to: a device such as /dev/zero gives
// bytes for ever, a socket none, and a named pipe holds the reader in open()
// until a writer comes. Each is refused before a byte or a
// temporary file exists, whether named directly or through a link.
TEST_F(FileCopierTest, OnlyARegularFileIsCopied)
{
    const QString socket = folder.filePath(QStringLiteral("socket"));
    ASSERT_TRUE(makeSocketFile(socket));
    const QString deviceLink = folder.filePath(QStringLiteral("zero.mkv"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), deviceLink));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.mkv")));
    const NamedPipe pipe(folder.filePath(QStringLiteral("pipe.mkv")));
    ASSERT_TRUE(pipe.made());
    const struct {
        const char *what;
        QString source;
        const char *kind;
    } cases[] = {
        {"a device", QStringLiteral("/dev/zero"), "a device"},
        {"a link to a device", deviceLink, "a device"},
        {"a link to a device as a file:// URL", QUrl::fromLocalFile(deviceLink).toString(),
         "a device"},
        {"a socket", socket, "a socket"},
        {"a folder", folder.filePath(QStringLiteral("folder.mkv")), "a folder"},
        {"a named pipe", pipe.path(), "a named pipe"},
    };
    const QStringList before = folderEntries();
    for (const auto &item : cases) {
        SCOPED_TRACE(item.what);
        FileCopier copier;
        QSignalSpy finished(&copier, &FileCopier::finished);
        EXPECT_FALSE(copier.start(item.source, target));
        EXPECT_TRUE(copier.errorString().contains(QLatin1String(item.kind)) &&
                    copier.errorString().contains(QLatin1String("not a regular file")))
            << copier.errorString().toStdString();
        EXPECT_FALSE(copier.isRunning());
        EXPECT_EQ(openFilesUnder(folder.path()), QStringList());
        QCoreApplication::processEvents();
        EXPECT_TRUE(finished.isEmpty());
        EXPECT_EQ(folderEntries(), before);
        EXPECT_FALSE(QFile::exists(target));
        // A copy that did start must not hold the test: it would wait in
        // open() for a writer, and the copier's end for it.
        pipe.releaseReaders();
    }
}
