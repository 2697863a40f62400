/*
 * Holds where files were left, newest first, and turns that list to and from text. worthResuming()
 * is the one test for a place: leave() forgets a file that fails it, startOf() gives nothing for
 * it and parse() skips its line. Names are unique in the list, since leave() takes the old place
 * out before adding the new one and parse() refuses a repeat.
 */
#include "remember/resumepositions.h"

#include "playlist/playlistfile.h"
#include "playlist/playlistline.h"

#include <algorithm>
#include <mpvplayer/localname.h>

namespace resume {

bool sameName(const QString &a, const QString &b, NameCase nameCase)
{
    return nameCase == NameCase::Folded ? a.toCaseFolded() == b.toCaseFolded() : a == b;
}

// A ten-minute file (600000 ms) left at 569999 ms goes on there, as 56999900 < 57000000; left at
// 570000 ms it starts over.
bool worthResuming(int64_t positionMs, int64_t lengthMs)
{
    if (lengthMs < ShortestMs || positionMs < EarliestMs) {
        return false;
    }
    // In whole milliseconds: position < length * 95 %.
    return positionMs * 100 < lengthMs * (100 - EndPercent);
}

QString keyOf(const QString &name, const QString &folder)
{
    return playlistline::absoluteEntry(name, folder);
}

qsizetype Positions::indexOf(const QString &name) const
{
    const auto found = std::find_if(m_places.begin(), m_places.end(), [&](const Place &place) {
        return sameName(place.name, name, m_nameCase);
    });
    return found == m_places.end() ? -1 : found - m_places.begin();
}

bool Positions::leave(const QString &name, int32_t positionMs, int64_t lengthMs)
{
    const qsizetype at = indexOf(name);
    if (!worthResuming(positionMs, lengthMs)) {
        if (at < 0) {
            return false;
        }
        m_places.erase(m_places.begin() + at);
        return true;
    }
    const Place place{name, positionMs, lengthMs};
    // The same place already in front is no change, which spares the caller a write; the same
    // place further back still has to move up.
    if (at == 0 && m_places.front() == place) {
        return false;
    }
    if (at >= 0) {
        m_places.erase(m_places.begin() + at);
    }
    m_places.insert(m_places.begin(), place);
    // At most one place was added, so this cuts just the one left longest ago.
    if (std::ssize(m_places) > MaxFiles) {
        m_places.resize(MaxFiles);
    }
    return true;
}

std::optional<int32_t> Positions::startOf(const QString &name) const
{
    const qsizetype at = indexOf(name);
    if (at < 0) {
        return std::nullopt;
    }
    const Place &place = m_places[static_cast<size_t>(at)];
    // A file edited or replaced since may have become shorter.
    if (!worthResuming(place.positionMs, place.lengthMs)) {
        return std::nullopt;
    }
    return place.positionMs;
}

QByteArray Positions::serialize() const
{
    QByteArray bytes = QByteArray(FileHeader.data(), FileHeader.size()) + '\n';
    for (const Place &place : m_places) {
        if (place.name.contains(u'\n') || place.name.contains(u'\r') ||
            localname::holdsBytes(place.name)) {
            continue;
        }
        bytes += QByteArray::number(place.positionMs) + ' ' + QByteArray::number(place.lengthMs) +
                 ' ' + place.name.toUtf8() + '\n';
    }
    return bytes;
}

Positions Positions::parse(const QByteArray &bytes, NameCase nameCase)
{
    Positions positions(nameCase);
    bool first = true;
    bool valid = false;
    playlistline::forEachLine(playlistline::withoutByteOrderMark(bytes), [&](QByteArrayView line) {
        if (first) {
            first = false;
            // The header has to match exactly; otherwise valid stays false and the lines after it
            // are passed over.
            valid = line == QByteArrayView(FileHeader.data(), FileHeader.size());
            return;
        }
        if (!valid || std::ssize(positions.m_places) >= MaxFiles ||
            line.size() > playlistfile::MaxEntryBytes + 42) {
            return;
        }
        // Only the first two spaces divide the line, so in "61000 600000 /m/My Film.mkv" the name
        // keeps its own space.
        const qsizetype space1 = line.indexOf(' ');
        const qsizetype space2 = space1 < 0 ? -1 : line.indexOf(' ', space1 + 1);
        if (space2 < 0 || space2 + 1 >= line.size()) {
            return;
        }
        bool positionRead = false;
        bool lengthRead = false;
        const int32_t position = line.first(space1).toInt(&positionRead);
        const int64_t length = line.sliced(space1 + 1, space2 - space1 - 1).toLongLong(&lengthRead);
        const QString name = QString::fromUtf8(line.sliced(space2 + 1));
        // Lines run from newest to oldest, so of a repeated name the first, already in the list,
        // is the one to keep.
        if (!positionRead || !lengthRead || name.contains(QChar(0)) ||
            !worthResuming(position, length) || positions.indexOf(name) >= 0) {
            return;
        }
        positions.m_places.push_back({name, position, length});
    });
    return positions;
}

} // namespace resume
