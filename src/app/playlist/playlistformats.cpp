/*
 * Chooses the reader or writer for a playlist by the ending of its path and brings every format
 * into the one ReadResult. When reading, the content can overrule the name: bytes that open with
 * the .qpl header go to the .qpl parser whatever the ending. Writing goes by the name alone.
 */
#include "playlistformats.h"

#include "m3ufile.h"
#include "plsfile.h"

#include <QFileInfo>
#include <algorithm>

namespace playlistformats {

namespace {

// Whether the bytes open with the .qpl header line. The header is settled
// within its first line, so a few bytes answer for a file of any size.
bool opensAsQpl(const QByteArray &bytes)
{
    // The header takes 34 bytes even as UTF-16 with its mark, so 64 hold it and its line end. A
    // cut through a later line does no harm, as the entries parsed here are thrown away.
    return playlistfile::parse(bytes.first(std::min<qsizetype>(bytes.size(), 64))).has_value();
}

} // namespace

// Any other ending, or none, counts as Qpl.
Format formatOf(const QString &path)
{
    const auto endsWith = [&](QLatin1StringView extension) {
        return path.endsWith(extension, Qt::CaseInsensitive);
    };
    if (endsWith(m3ufile::utf8Extension)) {
        return Format::M3u8;
    }
    if (endsWith(m3ufile::extension)) {
        return Format::M3u;
    }
    if (endsWith(plsfile::extension)) {
        return Format::Pls;
    }
    return Format::Qpl;
}

playlistfile::ReadResult readFile(const QString &path)
{
    const Format format = formatOf(path);
    if (format == Format::Qpl) {
        return playlistfile::readFile(path);
    }
    playlistfile::ReadResult result;
    const std::optional<QByteArray> bytes = playlistfile::readBytes(path, &result.errorText);
    if (!bytes) {
        // The status is still the default, Unreadable, and readBytes has set the reason.
        return result;
    }
    if (opensAsQpl(*bytes)) {
        return playlistfile::resultOf(*bytes);
    }
    // Relative entries start from the playlist's own folder, not from the current one.
    const QString folder = QFileInfo(path).absolutePath();
    const playlistline::Encoding encoding =
        format == Format::M3u8
            ? playlistline::Encoding::Utf8
            : playlistline::guessEncoding(playlistline::withoutByteOrderMark(*bytes));
    std::optional<playlistline::Found> found = format == Format::Pls
                                                   ? plsfile::parse(*bytes, encoding, folder)
                                                   : m3ufile::parse(*bytes, encoding, folder);
    // Only the PLS parser can give nothing; the M3U parser returns a plain Found.
    if (!found) {
        result.status = playlistfile::ReadResult::Status::NotAPlaylist;
        return result;
    }
    result.status = playlistfile::ReadResult::Status::Ok;
    result.entries = std::move(found->entries);
    result.titles = std::move(found->titles);
    result.skippedLines = found->skipped;
    result.tooLongEntries = found->tooLong;
    return result;
}

bool writeFile(const QString &path, const QStringList &entries, const QStringList &titles,
               QString *errorText)
{
    // Only this format keeps the titles. A path ending in .m3u or .pls gets .qpl content, which
    // readFile knows by its header.
    if (formatOf(path) == Format::M3u8) {
        return m3ufile::writeFile(path, entries, titles, errorText);
    }
    return playlistfile::writeFile(path, entries, errorText);
}

} // namespace playlistformats
