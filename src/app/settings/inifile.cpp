#include "settings/inifile.h"

#include "writeall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace {

constexpr QByteArrayView Utf8Bom("\xEF\xBB\xBF");

QByteArray platformEol()
{
#ifdef Q_OS_WIN
    return QByteArrayLiteral("\r\n");
#else
    return QByteArrayLiteral("\n");
#endif
}

bool sameName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

bool isBlank(const QByteArray &text)
{
    return text.trimmed().isEmpty();
}

void setReason(QString *out, const QString &path, const QString &reason)
{
    if (out) {
        *out = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
    }
}

// Writes text over an existing file where no temporary file can be made
// beside it. What lies past the old end is written first: on a full disk that
// is the write that fails, and cutting the file back to its old length then
// leaves the old content as it was. The rest goes over space the file already
// holds.
bool writeInPlace(const QString &path, const QByteArray &text, QString *errorText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        setReason(errorText, path, file.errorString());
        return false;
    }
    const qint64 oldSize = file.size();
    const qint64 newSize = text.size();
    if (newSize > oldSize) {
        const qint64 tail = newSize - oldSize;
        if (!file.seek(oldSize) || !writeAll(file, QByteArrayView(text).sliced(oldSize, tail))) {
            setReason(errorText, path, file.errorString());
            file.resize(oldSize);
            return false;
        }
    }
    const qint64 head = std::min(oldSize, newSize);
    if (!file.seek(0) || !writeAll(file, QByteArrayView(text).first(head)) ||
        (newSize < oldSize && !file.resize(newSize))) {
        setReason(errorText, path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

IniFile::IniFile() : m_eol(platformEol()) {}

bool IniFile::load(const QString &path, QString *whyNot)
{
    loadFromText(QByteArray());
    const QFileInfo info(path);
    if (!info.exists()) {
        return true;
    }
    // Opening a pipe or a device could wait for ever; only a plain file is read.
    if (!info.isFile()) {
        setReason(whyNot, path,
                  info.isDir() ? QCoreApplication::translate("IniFile", "is a folder")
                               : QCoreApplication::translate("IniFile", "is not a regular file"));
        return false;
    }
    const QString tooLong =
        QCoreApplication::translate("IniFile", "is longer than %1 bytes").arg(MaxFileSize);
    if (info.size() > MaxFileSize) {
        setReason(whyNot, path, tooLong);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setReason(whyNot, path, file.errorString());
        return false;
    }
    // One byte more than allowed: a file that grew since it was looked at is caught too.
    const QByteArray text = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        setReason(whyNot, path, file.errorString());
        return false;
    }
    if (text.size() > MaxFileSize) {
        setReason(whyNot, path, tooLong);
        return false;
    }
    // Text in UTF-8 or an 8-bit code page never holds a NUL byte; binary data and UTF-16
    // do, and reading them as lines would only add rubbish keys.
    if (text.contains('\0')) {
        setReason(whyNot, path, QCoreApplication::translate("IniFile", "holds binary data"));
        return false;
    }
    loadFromText(text);
    return true;
}

void IniFile::loadFromText(const QByteArray &utf8Text)
{
    m_lines.clear();
    m_eol.clear();
    m_bom = utf8Text.startsWith(Utf8Bom);
    const qsizetype start = m_bom ? Utf8Bom.size() : 0;

    qsizetype pos = start;
    while (pos < utf8Text.size()) {
        const qsizetype newline = utf8Text.indexOf('\n', pos);
        if (newline < 0) {
            m_lines.push_back(parseLine(utf8Text.mid(pos), QByteArray()));
            break;
        }
        const bool crlf = newline > pos && utf8Text[newline - 1] == '\r';
        const qsizetype textEnd = crlf ? newline - 1 : newline;
        const QByteArray eol = crlf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
        if (m_eol.isEmpty()) {
            m_eol = eol;
        }
        m_lines.push_back(parseLine(utf8Text.mid(pos, textEnd - pos), eol));
        pos = newline + 1;
    }
    if (m_eol.isEmpty()) {
        m_eol = platformEol();
    }
}

IniFile::Line IniFile::parseLine(const QByteArray &text, const QByteArray &eol)
{
    Line line{text, eol, LineKind::Other, QString()};
    const QString t = QString::fromUtf8(text).trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#')) {
        return line;
    }
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        if (close > 0) {
            line.kind = LineKind::Section;
            line.name = t.mid(1, close - 1).trimmed();
        }
        return line;
    }
    const qsizetype equals = t.indexOf(u'=');
    if (equals >= 0) {
        line.kind = LineKind::Key;
        line.name = t.left(equals).trimmed();
    }
    return line;
}

bool IniFile::findSection(const QString &section, Range *range) const
{
    const int count = int(m_lines.size());
    int header = -1;
    if (!section.isEmpty()) {
        for (int i = 0; i < count && header < 0; ++i) {
            if (m_lines[i].kind == LineKind::Section && sameName(m_lines[i].name, section)) {
                header = i;
            }
        }
        if (header < 0) {
            return false;
        }
    }
    int end = header + 1;
    while (end < count && m_lines[end].kind != LineKind::Section) {
        ++end;
    }
    *range = Range{header, header + 1, end};
    return true;
}

int IniFile::findKey(const Range &range, const QString &key) const
{
    for (int i = range.begin; i < range.end; ++i) {
        if (m_lines[i].kind == LineKind::Key && sameName(m_lines[i].name, key)) {
            return i;
        }
    }
    return -1;
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    Range range;
    if (!findSection(section, &range)) {
        return defaultValue;
    }
    const int index = findKey(range, key);
    if (index < 0) {
        return defaultValue;
    }
    const QString text = QString::fromUtf8(m_lines[index].text);
    return text.mid(text.indexOf(u'=') + 1).trimmed();
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    // toInt() in base 10 takes exactly an optional sign and ASCII digits, in the
    // C locale whatever the user's, and reports overflow as failure.
    bool ok = false;
    const int value = readString(section, key, QString()).trimmed().toInt(&ok, 10);
    return ok ? value : defaultValue;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    QString oneLine = value;
    for (qsizetype i = 0; i < oneLine.size(); ++i) {
        if (oneLine[i] == u'\r' || oneLine[i] == u'\n') {
            oneLine.truncate(i);
            break;
        }
    }

    Range range;
    if (!findSection(section, &range)) {
        if (!m_lines.empty() && !isBlank(m_lines.back().text)) {
            insertLine(int(m_lines.size()), QByteArray());
        }
        insertLine(int(m_lines.size()), (u'[' + section + u']').toUtf8());
        insertLine(int(m_lines.size()), (key + u'=' + oneLine).toUtf8());
        return;
    }

    const int index = findKey(range, key);
    if (index >= 0) {
        // Keep the key as the user spelled and spaced it; only the value changes.
        const QString old = QString::fromUtf8(m_lines[index].text);
        // A value that is not UTF-8 reads with U+FFFD; written back unchanged
        // it would lose its bytes. What reads the same is left as it stands.
        const QString stored = old.mid(old.indexOf(u'=') + 1).trimmed();
        if (stored == oneLine) {
            return;
        }
        qsizetype valueStart = old.indexOf(u'=') + 1;
        const QString oldValue = old.mid(valueStart);
        if (!oldValue.trimmed().isEmpty()) {
            while (valueStart < old.size() && old[valueStart].isSpace()) {
                ++valueStart;
            }
        }
        m_lines[index].text = (old.left(valueStart) + oneLine).toUtf8();
        return;
    }

    // After the section's last key, so comments and blank lines that lead into
    // the next section stay with it; a section without keys takes it after its
    // last non-blank line.
    int at = -1;
    for (int i = range.end - 1; i >= range.begin && at < 0; --i) {
        if (m_lines[i].kind == LineKind::Key) {
            at = i + 1;
        }
    }
    for (int i = range.end - 1; i >= range.begin && at < 0; --i) {
        if (!isBlank(m_lines[i].text)) {
            at = i + 1;
        }
    }
    if (at < 0) {
        at = range.begin;
    }
    insertLine(at, (key + u'=' + oneLine).toUtf8());
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::insertLine(int index, const QByteArray &text)
{
    if (index == int(m_lines.size()) && !m_lines.empty() && m_lines.back().eol.isEmpty()) {
        m_lines.back().eol = m_eol;
    }
    m_lines.insert(m_lines.begin() + index, parseLine(text, m_eol));
}

QByteArray IniFile::toText() const
{
    QByteArray text;
    if (m_bom) {
        text.append(Utf8Bom);
    }
    for (const Line &line : m_lines) {
        text += line.text;
        text += line.eol;
    }
    return text;
}

bool IniFile::save(const QString &path, QString *errorText) const
{
    const QByteArray text = toText();
    QSaveFile file(path);
    // Unbuffered: a short text would wait in the buffer until commit(), which
    // does not notice a write failing there and puts a cut file in place.
    // Written straight through, a failure shows at once, with its reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // Most often a folder the user may not write in, holding a file the user may.
        const QFileInfo info(path);
        if (info.isFile() && info.isWritable()) {
            return writeInPlace(path, text, errorText);
        }
        setReason(errorText, path, file.errorString());
        return false;
    }
    if (!writeAll(file, text)) {
        setReason(errorText, path, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        setReason(errorText, path, file.errorString());
        return false;
    }
    return true;
}
