// The entry list's rules: lookup by the exact name or, where the file system
// ignores case, by Unicode case folding, and nothing else; add-unless-present,
// the end-of-file advance, and reordering that keeps the lookup right.
#include "playlist/playlist.h"

#include <gtest/gtest.h>

namespace {

// The case-blind rule is the harder one for the index (the stored text is not
// what is hashed), so the rules shared by both are tested under it.
Playlist listOf(const QStringList &entries)
{
    Playlist list(NameCase::Folded);
    for (const QString &e : entries) {
        list.add(e);
    }
    return list;
}

TEST(Playlist, FoldedLookupIgnoresCaseOnlyAndAddingATwinKeepsTheFirst)
{
    Playlist list(NameCase::Folded);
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
    Playlist list(NameCase::Folded);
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
        {"b", "A", "B", "a", "", "c", "", QStringLiteral("\u00C9"), QStringLiteral("\u00E9")},
        NameCase::Folded);
    EXPECT_EQ(list.entries(), (QStringList{"b", "A", "", "c", QStringLiteral("\u00C9")}));
    EXPECT_EQ(list.indexOf(QStringLiteral("C")), 3);
    EXPECT_EQ(list.indexOf(QStringLiteral("\u00E9")), 4);
    EXPECT_EQ(list.indexOf(QString()), 2);
}

// Where letter case makes another file, names that differ only in it are
// separate entries, each found and advanced from by its own name.
TEST(Playlist, ExactNamesKeepCaseTwinsApart)
{
    Playlist list(NameCase::Exact);
    const struct {
        QString entry;
        qsizetype index;
    } adds[] = {
        {QStringLiteral("/v/a.mkv"), 0},
        {QStringLiteral("/v/A.mkv"), 1},
        {QStringLiteral("/v/\u00E9t\u00E9.mkv"), 2},
        {QStringLiteral("/v/\u00C9T\u00C9.mkv"), 3},
        {QStringLiteral("/v/A.mkv"), 1}, // the same name again
        {QStringLiteral("/v/\u00DF.mkv"), 4},
        {QStringLiteral("/v/ss.mkv"), 5}, // what "\u00DF" folds to
    };
    for (const auto &add : adds) {
        EXPECT_EQ(list.add(add.entry), add.index) << add.entry.toStdString();
    }
    EXPECT_EQ(list.size(), 6);
    EXPECT_EQ(list.indexOf(QStringLiteral("/V/A.MKV")), -1);
    EXPECT_EQ(list.nextIndex(QStringLiteral("/v/a.mkv")), 1);
    EXPECT_EQ(list.nextIndex(QStringLiteral("/v/A.mkv")), 2);
    ASSERT_TRUE(list.move(1, 0));
    EXPECT_EQ(list.indexOf(QStringLiteral("/v/A.mkv")), 0);
    EXPECT_EQ(list.indexOf(QStringLiteral("/v/a.mkv")), 1);

    EXPECT_EQ(Playlist::fromEntries({"b", "B", "b", "A", "a", "A"}, NameCase::Exact).entries(),
              (QStringList{"b", "B", "A", "a"}));
}

// The rule a list takes when none is named: Linux file systems tell case apart.
TEST(Playlist, ThisSystemsRule)
{
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    const QStringList expected{"a.mkv"};
#else
    const QStringList expected{"a.mkv", "A.mkv"};
#endif
    Playlist list;
    list.add(QStringLiteral("a.mkv"));
    list.add(QStringLiteral("A.mkv"));
    EXPECT_EQ(list.entries(), expected);
    EXPECT_EQ(Playlist::fromEntries({"a.mkv", "A.mkv"}).entries(), expected);
}

// Taking entries out renumbers the ones after them, and lookup follows.
TEST(Playlist, RemoveTakesARangeAndLookupFollows)
{
    Playlist list = listOf({"a", "b", "c", "d", "e"});
    EXPECT_FALSE(list.remove(4, 2));
    EXPECT_FALSE(list.remove(-1, 1));
    EXPECT_TRUE(list.remove(1, 2));
    EXPECT_EQ(list.entries(), (QStringList{"a", "d", "e"}));
    const struct {
        const char *probe;
        qsizetype index;
    } cases[] = {{"A", 0}, {"b", -1}, {"C", -1}, {"d", 1}, {"E", 2}};
    for (const auto &c : cases) {
        EXPECT_EQ(list.indexOf(QString::fromUtf8(c.probe)), c.index) << c.probe;
    }
    EXPECT_EQ(list.add(QStringLiteral("B")), 3);
    EXPECT_EQ(list.add(QStringLiteral("D")), 1);
    EXPECT_TRUE(list.remove(0, 4));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.add(QStringLiteral("a")), 0);
}

// Each entry keeps its own title through de-duplication, additions, moves
// and removals; a list without any holds none.
TEST(Playlist, TitlesStayWithTheirEntries)
{
    Playlist list =
        Playlist::fromEntries({"a", "b", "A", "c"}, {"Ta", "", "Twin", "Tc"}, NameCase::Folded);
    EXPECT_EQ(list.entries(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(list.titles(), (QStringList{"Ta", "", "Tc"}));
    list.add(QStringLiteral("d"));
    ASSERT_TRUE(list.move(2, 0));
    EXPECT_EQ(list.entries(), (QStringList{"c", "a", "b", "d"}));
    EXPECT_EQ(list.titles(), (QStringList{"Tc", "Ta", "", ""}));
    ASSERT_TRUE(list.remove(1, 1));
    EXPECT_EQ(list.title(0), QStringLiteral("Tc"));
    EXPECT_EQ(list.title(1), QString());
    EXPECT_EQ(list.title(2), QString());

    EXPECT_TRUE(Playlist::fromEntries({"a", "b"}, {"", ""}).titles().isEmpty());
    EXPECT_TRUE(listOf({"a"}).titles().isEmpty());
}

} // namespace
