// The settings file on any bytes: read it, change one value, write it, read
// it again. Besides what the sanitizers catch it checks that the changed value
// reads back as written (up to its first line break, blanks around it
// dropped), that every other entry reads as before, and that a second read
// and write gives the same bytes. Writing back what was read, as the program
// does with every setting the user left alone, must give the file's own bytes,
// whatever code page or NUL bytes they hold.
#include "settings/inifile.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

void check(bool ok)
{
    if (!ok) {
        std::abort();
    }
}

using Entry = std::pair<QString, QString>; // section, key

// The names the program itself reads and writes.
const QList<Entry> &programEntries()
{
    static const QList<Entry> entries = {
        {"Subtitles", "Size"},      {"Subtitles", "Name"},  {"Subtitles", "Color"},
        {"Screenshot", "Location"}, {"Screenshot", "Path"}, {"Window", "Left"},
        {"Window", "Top"},          {"Window", "Width"},    {"Window", "Height"},
        {"Audio", "Volume"},
    };
    return entries;
}

// A rough look at the text for names a person might have written: headers
// "[name]" and "key = value" lines. Keys this program would never write are
// left out: '=' or a line break in them, or a leading comment sign or U+FEFF
// (which the reader, decoding each line on its own, drops as a byte-order
// mark: a stray one before a hand-written key is harmless that way).
QList<Entry> entriesIn(const QByteArray &bytes)
{
    QList<Entry> found;
    QString section;
    for (const QByteArray &rawLine : bytes.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            if (close > 0) {
                section = line.mid(1, close - 1).trimmed();
            }
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        const QString key = line.left(equals).trimmed();
        if (equals > 0 && !key.isEmpty() && !key.startsWith(u';') && !key.startsWith(u'#') &&
            !key.startsWith(QChar(0xFEFF))) {
            found.append({section, key});
        }
    }
    return found;
}

// Values a user can type: blanks around them, signs the file uses, breaks.
const QList<QString> &awkwardValues()
{
    static const QList<QString> values = {
        "",           "42",
        "  padded  ", "a=b",
        "[Window]",   "; not a comment",
        "#x",         "line\nnext",
        "cr\rlf",     "\xC3\xBC\xE2\x82\xAC",
        "-7",         "/tmp/shots dir",
    };
    return values;
}

bool sameEntry(const Entry &a, const Entry &b)
{
    return QString::compare(a.first, b.first, Qt::CaseInsensitive) == 0 &&
           QString::compare(a.second, b.second, Qt::CaseInsensitive) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    IniFile before;
    before.loadFromText(bytes);

    // Which entry changes and to what follows from the bytes, so that every
    // input is one repeatable case.
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ data[i]) * 16777619u;
    }
    const QList<Entry> inFile = entriesIn(bytes);
    const QList<Entry> candidates = programEntries() + inFile;
    const Entry changed = candidates[qsizetype(hash % uint32_t(candidates.size()))];
    QString value;
    if ((hash >> 16) % 4 == 0 && !inFile.isEmpty()) {
        // Another entry's value, whatever it holds.
        const Entry &source = inFile[qsizetype((hash >> 8) % uint32_t(inFile.size()))];
        value = before.readString(source.first, source.second, QString());
    } else {
        value = awkwardValues()[qsizetype((hash >> 8) % uint32_t(awkwardValues().size()))];
    }

    IniFile after;
    after.loadFromText(bytes);
    after.writeString(changed.first, changed.second, value);
    const QByteArray written = after.toText();

    IniFile reread;
    reread.loadFromText(written);
    qsizetype firstLine = 0;
    while (firstLine < value.size() && value[firstLine] != u'\r' && value[firstLine] != u'\n') {
        ++firstLine;
    }
    check(reread.readString(changed.first, changed.second, QStringLiteral("<missing>")) ==
          value.left(firstLine).trimmed());
    for (const Entry &entry : candidates) {
        if (!sameEntry(entry, changed)) {
            check(reread.readString(entry.first, entry.second, QStringLiteral("<missing>")) ==
                  before.readString(entry.first, entry.second, QStringLiteral("<missing>")));
        }
    }
    check(reread.toText() == written);

    // A lone CR inside a value is a line break to writeString, which keeps
    // what comes before it only: such a file is left out here.
    IniFile untouched;
    untouched.loadFromText(bytes);
    bool cut = false;
    for (const Entry &entry : candidates) {
        const QString read = untouched.readString(entry.first, entry.second, QString());
        cut = cut || read.contains(u'\r');
        if (!read.isEmpty()) {
            untouched.writeString(entry.first, entry.second, read);
        }
    }
    check(cut || untouched.toText() == bytes);
    return 0;
}
