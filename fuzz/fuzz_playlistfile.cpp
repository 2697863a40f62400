// The ".qpl" reader on any bytes. Besides what the sanitizers catch it checks
// that a list is only accepted under its header line, and that saving what
// was read and reading it back gives the same entries.
#include "playlist/playlistfile.h"

#include <cstdint>
#include <cstdlib>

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
    const std::optional<QStringList> entries = playlistfile::parse(bytes);
    if (!entries) {
        return 0;
    }
    const QByteArrayView view(bytes);
    const bool utf16 = view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF");
    if (!utf16) {
        check(startsWithHeaderLine(view.startsWith("\xEF\xBB\xBF") ? view.sliced(3) : view));
    }
    // UTF-8 cannot carry half a UTF-16 pair, which a UTF-16 file can hold.
    if (!hasLoneSurrogate(*entries)) {
        const std::optional<QStringList> again =
            playlistfile::parse(playlistfile::serialize(*entries));
        check(again && *again == *entries);
    }
    return 0;
}
