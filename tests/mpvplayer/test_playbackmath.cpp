/*
 * Pins down, with fixed numbers and no running engine, the conversions between seconds and
 * milliseconds and from percent to factor, and the text form of a loop time.
 */
#include "playbackmath.h"

#include <gtest/gtest.h>
#include <limits>

using namespace playbackmath;

TEST(PlaybackMath, SecondsToMsRoundsHalvesToEven)
{
    // 2147483.648 s is 2^31 ms, whose low 32 bits read as a signed number are the minimum; NaN,
    // infinity and 1e300 must give 0.
    const struct {
        double seconds;
        int32_t ms;
    } cases[] = {
        {1.0625, 1062},   // 1062.5 -> even neighbour below
        {1.1875, 1188},   // 1187.5 -> even neighbour above
        {0.0005, 0},      // 0.5 -> 0
        {0.0015, 2},      // 1.5 -> 2
        {-1.0625, -1062}, // symmetric below zero
        {4294967.296, 0}, // 2^32 ms keeps its low 32 bits
        {2147483.648, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 0},
        {1e300, 0},
    };
    for (const auto &item : cases) {
        EXPECT_EQ(secondsToMs(item.seconds), item.ms) << item.seconds;
    }
}

TEST(PlaybackMath, MsToSecondsHasFloatPrecision)
{
    EXPECT_DOUBLE_EQ(msToSeconds(1500), 1.5);
    EXPECT_EQ(msToSeconds(0), 0.0);
    // Between 2048 s and 4096 s floats are 2^-12 s apart: 3000.001 s is not one.
    const double seconds = msToSeconds(3000001);
    // 3000001 is below 2^24, so a float holds it exactly and only the division rounds.
    EXPECT_EQ(seconds, static_cast<double>(3000001.0f / 1000.0f));
    EXPECT_NE(seconds, 3000.001);
}

TEST(PlaybackMath, percentToFactor)
{
    // These three factors are exact in binary, so exact comparison works.
    EXPECT_EQ(percentToFactor(75), static_cast<double>(0.75f));
    EXPECT_EQ(percentToFactor(100), 1.0);
    EXPECT_EQ(percentToFactor(25), 0.25);
}

TEST(PlaybackMath, formatLoopTime)
{
    // 5025678 is 1 × 3600000 + 23 × 60000 + 45 × 1000 + 678.
    const struct {
        int32_t ms;
        const char *text;
    } cases[] = {
        {0, "00:00:00.000"},
        {5025678, "01:23:45.678"},
        {61000, "00:01:01.000"},
        {125500, "00:02:05.500"},
        {359999999, "99:59:59.999"},
        {360000000, "100:00:00.000"}, // hours are not cut to two digits
    };
    for (const auto &item : cases) {
        EXPECT_EQ(formatLoopTime(item.ms), QLatin1String(item.text)) << item.ms;
    }
}
