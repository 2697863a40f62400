/*
 * Stateless conversions: seconds become milliseconds through one shared rounding function, while
 * the opposite way divides in float and widens only the result.
 */
#include "playbackmath.h"

#include <cmath>

namespace playbackmath {

int32_t roundToInt32(double value)
{
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(value)) {
        return 0;
    }
    // So 0.5 gives 0, while 1.5 and 2.5 both give 2.
    const double rounded = std::nearbyint(value); // the default rounding mode: ties to even
    if (rounded >= limit || rounded < -limit) {
        return 0;
    }
    // The unsigned step keeps the low 32 bits: 4294967297 becomes 1. Casting the double straight
    // to int32_t would be undefined beyond its range.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(rounded)));
}

int32_t secondsToMs(double seconds)
{
    return roundToInt32(seconds * 1000.0);
}

double msToSeconds(int32_t ms)
{
    const float seconds = static_cast<float>(ms) / 1000.0f;
    return static_cast<double>(seconds);
}

double percentToFactor(uint16_t percent)
{
    const float factor = static_cast<float>(percent) / 100.0f;
    return static_cast<double>(factor);
}

// For example, 3723004 gives "01:02:03.004".
QString formatLoopTime(int32_t ms)
{
    const int32_t hours = ms / 3600000;
    int32_t rest = ms - hours * 3600000;
    const int32_t minutes = rest / 60000;
    rest -= minutes * 60000;
    const int32_t seconds = rest / 1000;
    const int32_t millis = rest - seconds * 1000;
    return QString::asprintf("%.2d:%.2d:%.2d.%.3d", hours, minutes, seconds, millis);
}

} // namespace playbackmath
