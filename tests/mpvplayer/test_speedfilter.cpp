// Which engines keep the pitch through the older speed filter, and the audio
// filter chain that does it. The versions are the engine's published client
// API numbers: 1.109 and 2.0 (0.34, 0.35, Debian 12), 2.1 (0.36), 2.2 (0.37,
// the first with the scaletempo2 fix), later ones.
#include "speedfilter.h"

#include <gtest/gtest.h>

namespace {

TEST(SpeedFilter, EnginesBeforeTheFixGetTheOlderFilter)
{
    const struct {
        unsigned long major, minor;
        bool older;
    } cases[] = {{1, 109, true}, {2, 0, true},  {2, 1, true},
                 {2, 2, false},  {2, 5, false}, {3, 0, false}};
    for (const auto &c : cases) {
        EXPECT_EQ(speedfilter::needsOlderFilter((c.major << 16) | c.minor), c.older)
            << c.major << '.' << c.minor;
    }
}

TEST(SpeedFilter, TheOlderFilterOnlyAwayFromNormalSpeed)
{
    EXPECT_EQ(speedfilter::chain(1.0), QString());
    for (const double factor : {0.25, 0.5, 0.75, 1.25, 1.5, 2.0, 3.0, 4.0}) {
        EXPECT_EQ(speedfilter::chain(factor), QStringLiteral("scaletempo")) << factor;
    }
}

} // namespace
