// The PLS reader on any bytes, with the checks of otherplaylistcheck.h; a
// file is only accepted when its first line that is not blank is
// "[playlist]".
#include "otherplaylistcheck.h"
#include "playlist/plsfile.h"

#include <cstdint>

namespace {

bool opensWithPlaylistSection(QByteArrayView bytes)
{
    bool opens = false;
    bool decided = false;
    playlistline::forEachLine(playlistline::withoutByteOrderMark(bytes), [&](QByteArrayView line) {
        const QByteArrayView trimmed = line.trimmed();
        if (decided || trimmed.isEmpty()) {
            return;
        }
        decided = true;
        opens = trimmed.size() >= 2 && trimmed.startsWith('[') && trimmed.endsWith(']') &&
                trimmed.sliced(1, trimmed.size() - 2)
                        .trimmed()
                        .compare("playlist", Qt::CaseInsensitive) == 0;
    });
    return opens;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString folder = QStringLiteral("/lists/a b");
    const std::optional<playlistline::Found> found = plsfile::parse(
        bytes, playlistline::guessEncoding(playlistline::withoutByteOrderMark(bytes)), folder);
    fuzzcheck::check(found.has_value() == opensWithPlaylistSection(bytes));
    if (found) {
        fuzzcheck::checkFound(bytes, *found, folder);
    }
    return 0;
}
