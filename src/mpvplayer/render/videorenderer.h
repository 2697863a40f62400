#pragma once

#include <QObject>

namespace mpvplayer {

// What the player asks of the renderer that draws in its panel, whichever way
// it draws.
class VideoRenderer : public QObject {
public:
    // Asks for a frame: force draws the current picture again without waiting
    // for the engine, which also clears the area once the engine has no
    // picture left. Callable from any thread; does nothing before the render
    // context exists and once the renderer is going away.
    virtual void update(bool force) = 0;
};

} // namespace mpvplayer
