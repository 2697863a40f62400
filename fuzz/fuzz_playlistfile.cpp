// The ".qpl" reader on any bytes. Besides what the sanitizers catch it checks
// that a list is only accepted under its header line, that no entry kept is
// longer than the entry limit as saved, and that saving what was read and
// reading it back gives the same entries, none of them left out. Its names
// then meet the rules for names: every line's bytes come back whole from the
// text a name is held in, an entry holding NUL is taken out (and counted),
// and what would reach the engine never holds a NUL.
#include "playlist/playlistfile.h"

#include <cstdint>
#include <cstdlib>
#include <mpvplayer/localname.h>
#include <mpvplayer/mediaaddress.h>

namespace {

void check(bool ok)
{
    if (!ok) {
        std::abort();
    }
}

bool startsWithHeaderLine(QByteArrayView bytes)
{
    const QByteArrayView header(playlistfile::header.data(), playlistfile::header.size());
    if (!bytes.startsWith(header)) {
        return false;
    }
    return bytes.size() == header.size() || bytes[header.size()] == '\r' ||
           bytes[header.size()] == '\n';
}

bool hasLoneSurrogate(const QStringList &entries)
{
    for (const QString &entry : entries) {
        for (qsizetype i = 0; i < entry.size(); ++i) {
            if (entry[i].isHighSurrogate() && i + 1 < entry.size() &&
                entry[i + 1].isLowSurrogate()) {
                ++i;
            } else if (entry[i].isSurrogate()) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QByteArray &line : bytes.split('\n')) {
        check(localname::toBytes(localname::fromBytes(line)) == line);
    }
    qsizetype tooLong = -1;
    const std::optional<QStringList> entries = playlistfile::parse(bytes, &tooLong);
    if (!entries) {
        check(tooLong == 0);
        return 0;
    }
    check(tooLong >= 0);
    QStringList kept = *entries;
    const qsizetype withNul = playlistfile::takeOutEntriesWithNul(kept);
    check(kept.size() + withNul == entries->size());
    for (const QString &entry : kept) {
        check(!entry.contains(QChar(0)));
        const std::optional<QByteArray> engine = mediaaddress::engineName(entry);
        check(!engine || (!engine->isEmpty() && !engine->contains('\0')));
    }
    const QByteArrayView view(bytes);
    const bool utf16 = view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF");
    if (!utf16) {
        check(startsWithHeaderLine(view.startsWith("\xEF\xBB\xBF") ? view.sliced(3) : view));
    }
    // UTF-8 cannot carry half a UTF-16 pair, which a UTF-16 file can hold.
    if (!hasLoneSurrogate(*entries)) {
        for (const QString &entry : *entries) {
            check(entry.toUtf8().size() <= playlistfile::MaxEntryBytes);
        }
        qsizetype leftOutAgain = -1;
        const std::optional<QStringList> again =
            playlistfile::parse(playlistfile::serialize(*entries), &leftOutAgain);
        check(again && *again == *entries && leftOutAgain == 0);
    }
    return 0;
}
