// The M3U reader on any bytes, as an .m3u8 (UTF-8) and as a plain .m3u (UTF-8
// or Latin-1, as the bytes are), with the checks of otherplaylistcheck.h.
#include "otherplaylistcheck.h"
#include "playlist/m3ufile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString folder = QStringLiteral("/lists/a b");
    const playlistline::Encoding guessed =
        playlistline::guessEncoding(playlistline::withoutByteOrderMark(bytes));
    for (const playlistline::Encoding encoding : {playlistline::Encoding::Utf8, guessed}) {
        fuzzcheck::checkFound(bytes, m3ufile::parse(bytes, encoding, folder), folder);
    }
    return 0;
}
