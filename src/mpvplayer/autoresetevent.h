#pragma once

#include <atomic>

// An event that wakes one waiter and resets itself as the wait returns. Set may
// be called from any number of threads at once; setting an event that is
// already set does nothing. Waiting sleeps in the kernel (no polling).
class AutoResetEvent {
public:
    void set()
    {
        if (m_state.exchange(1, std::memory_order_release) == 0) {
            m_state.notify_one();
        }
    }

    void wait()
    {
        while (m_state.exchange(0, std::memory_order_acquire) == 0) {
            m_state.wait(0, std::memory_order_acquire);
        }
    }

private:
    std::atomic<int> m_state{0};
};
