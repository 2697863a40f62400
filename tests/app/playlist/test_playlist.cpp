// The entry list's rules: case-blind lookup by Unicode case folding and
// nothing else, add-unless-present, the end-of-file advance, and reordering
// that keeps the lookup right.
#include "playlist/playlist.h"

#include <gtest/gtest.h>

namespace {

Playlist listOf(const QStringList &entries)
{
    Playlist list;
    for (const QString &e : entries) {
        list.add(e);
    }
    return list;
}

TEST(Playlist, LookupIgnoresCaseOnlyAndAddingATwinKeepsTheFirst)
{
    Playlist list;
    EXPECT_EQ(list.add(QStringLiteral("C:\\a.mp4")), 0);
    EXPECT_EQ(list.add(QStringLiteral("\u00C9T\u00C9.mkv")), 1);
    EXPECT_EQ(list.add(QStringLiteral("c:\\A.MP4")), 0);
    EXPECT_EQ(list.add(QStringLiteral("\u00E9t\u00E9.mkv")), 1);
    EXPECT_EQ(list.entries(), (QStringList{"C:\\a.mp4", QStringLiteral("\u00C9T\u00C9.mkv")}));

    const struct {
        QString probe;
        qsizetype index;
    } cases[] = {
        {QStringLiteral("C:\\A.mp4"), 0},
        {QStringLiteral("\u00E9T\u00C9.MKV"), 1},
        {QStringLiteral(" C:\\a.mp4"), -1}, // not trimmed
        {QStringLiteral("C:\\a.mp4 "), -1},
        {QStringLiteral("e\u0301te\u0301.mkv"), -1}, // decomposed: not normalised
        {QStringLiteral("C:/a.mp4"), -1},
        {QString(), -1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(list.indexOf(c.probe), c.index) << c.probe.toStdString();
    }
}

TEST(Playlist, NextEntryIsTheOneAfterTheCurrentOrTheFirstWhenAbsent)
{
    const Playlist list = listOf({"a", "b", "c"});
    const struct {
        const char *current;
        qsizetype next;
    } cases[] = {{"a", 1}, {"B", 2}, {"c", -1}, {"not in the list", 0}, {"", 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(list.nextIndex(QString::fromUtf8(c.current)), c.next) << c.current;
    }
    EXPECT_EQ(Playlist().nextIndex(QStringLiteral("a")), -1);
}

TEST(Playlist, MoveReordersAndLookupFollows)
{
    const struct {
        qsizetype from, to;
        QStringList expected;
    } cases[] = {
        {0, 2, {"a1", "a2", "a0", "a3"}},
        {3, 0, {"a3", "a0", "a1", "a2"}},
        {1, 2, {"a0", "a2", "a1", "a3"}},
        {2, 2, {"a0", "a1", "a2", "a3"}},
    };
    for (const auto &c : cases) {
        Playlist list = listOf({"a0", "a1", "a2", "a3"});
        ASSERT_TRUE(list.move(c.from, c.to));
        EXPECT_EQ(list.entries(), c.expected);
        for (qsizetype i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(list.indexOf(c.expected.at(i).toUpper()), i)
                << c.expected.at(i).toStdString();
        }
    }
    Playlist list = listOf({"a", "b"});
    EXPECT_FALSE(list.move(0, 2));
    EXPECT_FALSE(list.move(-1, 0));
    EXPECT_EQ(list.entries(), (QStringList{"a", "b"}));
}

// Many entries force the index through several regrowths and collisions; a
// long run of moves in both directions must leave every entry findable at its
// new place.
TEST(Playlist, LookupStaysRightThroughGrowthAndManyMoves)
{
    QStringList expected;
    Playlist list;
    for (int i = 0; i < 5000; ++i) {
        const QString entry = QStringLiteral("/media/Film %1.MKV").arg(i);
        expected.append(entry);
        ASSERT_EQ(list.add(entry), i);
    }
    quint32 seed = 12345;
    for (int step = 0; step < 300; ++step) {
        seed = seed * 1103515245u + 12345u;
        const qsizetype from = (seed >> 8) % expected.size();
        seed = seed * 1103515245u + 12345u;
        const qsizetype to = (seed >> 8) % expected.size();
        ASSERT_TRUE(list.move(from, to));
        expected.move(from, to);
    }
    ASSERT_EQ(list.entries(), expected);
    for (qsizetype i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(list.indexOf(expected.at(i).toLower()), i) << expected.at(i).toStdString();
    }
    EXPECT_EQ(list.add(expected.at(1234).toUpper()), 1234);
    EXPECT_EQ(list.size(), 5000);
}

TEST(Playlist, ClearForgetsEveryEntry)
{
    Playlist list = listOf({"a", "b"});
    list.clear();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.indexOf(QStringLiteral("a")), -1);
    EXPECT_EQ(list.add(QStringLiteral("B")), 0);
    EXPECT_EQ(list.add(QStringLiteral("a")), 1);
}

TEST(Playlist, FromEntriesKeepsTheFirstOfEachTwinInOrder)
{
    const Playlist list = Playlist::fromEntries(
        {"b", "A", "B", "a", "", "c", "", QStringLiteral("\u00C9"), QStringLiteral("\u00E9")});
    EXPECT_EQ(list.entries(), (QStringList{"b", "A", "", "c", QStringLiteral("\u00C9")}));
    EXPECT_EQ(list.indexOf(QStringLiteral("C")), 3);
    EXPECT_EQ(list.indexOf(QStringLiteral("\u00E9")), 4);
    EXPECT_EQ(list.indexOf(QString()), 2);
}

} // namespace
