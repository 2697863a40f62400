/*
 * Keeps an ordered list of names beside a hash index that leads from a name to its row, so that
 * lookups, duplicate checks and appends need not scan the list. The row number ties the containers
 * together: an entry, its hash and, where titles are held, its title sit at the same position, and
 * an index slot stores the hash with that row. Each change has to bring all of them back in step
 * before the next lookup. An append fills one slot, a move renumbers the slots of the rows it
 * shifts, and a removal refills the whole index.
 */
#include "playlist.h"

#include <QHash>
#include <algorithm>
#include <limits>

Playlist Playlist::fromEntries(QStringList entries, NameCase nameCase)
{
    return fromEntries(std::move(entries), QStringList(), nameCase);
}

Playlist Playlist::fromEntries(QStringList entries, QStringList titles, NameCase nameCase)
{
    Q_ASSERT(titles.isEmpty() || titles.size() == entries.size());
    Playlist list(nameCase);
    qsizetype capacity = 16;
    // At least two slots per entry, so a probe always meets an empty one, and a power of two, so
    // that a mask can stand for the modulo: 8 entries stay at 16 slots, 9 take 32.
    while (capacity < entries.size() * 2) {
        capacity *= 2;
    }
    list.m_slots.resize(capacity);
    list.m_hashes.reserve(entries.size());
    // Keep the first of each group of equal names and move the rest down over the
    // dropped ones in place, so that a million entries are never copied. The
    // index only ever points below `kept`, where the entries are final.
    list.m_entries = std::move(entries);
    QStringList &all = list.m_entries;
    // Titles that are all empty are dropped here; the other methods take an empty m_titles to mean
    // that no row has one.
    if (std::any_of(titles.cbegin(), titles.cend(),
                    [](const QString &t) { return !t.isEmpty(); })) {
        list.m_titles = std::move(titles);
    }
    QStringList &allTitles = list.m_titles;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString key = list.comparedForm(all.at(i));
        const quint32 hash = keyHash(key);
        if (list.findSlot(key, hash) >= 0) {
            continue;
        }
        // The two are equal until the first duplicate is dropped, and a string must not be moved
        // onto itself. With a, b, a, c the second a is skipped, so c moves from row 3 to row 2 and
        // its title with it.
        if (kept != i) {
            all[kept] = std::move(all[i]);
            if (!allTitles.isEmpty()) {
                allTitles[kept] = std::move(allTitles[i]);
            }
        }
        list.m_hashes.push_back(hash);
        list.insertIntoIndex(hash, static_cast<qint32>(kept));
        ++kept;
    }
    all.resize(kept);
    all.squeeze();
    if (!allTitles.isEmpty()) {
        allTitles.resize(kept);
        allTitles.squeeze();
    }
    return list;
}

QString Playlist::comparedForm(const QString &entry) const
{
    return m_nameCase == NameCase::Folded ? entry.toCaseFolded() : entry;
}

quint32 Playlist::keyHash(const QString &key)
{
    // A fixed seed: the table never leaves the process, and a fixed seed keeps
    // benchmark figures repeatable.
    const size_t h = qHash(QStringView(key), size_t(0));
    // Mixes the upper half of a 64-bit hash into the part the cast keeps. Widening first keeps the
    // shift by 32 defined where size_t has only 32 bits.
    return static_cast<quint32>(h ^ (quint64(h) >> 32));
}

// Answers a position in m_slots, not a row. The first empty slot ends the search: insertion takes
// the first free slot on the same path and slots are never emptied singly, so an equal name cannot
// lie behind a gap.
qsizetype Playlist::findSlot(const QString &key, quint32 hash) const
{
    // True before the first add and after clear(); the mask below would wrap round to a huge
    // value.
    if (m_slots.empty()) {
        return -1;
    }
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot &slot = m_slots[i];
        if (slot.row < 0) {
            return -1;
        }
        if (slot.hash == hash && comparedForm(m_entries.at(slot.row)) == key) {
            return static_cast<qsizetype>(i);
        }
    }
}

// The row must be in the index, under the hash m_hashes holds for it now: there is no stop at an
// empty slot.
qsizetype Playlist::slotOfRow(qsizetype row) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t i = m_hashes[row] & mask;; i = (i + 1) & mask) {
        if (m_slots[i].row == row) {
            return static_cast<qsizetype>(i);
        }
    }
}

// Does not look for an equal name; callers have settled that, and that a slot is free. With 16
// slots a hash of 31 starts at slot 15 and goes on at slot 0 if that is taken.
void Playlist::insertIntoIndex(quint32 hash, qint32 row)
{
    const size_t mask = m_slots.size() - 1;
    size_t i = hash & mask;
    while (m_slots[i].row >= 0) {
        i = (i + 1) & mask;
    }
    m_slots[i] = Slot{hash, row};
}

void Playlist::growIndex()
{
    // Slots cannot be copied across, as their place depends on the table size: hash 20 belongs at
    // slot 4 of 16 but at slot 20 of 32.
    m_slots.assign(std::max<size_t>(16, m_slots.size() * 2), Slot{});
    for (qsizetype row = 0; row < m_entries.size(); ++row) {
        insertIntoIndex(m_hashes[row], static_cast<qint32>(row));
    }
}

qsizetype Playlist::indexOf(const QString &entry) const
{
    const QString key = comparedForm(entry);
    const qsizetype slot = findSlot(key, keyHash(key));
    return slot < 0 ? -1 : m_slots[slot].row;
}

qsizetype Playlist::add(const QString &entry)
{
    const QString key = comparedForm(entry);
    const quint32 hash = keyHash(key);
    const qsizetype slot = findSlot(key, hash);
    if (slot >= 0) {
        return m_slots[slot].row;
    }
    Q_ASSERT(m_entries.size() < std::numeric_limits<qint32>::max());
    const auto row = static_cast<qint32>(m_entries.size());
    m_entries.append(entry);
    if (!m_titles.isEmpty()) {
        m_titles.append(QString());
    }
    m_hashes.push_back(hash);
    // Counts the new entry already: the ninth makes 18 > 16 and doubles the table, and the first
    // entry of a list without slots gets 16.
    if (size_t(m_entries.size()) * 2 > m_slots.size()) {
        growIndex(); // indexes the new row too
    } else {
        insertIntoIndex(hash, row);
    }
    return row;
}

qsizetype Playlist::nextIndex(const QString &current) const
{
    // A name that is not found gives -1 + 1 = 0, the first row.
    const qsizetype next = indexOf(current) + 1;
    return next < m_entries.size() ? next : -1;
}

bool Playlist::move(qsizetype from, qsizetype to)
{
    const qsizetype count = m_entries.size();
    if (from < 0 || from >= count || to < 0 || to >= count) {
        return false;
    }
    if (from == to) {
        return true;
    }
    // Every row from the lower to the higher index changes its number; find
    // their slots while the hashes still sit at the old rows.
    const qsizetype low = std::min(from, to);
    const qsizetype high = std::max(from, to);
    std::vector<qsizetype> rowSlots;
    rowSlots.reserve(high - low + 1);
    for (qsizetype row = low; row <= high; ++row) {
        rowSlots.push_back(slotOfRow(row));
    }
    m_entries.move(from, to);
    if (!m_titles.isEmpty()) {
        m_titles.move(from, to);
    }
    // Saved because the shift below overwrites it. The shift runs forwards or backwards by
    // direction, so that no hash is overwritten before it is moved.
    const quint32 movedHash = m_hashes[from];
    if (from < to) {
        std::move(m_hashes.begin() + from + 1, m_hashes.begin() + to + 1, m_hashes.begin() + from);
    } else {
        std::move_backward(m_hashes.begin() + to, m_hashes.begin() + from,
                           m_hashes.begin() + from + 1);
    }
    m_hashes[to] = movedHash;
    // A slot's place depends on the hash alone, so slots stay put and only their row numbers
    // change. Moving row 1 to 3 turns row 1 into 3, 2 into 1 and 3 into 2.
    for (qsizetype row = low; row <= high; ++row) {
        const qsizetype newRow = row == from ? to : (from < to ? row - 1 : row + 1);
        m_slots[rowSlots[row - low]].row = static_cast<qint32>(newRow);
    }
    return true;
}

bool Playlist::remove(qsizetype first, qsizetype count)
{
    // Subtracting count, known by then not to be negative, cannot overflow as first + count could.
    // A count above the size makes the right side negative and is refused.
    if (first < 0 || count < 0 || first > m_entries.size() - count) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    m_entries.remove(first, count);
    if (!m_titles.isEmpty()) {
        m_titles.remove(first, count);
    }
    m_hashes.erase(m_hashes.begin() + first, m_hashes.begin() + first + count);
    // Rows below the range all change, so the index is built afresh from the
    // kept hashes; no name is folded or hashed again.
    m_slots.assign(m_slots.size(), Slot{});
    for (qsizetype row = 0; row < m_entries.size(); ++row) {
        insertIntoIndex(m_hashes[row], static_cast<qint32>(row));
    }
    return true;
}

void Playlist::clear()
{
    m_entries.clear();
    m_titles.clear();
    m_hashes.clear();
    m_slots.clear();
}
