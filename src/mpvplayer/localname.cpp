/*
 * Carries file names between raw bytes and QString without losing any byte. A byte that is not
 * part of valid UTF-8 is held as a lone low surrogate, which decoded UTF-8 never yields, so
 * toBytes can give back exactly what fromBytes was given. The shown form gives that up for
 * display. Outside Windows, recovered works the other way round: it takes a path whose bytes were
 * already replaced by U+FFFD and finds the real names by listing the folders.
 */
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <mpvplayer/localname.h>

#ifndef Q_OS_WIN
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#endif

namespace localname {

namespace {

// Byte 0xE9 is held as 0xDCE9. Only bytes from 0x80 up can fail to decode, so held units lie in
// 0xDC80 to 0xDCFF.
constexpr char16_t HeldBase = 0xDC00;
constexpr QChar Replacement(0xFFFD);

bool isHeld(QStringView name, qsizetype i)
{
    // The same unit after a high surrogate is half of a real character: U+1F480 is D83D DC80, and
    // its DC80 holds no byte.
    const char16_t unit = name[i].unicode();
    return unit >= HeldBase + 0x80 && unit <= HeldBase + 0xFF &&
           (i == 0 || !name[i - 1].isHighSurrogate());
}

// The length of the valid UTF-8 sequence at p (at most `left` bytes), with
// its code point in *code; 0 when there is none.
int sequenceAt(const unsigned char *p, qsizetype left, char32_t *code)
{
    const unsigned char lead = p[0];
    int length = 0;
    char32_t value = 0;
    // The smallest code point that needs this length. E0 80 AF comes to 0x2F, below 0x800, and is
    // refused.
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, least = 0x10000;
    }
    // Also stops a sequence cut off by the end of the name before the loop reads past it.
    if (length == 0 || length > left) {
        return 0;
    }
    for (int k = 1; k < length; ++k) {
        if ((p[k] & 0xC0) != 0x80) {
            return 0;
        }
        value = value << 6 | (p[k] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    *code = value;
    return length;
}

// Does not check for surrogates; toBytes sorts them out before it calls this.
void appendUtf8(QByteArray &out, char32_t code)
{
    if (code < 0x80) {
        out.append(char(code));
    } else if (code < 0x800) {
        out.append(char(0xC0 | code >> 6)).append(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.append(char(0xE0 | code >> 12))
            .append(char(0x80 | (code >> 6 & 0x3F)))
            .append(char(0x80 | (code & 0x3F)));
    } else {
        out.append(char(0xF0 | code >> 18))
            .append(char(0x80 | (code >> 12 & 0x3F)))
            .append(char(0x80 | (code >> 6 & 0x3F)))
            .append(char(0x80 | (code & 0x3F)));
    }
}

} // namespace

QString fromBytes(QByteArrayView bytes)
{
    QString out;
    // Enough for any input: no sequence takes more UTF-16 units than it has bytes.
    out.reserve(bytes.size());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        if (p[i] < 0x80) {
            out.append(QChar(p[i]));
            ++i;
            continue;
        }
        char32_t code = 0;
        const int length = sequenceAt(p + i, size - i, &code);
        if (length == 0) {
            // Only this one byte is held, and decoding resumes at the next: E2 41 becomes DCE2
            // followed by "A".
            out.append(QChar(char16_t(HeldBase + p[i])));
            ++i;
            continue;
        }
        if (QChar::requiresSurrogates(code)) {
            out.append(QChar(QChar::highSurrogate(code)));
            out.append(QChar(QChar::lowSurrogate(code)));
        } else {
            out.append(QChar(char16_t(code)));
        }
        i += length;
    }
    return out;
}

QByteArray toBytes(QStringView name)
{
    QByteArray out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar unit = name[i];
        // Pairs are tested first, so that neither half reaches the surrogate branch below.
        if (unit.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            appendUtf8(out, QChar::surrogateToUcs4(unit, name[i + 1]));
            ++i;
        } else if (isHeld(name, i)) {
            out.append(char(unit.unicode() - HeldBase));
        } else if (unit.isSurrogate()) {
            // A surrogate that holds no byte, such as a lone high one or DC00 to DC7F, has no
            // UTF-8 form; here the name does not survive the round trip.
            appendUtf8(out, Replacement.unicode());
        } else {
            appendUtf8(out, unit.unicode());
        }
    }
    return out;
}

bool holdsBytes(QStringView name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (isHeld(name, i)) {
            return true;
        }
    }
    return false;
}

// Replaces unit for unit, so the length stays the same, but the result can no longer be turned
// back into the file's bytes.
QString shown(QStringView name)
{
    QString out = name.toString();
    for (qsizetype i = 0; i < out.size(); ++i) {
        const bool pair =
            out[i].isHighSurrogate() && i + 1 < out.size() && out[i + 1].isLowSurrogate();
        if (pair) {
            ++i;
        } else if (out[i].isSurrogate()) {
            out[i] = Replacement;
        }
    }
    return out;
}

#ifdef Q_OS_WIN

// Names on Windows are UTF-16 already; Qt hands them over whole.
bool exists(QStringView name)
{
    return QFileInfo::exists(name.toString());
}

QString recovered(const QString &path)
{
    return path;
}

#else

// Asks the system with the name's own bytes, so held bytes count too. A link whose target is gone
// does not exist here, as stat follows links.
bool exists(QStringView name)
{
    struct stat info {};
    return !name.isEmpty() && ::stat(toBytes(name).constData(), &info) == 0;
}

QString recovered(const QString &path)
{
    // U+FFFD may truly be part of a name, so a path that exists is left alone.
    if (!path.contains(Replacement) || exists(path)) {
        return path;
    }
    const QStringList parts = path.split(QLatin1Char('/'));
    QString result;
    for (qsizetype n = 0; n < parts.size(); ++n) {
        QString part = parts[n];
        if (part.contains(Replacement)) {
            // The first part lies in the current folder; after a leading "/"
            // the second lies in the root.
            const QByteArray folderBytes = n == 0             ? QByteArray(".")
                                           : result.isEmpty() ? QByteArray("/")
                                                              : toBytes(result);
            const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folderBytes.constData()),
                                                           &::closedir);
            QByteArray match;
            int matches = 0;
            // A second match settles that the name is ambiguous, as different bad bytes decode to
            // the same text. A folder that cannot be opened gives no match.
            while (dir && matches < 2) {
                const dirent *entry = ::readdir(dir.get());
                if (!entry) {
                    break;
                }
                if (QFile::decodeName(entry->d_name) == part) {
                    match = entry->d_name;
                    ++matches;
                }
            }
            // The path comes back whole and unchanged, never repaired in part.
            if (matches != 1) {
                return path;
            }
            part = fromBytes(match);
        }
        // "/a/b" splits into "", "a" and "b", so the result grows from "" to "/a" to "/a/b".
        result = n == 0 ? part : result + QLatin1Char('/') + part;
    }
    return result;
}

#endif

} // namespace localname
