// Stored window bounds fitted to a screen's usable area, without a display.
#include "settings/windowbounds.h"

#include <climits>
#include <gtest/gtest.h>

// Size is settled before position: it is cut to the usable area, then raised to the minimum. The
// rectangle is then moved until it fits, so a 500x400 window far off to the bottom right lands at
// 1280 - 500 = 780, 1024 - 400 = 624. On the tiny screen the minimum wins: 320x240 at 0,0,
// overhanging the 300x200 area.
TEST(WindowBounds, FittedToTheUsableArea)
{
    const QSize minimum(320, 240);
    const QRect screen(0, 0, 1280, 1024);
    const QRect rightScreen(1280, 0, 1920, 1050); // beside it, with a panel at the bottom
    const QRect tinyScreen(0, 0, 300, 200);
    const struct {
        const char *what;
        // Plain numbers rather than a QRect, which stores its right and bottom edges: INT_MAX plus
        // INT_MAX would overflow before the function was even called.
        int left, top, width, height;
        QRect available;
        QRect expected;
    } cases[] = {
        {"inside: unchanged", 100, 100, 500, 400, screen, {100, 100, 500, 400}},
        {"off to the top left", -10000, -10000, 500, 400, screen, {0, 0, 500, 400}},
        {"off to the bottom right", 100000, 100000, 500, 400, screen, {780, 624, 500, 400}},
        {"partly off", 1200, 1000, 500, 400, screen, {780, 624, 500, 400}},
        {"larger than the screen", 0, 0, 3840, 2160, screen, {0, 0, 1280, 1024}},
        {"beyond the window system", 100, 100, 99999, 99999, screen, {0, 0, 1280, 1024}},
        {"below the minimum", 100, 100, 100, 50, screen, {100, 100, 320, 240}},
        {"negative size", 100, 100, -5, -5, screen, {100, 100, 320, 240}},
        {"extreme numbers", INT_MAX, INT_MIN, INT_MAX, INT_MIN, screen, {0, 0, 1280, 240}},
        {"second screen", 1000, -50, 800, 600, rightScreen, {1280, 0, 800, 600}},
        {"exactly the screen", 1280, 0, 1920, 1050, rightScreen, {1280, 0, 1920, 1050}},
        {"screen below the minimum", 50, 50, 400, 300, tinyScreen, {0, 0, 320, 240}},
    };
    for (const auto &item : cases) {
        const QRect fitted =
            fitWindowBounds(item.left, item.top, item.width, item.height, minimum, item.available);
        // EXPECT lets the remaining rows run after a mismatch.
        EXPECT_EQ(fitted, item.expected) << item.what << ": " << fitted.x() << "," << fitted.y()
                                         << " " << fitted.width() << "x" << fitted.height();
    }
}
