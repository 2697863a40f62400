// What the player hands the engine for a name a person gave: the local
// file's own bytes, made unambiguous, or an address of a kind a person means;
// nothing at all for names the engine would read as one of its own
// protocols, or would cut at a NUL.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mpvplayer/localname.h>
#include <mpvplayer/mediaaddress.h>
#include <optional>
#include <unistd.h>

namespace {

// U+DC80 + byte: how a byte that is not UTF-8 travels inside a QString.
QString held(const char *before, unsigned char byte, const char *after = "")
{
    return QString::fromUtf8(before) + QChar(0xDC00 + byte) + QString::fromUtf8(after);
}

TEST(LocalName, BytesThatAreNotUtf8SurviveTheTripThroughText)
{
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"plain.mkv", QStringLiteral("plain.mkv")},
        {"caf\xC3\xA9.mkv", QStringLiteral("café.mkv")},
        {"caf\xE9.mkv", held("caf", 0xE9, ".mkv")},
        {"\xFF", held("", 0xFF)},
        // A cut sequence: each byte on its own.
        {"a\xE2\x82", held("a", 0xE2) + QChar(0xDC82)},
        // Overlong "/" and an encoded surrogate are not UTF-8 either.
        {"\xC0\xAF", held("", 0xC0) + QChar(0xDCAF)},
        {"\xED\xA0\x80", held("", 0xED) + QChar(0xDCA0) + QChar(0xDC80)},
        // Past U+10FFFF.
        {"\xF4\x90\x80\x80", held("", 0xF4) + QChar(0xDC90) + QChar(0xDC80) + QChar(0xDC80)},
        {"\xF0\x9F\x8E\xAC", QStringLiteral("🎬")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(localname::fromBytes(c.bytes), c.text);
        EXPECT_EQ(localname::toBytes(c.text), c.bytes);
        EXPECT_EQ(localname::toBytes(localname::fromBytes(c.bytes)), c.bytes);
    }
    // Shown, each held byte is a replacement character.
    EXPECT_EQ(localname::shown(held("caf", 0xE9, ".mkv")), QStringLiteral("caf\uFFFD.mkv"));
    EXPECT_TRUE(localname::holdsBytes(held("caf", 0xE9)));
    EXPECT_FALSE(localname::holdsBytes(QStringLiteral("café")));
}

// Every byte string round-trips, whatever it holds.
TEST(LocalName, EveryByteStringRoundTrips)
{
    uint32_t state = 12345;
    for (int n = 0; n < 20000; ++n) {
        QByteArray bytes;
        const int size = n % 9;
        for (int i = 0; i < size; ++i) {
            state = state * 1103515245 + 12345;
            bytes.append(char(state >> 16));
        }
        ASSERT_EQ(localname::toBytes(localname::fromBytes(bytes)), bytes) << bytes.toHex().data();
    }
}

// The file dialog hands back names with U+FFFD where the bytes were not
// UTF-8; the real file is found again when its folder holds one such name.
TEST(LocalName, ANameShownWithReplacementsFindsItsFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray base = QFile::encodeName(folder.path());
    for (const char *name : {"caf\xE9.mkv", "twin\xE9", "twin\xE8", "ok.mkv"}) {
        const int fd = ::open((base + '/' + name).constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_NE(fd, -1);
        ::close(fd);
    }
    EXPECT_EQ(localname::recovered(folder.path() + QStringLiteral("/caf\uFFFD.mkv")),
              folder.path() + held("/caf", 0xE9, ".mkv"));
    // Two candidates: nothing is guessed.
    EXPECT_EQ(localname::recovered(folder.path() + QStringLiteral("/twin\uFFFD")),
              folder.path() + QStringLiteral("/twin\uFFFD"));
    EXPECT_EQ(localname::recovered(folder.path() + QStringLiteral("/ok.mkv")),
              folder.path() + QStringLiteral("/ok.mkv"));
}

struct AddressCase {
    QString name;
    std::optional<QByteArray> engine; // nothing: refused
};

TEST(MediaAddress, WhatReachesTheEngine)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("fdclose:")));
    for (const char *made : {"fdclose:/3", "-", "proto:colon.mkv", "caf\xE9.mkv"}) {
        const int fd = ::open(made, O_WRONLY | O_CREAT, 0644);
        ASSERT_NE(fd, -1) << made;
        ::close(fd);
    }
    const AddressCase cases[] = {
        // Local names: the engine gets the path as a file, never as an option,
        // a protocol or the standard input.
        {QStringLiteral("/films/a.mkv"), QByteArray("/films/a.mkv")},
        {QStringLiteral("a.mkv"), QByteArray("./a.mkv")},
        {QStringLiteral("-"), QByteArray("./-")},
        {QStringLiteral("-missing"), QByteArray("./-missing")},
        {QStringLiteral("proto:colon.mkv"), QByteArray("./proto:colon.mkv")},
        {QStringLiteral("fdclose://3"), QByteArray("./fdclose://3")}, // a real file here
        {held("caf", 0xE9, ".mkv"), QByteArray("./caf\xE9.mkv")},
        {QStringLiteral("/films/café.mkv"), QByteArray("/films/caf\xC3\xA9.mkv")},
        {QStringLiteral("file:///films/a%20b.mkv"), QByteArray("/films/a b.mkv")},
        // Addresses a person means go as typed.
        {QStringLiteral("http://127.0.0.1/a.mkv"), QByteArray("http://127.0.0.1/a.mkv")},
        {QStringLiteral("HTTPS://example.org/a"), QByteArray("HTTPS://example.org/a")},
        {QStringLiteral("rtsp://cam/1"), QByteArray("rtsp://cam/1")},
        {QStringLiteral("smb://nas/films/a.mkv"), QByteArray("smb://nas/films/a.mkv")},
        {QStringLiteral("dvd://"), QByteArray("dvd://")},
        {QStringLiteral("bd://1"), QByteArray("bd://1")},
        {QStringLiteral("cdda://"), QByteArray("cdda://")},
        // The engine's own protocols, and what it would cut at a NUL.
        {QStringLiteral("fdclose://4"), std::nullopt},
        {QStringLiteral("fd://0"), std::nullopt},
        {QStringLiteral("FD://0"), std::nullopt},
        {QStringLiteral("edl://a.mkv"), std::nullopt},
        {QStringLiteral("memory://text"), std::nullopt},
        {QStringLiteral("lavf://file:a"), std::nullopt},
        {QStringLiteral("av://lavfi:testsrc"), std::nullopt},
        {QStringLiteral("null://"), std::nullopt},
        {QStringLiteral("ytdl://x"), std::nullopt},
        {QStringLiteral("a.mkv") + QChar(0) + QStringLiteral("/b.mkv"), std::nullopt},
        {QStringLiteral("http://h/a") + QChar(0) + QStringLiteral("b"), std::nullopt},
        {QStringLiteral("file:///a%00b"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const AddressCase &c : cases) {
        SCOPED_TRACE(localname::toBytes(c.name).toHex().toStdString());
        EXPECT_EQ(mediaaddress::engineName(c.name), c.engine);
    }
    QDir::setCurrent(before);
}

} // namespace
