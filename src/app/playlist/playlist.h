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
// million.
class Playlist {
public:
    explicit Playlist(NameCase nameCase = platformNameCase()) : m_nameCase(nameCase) {}

    // The entries in order, the later of any two equal names dropped.
    static Playlist fromEntries(QStringList entries, NameCase nameCase = platformNameCase());

    NameCase nameCase() const { return m_nameCase; }

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QString &at(qsizetype index) const { return m_entries.at(index); }
    const QStringList &entries() const { return m_entries; }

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
    std::vector<quint32> m_hashes; // per row, so that a move need not fold again
    std::vector<Slot> m_slots;     // size a power of two, at most half full
};
