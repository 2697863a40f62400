#pragma once

#include <QString>
#include <cstdint>

// The conversions between the application's units (whole milliseconds in
// 32-bit integers, percentages) and the engine's (seconds as doubles). They
// are kept apart from the player so that their rounding can be checked alone.
namespace playbackmath {

// Rounds to the nearest integer with ties to even and keeps the low 32 bits,
// as the player reports times. A value that is not finite or does not fit in
// 64 bits answers 0.
int32_t roundToInt32(double value);

// Seconds (engine) to whole milliseconds (application).
int32_t secondsToMs(double seconds);

// Milliseconds to seconds through 32-bit float arithmetic, so the result has a
// float's precision.
double msToSeconds(int32_t ms);

// A percentage to a factor through 32-bit float arithmetic: 75 gives 0.75.
double percentToFactor(uint16_t percent);

// "hh:mm:ss.zzz" for the A-B loop options; hours are not limited to two digits.
QString formatLoopTime(int32_t ms);

} // namespace playbackmath
