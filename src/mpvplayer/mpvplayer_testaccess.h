#pragma once

#include "enginesession.h"

#include <mpvplayer/mpvplayer.h>

// What tests reach behind the player's public face: the engine's handle, the
// event thread, and a look at each engine event before the player handles it.
// Only tests include this header; the program's target does not get the
// library's private folder.
struct MpvPlayerTestAccess {
    // The engine's handle; null while the engine does not run.
    static mpv_handle *handle(const MpvPlayer &player) { return player.m_engine->handle; }
    // The thread that delivers the engine's events; null while it does not run.
    static EngineEventThread *eventThread(const MpvPlayer &player)
    {
        return player.m_engine->eventThread.get();
    }
    // Calls hook with each engine event just before the player acts on it
    // (a reported value is taken in first, so the player's getters already
    // answer it; the event's memory is the engine's, valid during the call);
    // an empty hook stops that. Main thread.
    static void setEventHook(MpvPlayer &player, std::function<void(const mpv_event &)> hook)
    {
        player.m_engine->beforeEvent = std::move(hook);
    }
};
