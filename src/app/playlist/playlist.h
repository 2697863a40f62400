#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

// How two entry names are compared. On a file system that tells letter case
// apart, "a.mkv" and "A.mkv" are two files and must be two entries; where the
// system does not (Windows, macOS), they are one file under two spellings.
enum class NameCase {
    Exact,  // equal only when every character is
    Folded, // equal after Unicode case folding: "ÉTÉ.mkv" is "été.mkv"
};

// The rule of the file systems this build runs on.
constexpr NameCase platformNameCase()
{
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    return NameCase::Folded;
#else
    return NameCase::Exact;
#endif
}

// The ordered list of playlist entries: paths or URLs exactly as given, never
// trimmed or normalised. No two entries are equal under its NameCase, and
// finding an entry takes the same time in a list of ten as in a list of a
// million. An entry may have a title, which another player's playlist file
// gave it; it is not part of the name.
class Playlist {
public:
    explicit Playlist(NameCase nameCase = platformNameCase()) : m_nameCase(nameCase) {}

    // The entries in order, the later of any two equal names dropped.
    static Playlist fromEntries(QStringList entries, NameCase nameCase = platformNameCase());
    // The same with a title for each entry (empty for none), or none when
    // titles is empty. Each kept entry keeps its own title.
    static Playlist fromEntries(QStringList entries, QStringList titles,
                                NameCase nameCase = platformNameCase());

    NameCase nameCase() const { return m_nameCase; }

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QString &at(qsizetype index) const { return m_entries.at(index); }
    const QStringList &entries() const { return m_entries; }
    // The entry's title, empty when it has none.
    QString title(qsizetype index) const
    {
        return m_titles.isEmpty() ? QString() : m_titles.at(index);
    }
    // One title for each entry, or empty when no entry has one.
    const QStringList &titles() const { return m_titles; }

    // Index of the entry with an equal name, -1 when there is none.
    qsizetype indexOf(const QString &entry) const;
    bool contains(const QString &entry) const { return indexOf(entry) >= 0; }

    // Appends entry unless an equal name is present; answers the
    // index of the new entry or of the one already there.
    qsizetype add(const QString &entry);

    // The entry to play when current ends: the one after current, or the first
    // when current is not in the list. -1 when there is none.
    qsizetype nextIndex(const QString &current) const;

    // Moves the entry at from so that it ends up at index to; the entries in
    // between shift by one. False (nothing moved) for an index out of range.
    bool move(qsizetype from, qsizetype to);

    // Takes count entries out from index first on; the later entries move up.
    // False (nothing taken) for a range that is not within the list. Every
    // later entry changes its index, so this takes time in proportion to
    // the list's length.
    bool remove(qsizetype first, qsizetype count);

    void clear();

private:
    // Open addressing with linear probing over (hash of the compared form of
    // the entry, row). Storing rows rather than folded copies keeps the index
    // at a few bytes per entry; the folded text is made again only to confirm
    // a hash match.
    struct Slot {
        quint32 hash = 0;
        qint32 row = -1; // -1: empty
    };

    // The form names are compared in: the entry itself, or its case folding.
    QString comparedForm(const QString &entry) const;
    static quint32 keyHash(const QString &key);
    qsizetype findSlot(const QString &key, quint32 hash) const;
    qsizetype slotOfRow(qsizetype row) const;
    void insertIntoIndex(quint32 hash, qint32 row);
    void growIndex();

    NameCase m_nameCase;
    QStringList m_entries;
    // Empty while no entry has a title, so that a list of a million names
    // without any spends nothing on them.
    QStringList m_titles;
    std::vector<quint32> m_hashes; // per row, so that a move need not fold again
    std::vector<Slot> m_slots;     // size a power of two, at most half full
};
