#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The ordered list of playlist entries: paths or URLs exactly as given, never
// trimmed or normalised. No two entries are equal ignoring letter case (Unicode
// case folding: "ÉTÉ.mkv" and "été.mkv" are one entry), and finding an entry
// takes the same time in a list of ten as in a list of a million.
class Playlist {
public:
    Playlist() = default;

    // The entries in order, the later of any two equal ignoring case dropped.
    static Playlist fromEntries(QStringList entries);

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QString &at(qsizetype index) const { return m_entries.at(index); }
    const QStringList &entries() const { return m_entries; }

    // Index of the entry equal to entry ignoring case, -1 when there is none.
    qsizetype indexOf(const QString &entry) const;
    bool contains(const QString &entry) const { return indexOf(entry) >= 0; }

    // Appends entry unless an equal one (ignoring case) is present; answers the
    // index of the new entry or of the one already there.
    qsizetype add(const QString &entry);

    // The entry to play when current ends: the one after current, or the first
    // when current is not in the list. -1 when there is none.
    qsizetype nextIndex(const QString &current) const;

    // Moves the entry at from so that it ends up at index to; the entries in
    // between shift by one. False (nothing moved) for an index out of range.
    bool move(qsizetype from, qsizetype to);

    void clear();

private:
    // Open addressing with linear probing over (hash of the folded entry, row).
    // Storing rows rather than folded copies keeps the index at a few bytes per
    // entry; the folded text is made again only to confirm a hash match.
    struct Slot {
        quint32 hash = 0;
        qint32 row = -1; // -1: empty
    };

    static quint32 foldedHash(const QString &folded);
    qsizetype findSlot(const QString &folded, quint32 hash) const;
    qsizetype slotOfRow(qsizetype row) const;
    void insertIntoIndex(quint32 hash, qint32 row);
    void growIndex();

    QStringList m_entries;
    std::vector<quint32> m_hashes; // per row, so that a move need not fold again
    std::vector<Slot> m_slots;     // size a power of two, at most half full
};
