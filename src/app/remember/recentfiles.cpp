/*
 * Keeps a short list of names without repeats and turns it to and from playlist text. New names
 * and those read back both go through add(), so the order, the limit and the removal of repeats
 * are kept in one place.
 */
#include "remember/recentfiles.h"

#include "playlist/playlistfile.h"
#include "remember/resumepositions.h"

#include <mpvplayer/localname.h>

void RecentFiles::add(const QString &name)
{
    m_names.removeIf([&](const QString &kept) { return resume::sameName(kept, name, m_nameCase); });
    m_names.prepend(name);
    // With ten names kept, a new one makes eleven and the last is cut; a repeat was taken out
    // above, so nothing is lost.
    if (m_names.size() > MaxNames) {
        m_names.resize(MaxNames);
    }
}

QByteArray RecentFiles::serialize() const
{
    QStringList written;
    for (const QString &name : m_names) {
        if (!name.contains(u'\n') && !name.contains(u'\r') && !localname::holdsBytes(name)) {
            written << name;
        }
    }
    return playlistfile::serialize(written);
}

RecentFiles RecentFiles::parse(const QByteArray &bytes, NameCase nameCase)
{
    RecentFiles recent(nameCase);
    const std::optional<QStringList> entries = playlistfile::parse(bytes);
    if (!entries) {
        return recent;
    }
    // Added oldest first, so that the newest ends in front and a repeat
    // keeps its newest place.
    for (auto name = entries->crbegin(); name != entries->crend(); ++name) {
        if (!name->isEmpty() && !name->contains(QChar(0))) {
            recent.add(*name);
        }
    }
    return recent;
}
