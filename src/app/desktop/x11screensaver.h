#pragma once

#include <optional>

// The X server's own screen saver, on the connection the application's X11
// platform runs on.
namespace x11screensaver {

// Tells the server that the user is active now, as an input event would
// (the core ForceScreenSaver request, mode Reset), which restarts its saver
// and power-saving timers. Answers the saver's timeout in ms (0 when it is
// off), or nothing when the program does not run on an X server.
std::optional<int> reset();

} // namespace x11screensaver
