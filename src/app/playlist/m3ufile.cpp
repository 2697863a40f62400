#include "m3ufile.h"

#include "playlistfile.h"

#include <QDir>

namespace m3ufile {

namespace {

// The title of "#EXTINF:SECONDS[ ATTRIBUTES],TITLE": what follows the first
// comma outside double quotes, since attribute values (tvg-name="a, b") may
// hold commas. Empty when there is no such comma.
QByteArrayView titleOf(QByteArrayView info)
{
    bool quoted = false;
    for (qsizetype i = 0; i < info.size(); ++i) {
        if (info[i] == '"') {
            quoted = !quoted;
        } else if (info[i] == ',' && !quoted) {
            return info.sliced(i + 1).trimmed();
        }
    }
    return {};
}

bool startsWithCaseless(QByteArrayView line, QByteArrayView prefix)
{
    return line.size() >= prefix.size() &&
           line.first(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

} // namespace

playlistline::Found parse(QByteArrayView bytes, playlistline::Encoding encoding,
                          const QString &folder)
{
    playlistline::Found found;
    // Entries are about one per 60 bytes in real lists; reserving saves the
    // lists' repeated regrowth on a million of them.
    found.entries.reserve(bytes.size() / 64);
    found.titles.reserve(bytes.size() / 64);
    // A title goes with the next line that is not a "#" line, whether that
    // names an entry or is counted out.
    QByteArrayView title;
    playlistline::forEachLine(playlistline::withoutByteOrderMark(bytes), [&](QByteArrayView line) {
        if (playlistline::isBlank(line)) {
            return;
        }
        if (line.startsWith('#')) {
            constexpr QByteArrayView info("#EXTINF:");
            if (startsWithCaseless(line, info)) {
                title = titleOf(line.sliced(info.size()));
            }
            return;
        }
        found.take(line, title, encoding, folder);
        title = {};
    });
    return found;
}

QByteArray serialize(const QStringList &entries, const QStringList &titles, const QString &folder)
{
    QByteArray out("#EXTM3U\n");
    qsizetype size = out.size();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Exact for ASCII, a good first guess otherwise.
        size += entries.at(i).size() + 1 + (i < titles.size() ? titles.at(i).size() + 12 : 0);
    }
    out.reserve(size);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString &entry = entries.at(i);
        if (i < titles.size() && !titles.at(i).isEmpty()) {
            out.append("#EXTINF:-1,").append(titles.at(i).toUtf8()).append('\n');
        }
        out.append(playlistline::absoluteEntry(entry, folder).toUtf8());
        out.append('\n');
    }
    return out;
}

bool writeFile(const QString &path, const QStringList &entries, const QStringList &titles,
               QString *errorText)
{
    return playlistfile::writeBytes(path, serialize(entries, titles, QDir::currentPath()),
                                    errorText);
}

} // namespace m3ufile
