#pragma once

#include <QRect>
#include <QSize>

// Window bounds as config.ini holds them (left, top and the client size), fitted
// to the usable area of a screen: at least the minimum size, at most that
// area, and wholly inside it. What a moved monitor, an edited file or an old
// fault left there must not open the window off the screen, larger than it,
// or larger than the window system can make a window.
QRect fitWindowBounds(int left, int top, int width, int height, QSize minimum, QRect available);
