#pragma once

#include <QString>
#include <cstdint>

// Texts the main window shows, kept apart so they can be checked alone.
namespace displaytext {

inline constexpr const char *ProgramTitle = "Quorvin Video Player";

// The file name part of a path or URL: the text after the last "\", "/" or
// ":", or the whole text when it holds none of them.
QString fileNamePart(const QString &path);

// The text with every control character made visible: C0 controls and DEL
// as their control pictures (U+2400 to U+2421, a line feed as U+240A), the
// other controls and the line and paragraph separators as U+FFFD, and so
// are the bytes of a name that are not UTF-8 (see localname.h).
QString visibleText(const QString &text);

// "NAME - Quorvin Video Player", NAME with its control characters made visible.
QString windowCaption(const QString &path);

// Whole milliseconds as the time of day "hh:nn:ss": fractions of a second cut
// off, hours wrapping at 24. Negative times count back from midnight.
QString formatTime(int64_t ms);

// A speed in percent of the normal one as the speed menu writes it: "1x",
// "1.5x", "0.25x".
QString speedText(uint16_t percent);

// Rounds a / b to the nearest integer with halves to the even neighbour;
// 0 when b is 0.
int32_t roundedRatio(int64_t numerator, int64_t denominator);

} // namespace displaytext
