// The bytes one start of the program hands the running player: what is
// taken as a request and what is dropped, and how a relative name is found
// in the sender's folder.
#include "instance/instancemessage.h"
#include "qtprint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using instancemessage::Message;
using instancemessage::Request;

namespace {

// The size is passed because these bodies hold NULs in their middle, where a QByteArray built from
// the pointer alone would stop. It leaves out the NUL the compiler adds after a literal: "quorvin
// 1\0play\0/home/u\0a.mkv\0" is 10 + 5 + 8 + 6 = 29 bytes.
QByteArray bytes(const char *text, qsizetype size)
{
    return QByteArray(text, size);
}

// A body of `count` names "n", written out by hand.
QByteArray bodyWithNames(qsizetype count)
{
    // 21 bytes: 10 for the version, 8 for the request and 3 for the folder, each with its closing
    // NUL.
    QByteArray body("quorvin 1\0enqueue\0/f\0", 21);
    for (qsizetype i = 0; i < count; ++i) {
        // The explicit length of 2 keeps the NUL that closes each name; appending the plain
        // literal would add the "n" alone and run all names into one.
        body += QByteArray("n\0", 2);
    }
    return body;
}

} // namespace

TEST(InstanceMessage, TakesWellFormedBodiesAndNothingElse)
{
    // The lone surrogate U+DCE9 holds the byte E9, which is not UTF-8 here.
    const QString cafe = QStringLiteral("caf") + QChar(0xDCE9) + QStringLiteral(".mkv");
    // An `expected` of nullopt means the body must be refused. The limits are tested from both
    // sides where it matters: 10000 names pass and 10001 do not, at about 20 KB, so the count
    // decides and not the size. The last body is 18 bytes of head, 1048558 bytes of name and one
    // NUL, 1048577 in all.
    const struct {
        const char *what;
        QByteArray body;
        std::optional<Message> expected;
    } cases[] = {
        {"play", bytes("quorvin 1\0play\0/home/u\0a.mkv\0", 29),
         Message{Request::Play, "/home/u", {"a.mkv"}}},
        {"enqueue, a name with a line break",
         bytes("quorvin 1\0enqueue\0/home/u\0a.mkv\0b\nc.mkv\0", 40),
         Message{Request::Enqueue, "/home/u", {"a.mkv", "b\nc.mkv"}}},
        {"raise", bytes("quorvin 1\0raise\0/\0", 18), Message{Request::Raise, "/", {}}},
        {"a name that is not UTF-8", bytes("quorvin 1\0play\0/f\0caf\xE9.mkv\0", 27),
         Message{Request::Play, "/f", {cafe}}},
        {"an address", bytes("quorvin 1\0play\0/f\0http://h/a.mkv\0", 33),
         Message{Request::Play, "/f", {"http://h/a.mkv"}}},
        {"empty", QByteArray(), std::nullopt},
        {"cut in the last name", bytes("quorvin 1\0play\0/f\0a.mk", 22), std::nullopt},
        {"cut after the version", bytes("quorvin 1\0", 10), std::nullopt},
        {"cut after the request", bytes("quorvin 1\0play\0", 15), std::nullopt},
        {"another version", bytes("quorvin 2\0play\0/f\0a.mkv\0", 24), std::nullopt},
        {"no version", bytes("play\0/f\0a.mkv\0", 14), std::nullopt},
        {"an unknown request", bytes("quorvin 1\0run\0/f\0a.mkv\0", 23), std::nullopt},
        {"a relative folder", bytes("quorvin 1\0play\0f\0a.mkv\0", 23), std::nullopt},
        {"two NULs: an empty name", bytes("quorvin 1\0play\0/f\0\0a.mkv\0", 25), std::nullopt},
        {"a NUL inside the version", bytes("quorvin\0 1\0play\0/f\0a.mkv\0", 25), std::nullopt},
        {"play without names", bytes("quorvin 1\0play\0/f\0", 18), std::nullopt},
        {"raise with names", bytes("quorvin 1\0raise\0/f\0a.mkv\0", 25), std::nullopt},
        {"10000 names", bodyWithNames(10000),
         Message{Request::Enqueue, "/f", QStringList(10000, QStringLiteral("n"))}},
        {"10001 names", bodyWithNames(10001), std::nullopt},
        {"one byte over 1 MiB",
         QByteArray("quorvin 1\0play\0/f\0", 18) + QByteArray(1048576 - 18, 'a') + '\0',
         std::nullopt},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.what);
        // decode() gets the body alone; the four length bytes that encode() puts in front are not
        // part of these cases.
        const instancemessage::Decoded decoded = instancemessage::decode(item.body);
        EXPECT_EQ(decoded.message.has_value(), item.expected.has_value());
        // The fields are compared only when both sides hold a message, since reading an empty
        // optional is undefined. A mismatch between the two has already failed the check above.
        if (decoded.message && item.expected) {
            EXPECT_EQ(decoded.message->request, item.expected->request);
            EXPECT_EQ(decoded.message->folder, item.expected->folder);
            EXPECT_EQ(decoded.message->names, item.expected->names);
        }
        // A refusal says why, for the log.
        EXPECT_EQ(decoded.error.isEmpty(), item.expected.has_value())
            << decoded.error.toStdString();
    }
}

TEST(InstanceMessage, EncodesLengthThenBody)
{
    // The length counts the body without its own four bytes: 0x1D is 29, and 4 + 29 gives the 33
    // bytes expected.
    EXPECT_EQ(instancemessage::encode(Message{Request::Play, "/home/u", {"a.mkv"}}),
              bytes("\0\0\0\x1Dquorvin 1\0play\0/home/u\0a.mkv\0", 33));
    // A name's held bytes go out as themselves.
    const QString cafe = QStringLiteral("caf") + QChar(0xDCE9);
    // U+DCE9 must leave as the single byte E9, not as a UTF-8 sequence, or the receiver would look
    // for another file. The body is 10 + 8 + 2 + 5 = 25 bytes, which is 0x19.
    EXPECT_EQ(instancemessage::encode(Message{Request::Enqueue, "/", {cafe}}),
              bytes("\0\0\0\x19quorvin 1\0enqueue\0/\0caf\xE9\0", 29));
    // 0x00100001 is 1048577, one above 1 MiB: bodyLength() reports what the sender claims and
    // leaves it to its caller to refuse it.
    EXPECT_EQ(instancemessage::bodyLength(bytes("\0\x10\0\x01", 4)), 1048577u);
    // Bytes from 0x80 up must be read as unsigned; sign extension or a signed result would not
    // give this number.
    EXPECT_EQ(instancemessage::bodyLength(bytes("\xFF\xFF\xFF\xFF", 4)), 4294967295u);
}

TEST(InstanceMessage, RelativeNamesAreTakenInTheSendersFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A file whose relative name reads as an address: "x://y" is x:/y.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("x:")));
    QFile file(folder.filePath(QStringLiteral("x:/y")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QString f = folder.path();
    const struct {
        QString folder;
        QString name;
        QString expected;
    } cases[] = {
        {"/home/u", "a.mkv", "/home/u/a.mkv"},
        {"/home/u", "sub/a.mkv", "/home/u/sub/a.mkv"},
        {"/home/u", "-", "/home/u/-"},
        {"/home/u", "-reverse", "/home/u/-reverse"},
        {"/home/u", "../a.mkv", "/home/u/../a.mkv"},
        {"/", "a.mkv", "/a.mkv"},
        {"/home/u", "/films/a.mkv", "/films/a.mkv"},
        {"/home/u", "http://h/a.mkv", "http://h/a.mkv"},
        {"/home/u", "file:///films/a.mkv", "file:///films/a.mkv"},
        // Refused later, as on the command line; not a file in the folder.
        {"/home/u", "fdclose://3", "fdclose://3"},
        {f, "x://y", f + "/x://y"},
        {f, "x://z", "x://z"},
    };
    for (const auto &item : cases) {
        // The texts are compared as they stand, so "../a.mkv" must be joined without being tidied
        // to "/home/a.mkv", and the folder "/" must not yield a double slash.
        EXPECT_EQ(instancemessage::resolvedName(item.folder, item.name), item.expected)
            << (item.folder + QLatin1Char(' ') + item.name).toStdString();
    }
}
