#include "settings/windowbounds.h"

#include <algorithm>
#include <cstdint>

namespace {

// One axis: the length between the minimum and the room there is (the minimum
// winning on a screen smaller than it), then the start pulled in until the
// whole length lies in the room, or at least starts at its beginning.
void fitAxis(int64_t &start, int64_t &length, int64_t minimum, int64_t roomStart, int64_t room)
{
    length = std::clamp(length, minimum, std::max(minimum, room));
    start = std::clamp(start, roomStart, std::max(roomStart, roomStart + room - length));
}

} // namespace

QRect fitWindowBounds(int left, int top, int width, int height, QSize minimum, QRect available)
{
    // 64 bits: the stored numbers may be anything an int holds, and their sums
    // must not overflow on the way.
    int64_t x = left;
    int64_t y = top;
    int64_t w = width;
    int64_t h = height;
    fitAxis(x, w, minimum.width(), available.x(), available.width());
    fitAxis(y, h, minimum.height(), available.y(), available.height());
    return QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w),
                 static_cast<int>(h));
}
