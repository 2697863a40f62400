#pragma once

#include "playlist/playlist.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// Where files were left, so that each starts again there the next time it is
// played. A file is known by its name as the playlist compares names (see
// NameCase); a relative path is taken from the working folder first, so that
// the same file started from another folder is still found.
namespace resume {

// Files shorter than this start from the beginning: they are seen again
// rather than gone on with.
inline constexpr int64_t ShortestMs = 5 * 60 * 1000;
// A file left within its last 5 % was as good as seen to its end.
inline constexpr int EndPercent = 5;
// A file left within its first second was hardly started.
inline constexpr int64_t EarliestMs = 1000;
// How many files are remembered; the one left longest ago goes first.
inline constexpr qsizetype MaxFiles = 200;

// Whether two names are one entry by the playlist's rule.
bool sameName(const QString &a, const QString &b, NameCase nameCase);

// Whether a file of this length left at this position starts there again.
// A length of 0 (the engine gave none: a live stream) never resumes.
bool worthResuming(int64_t positionMs, int64_t lengthMs);

// The name a file is remembered by: addresses and absolute paths as they
// are, a relative path taken from folder.
QString keyOf(const QString &name, const QString &folder);

struct Place {
    QString name;
    int32_t positionMs = 0;
    int64_t lengthMs = 0;
    bool operator==(const Place &) const = default;
};

// The remembered places, the one left last first.
class Positions {
public:
    explicit Positions(NameCase nameCase = platformNameCase()) : m_nameCase(nameCase) {}

    // Notes where name was left: it moves to the front, or is forgotten when
    // that place is not worth resuming (see worthResuming). Answers whether
    // anything changed.
    bool leave(const QString &name, int32_t positionMs, int64_t lengthMs);
    // Where name starts again; nothing when it starts from the beginning.
    std::optional<int32_t> startOf(const QString &name) const;
    const std::vector<Place> &places() const { return m_places; }
    void clear() { m_places.clear(); }

    // The file: the header line, then one place a line, "POSITION LENGTH NAME"
    // (milliseconds, one space each), UTF-8 with LF line ends. Names holding a
    // line break, or bytes that are not UTF-8, are not written: they would
    // read back as other names.
    QByteArray serialize() const;
    // Reads what serialize wrote. Lines that do not read as a place are
    // skipped; a file without the header holds nothing. Places beyond
    // MaxFiles and repeated names after their first are dropped.
    static Positions parse(const QByteArray &bytes, NameCase nameCase = platformNameCase());

private:
    qsizetype indexOf(const QString &name) const;

    NameCase m_nameCase;
    std::vector<Place> m_places;
};

inline constexpr QLatin1StringView FileHeader("**QVP Positions**");
inline constexpr QLatin1StringView FileName("positions.txt");

} // namespace resume
