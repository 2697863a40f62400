#pragma once

#include <QString>
#include <cstdint>

// What the program needs of the run-time engine binding before and beside its
// player: where the library is, whether it can be used, and an early start of
// its mapping. The binding itself stays inside the player library.

// Answers whether the engine can be used: 0, or -20 (library missing or
// incomplete), -18 (no engine handle) or -3 (the handle does not initialise).
// On an already loaded binding it answers 0 at once; otherwise it loads the
// library, tries one engine instance and leaves the binding unloaded again.
int32_t checkLibMpv(const QString &path);

// The engine library this process uses: the file named by the environment
// variable QUORVIN_LIBMPV, or the default.
QString configuredLibMpvPath();

// Starts mapping the engine library on a worker thread and returns at once, so
// that the program's own start-up runs while the loader works through the
// engine's many dependencies. The next loadLibMpv waits for it and finds the
// library mapped; nothing else changes. Safe to call before the application
// object exists: the worker makes no Qt object and never asks Qt which thread
// it is on, so the calling thread stays Qt's main thread. The mapping holds
// the dynamic loader's locks while it runs: what the caller loads meanwhile
// (Qt's plugins), and even its first painting, waits for the whole of it.
void preloadLibMpv(const QString &path);
