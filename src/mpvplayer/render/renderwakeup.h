#pragma once

#include "autoresetevent.h"

#include <atomic>

// What wakes a render thread: the engine's word that a frame may be due, and
// a redraw the window asks for (a resize or an uncovering while paused).
class RenderWakeup {
public:
    // Any thread. A redraw asked for stays asked for until the thread takes
    // it: an engine update close behind must not cancel it, for a paused
    // engine sends nothing later that would draw instead.
    void wake(bool forceRedraw)
    {
        if (forceRedraw) {
            m_forceRedraw = true;
        }
        m_event.set();
    }

    // Any thread: wakes the thread with any redraw asked for dropped, for it
    // to see that it must stop.
    void wakeToStop()
    {
        m_forceRedraw = false;
        m_event.set();
    }

    // The render thread: sleeps until woken.
    void wait() { m_event.wait(); }

    // The render thread: whether a redraw was asked for since it last took one.
    bool takeForcedRedraw() { return m_forceRedraw.exchange(false); }

private:
    AutoResetEvent m_event;
    std::atomic<bool> m_forceRedraw{false};
};
