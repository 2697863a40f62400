#pragma once

#include <QString>
#include <cstdint>

// Texts the main window shows, kept apart so they can be checked alone.
namespace displaytext {

inline constexpr const char *ProgramTitle = "Quorvin Video Player";

// The file name part of a path or URL: the text after the last "\", "/" or
// ":", or the whole text when it holds none of them.
QString fileNamePart(const QString &path);

// "NAME - Quorvin Video Player".
QString windowCaption(const QString &path);

// Whole milliseconds as the time of day "hh:nn:ss": fractions of a second cut
// off, hours wrapping at 24. Negative times count back from midnight.
QString formatTime(int64_t ms);

// Rounds a / b to the nearest integer with halves to the even neighbour;
// 0 when b is 0.
int32_t roundedRatio(int64_t numerator, int64_t denominator);

} // namespace displaytext
