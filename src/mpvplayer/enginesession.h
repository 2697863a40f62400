#pragma once

#include "threadevent.h"

#include <functional>
#include <memory>
#include <mpv/client.h>

// The running engine as the player holds it: its handle, and the thread that
// turns its wake-ups into event runs on the main thread. Both are empty while
// the engine does not run.
struct EngineSession {
    mpv_handle *handle = nullptr;
    std::unique_ptr<EngineEventThread> eventThread;
    // Tests only: sees each event just before the player handles it, on the
    // main thread, so that a test can act at the moment a report arrives.
    std::function<void(const mpv_event &event)> beforeEvent;
};
