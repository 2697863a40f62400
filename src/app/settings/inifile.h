#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// A settings file in the classic INI layout that a person may have edited by
// hand. Every line is kept byte for byte (comments, blank lines, sections and
// keys this program does not know, their order and line endings); a write
// rewrites only the line of its key or adds new lines, so hand edits survive.
// Section and key names match ignoring case. Keys before the first section
// header belong to the section named "".
class IniFile {
public:
    IniFile();

    // Longer than this, a file is not hand-made settings; it is not read at all, so a huge
    // file costs the start nothing.
    static constexpr qint64 MaxFileSize = 1024 * 1024;

    // Reads the file; a missing file reads as empty (returns true). Returns false, with the
    // content empty and the reason in whyNot, when what is there cannot be settings: no
    // regular file (a folder, a pipe), longer than MaxFileSize, binary (a NUL byte), or
    // unreadable. Such a file is left as it is.
    bool load(const QString &path, QString *whyNot = nullptr);
    void loadFromText(const QByteArray &utf8Text); // for tests
    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue) const;
    // Decimal integer with optional sign, surrounding blanks ignored; anything else ->
    // defaultValue.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // The value is written as given (no quoting, no escaping), up to its first line break:
    // a line break would split the entry and the rest would read back as lines of its own.
    // A value that reads as the one given already is left as it stands, byte for byte.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    QByteArray toText() const;
    // Replaces the file atomically (QSaveFile). In a folder where no temporary file can be
    // made, an existing file the user may write is written over in place instead, in an order
    // that leaves it whole when the disk is full. False, with the file and the system's reason
    // in errorText, when it cannot be written; the old file is then as it was.
    bool save(const QString &path, QString *errorText = nullptr) const;

private:
    enum class LineKind { Other, Section, Key };
    struct Line {
        QByteArray text; // as read, without its line ending
        QByteArray eol;  // "\r\n", "\n", or empty for a last line without one
        LineKind kind = LineKind::Other;
        QString name; // section or key name, trimmed
    };
    // Lines [begin, end) of one section; for "" the lines before the first header.
    struct Range {
        int header = -1; // -1 for the lines before the first header
        int begin = 0;
        int end = 0;
    };

    static Line parseLine(const QByteArray &text, const QByteArray &eol);
    bool findSection(const QString &section, Range *range) const;
    int findKey(const Range &range, const QString &key) const;
    void insertLine(int index, const QByteArray &text);

    std::vector<Line> m_lines;
    QByteArray m_eol; // for lines this class adds: the file's own, else the platform's
    bool m_bom = false;
};
