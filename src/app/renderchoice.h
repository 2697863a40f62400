#pragma once

#include <QString>
#include <mpvplayer/mpvplayer.h>
#include <optional>

// True for the GUI platform names of Wayland (QGuiApplication::platformName()).
bool isWayland(const QString &platformName);

// The player's video output for a run of the program. `option` is the value
// of the command line's renderer option ("embed", "opengl" or "sdl", any
// case), empty when it was not given; `platformName` is the GUI platform's
// name (QGuiApplication::platformName()).
//
// Without the option the engine draws into the panel's own window wherever
// the platform has foreign windows to embed; Wayland has none, so there the
// OpenGL renderer draws. A given option is obeyed where the platform allows
// it; under Wayland neither embedding nor SDL can draw into the program's
// window (SDL's own Wayland connection crashes inside SDL_Init beside Qt's),
// and OpenGL draws instead. An unknown value answers nothing, for the caller
// to report.
std::optional<RenderMode> chooseRenderMode(const QString &platformName, const QString &option);

// Why chooseRenderMode did not give the output the option named, for the
// user; empty when it did.
QString refusedRenderer(const QString &platformName, const QString &option);

class MpvPlayer;
class VideoOutputMemory;

// What kind of OpenGL the display gives this program, as far as can be told
// without drawing.
enum class OpenGlKind { Unknown, Software, Hardware };

// The kind's name as config.ini keeps it: "software", "hardware", or empty.
QString openGlKindName(OpenGlKind kind);

// Looks at the X server the application is connected to, in one round trip
// and without loading any OpenGL library: Mesa draws on the graphics card
// only through the server's DRI3 or DRI2 extension, and NVIDIA's own driver
// announces NV-GLX. Without any of them, on a display reached over the
// network, or with LIBGL_ALWAYS_SOFTWARE set, the OpenGL is a software one.
// Unknown without an X11 connection (Wayland, Windows). Main thread, after
// the application object exists.
OpenGlKind probeOpenGl();

// The engine's own outputs for embedding, in the order the engine tries
// them. The one that served on the last run on the same kind of OpenGL goes
// first; else the X11 output on a software OpenGL, where the GPU output would
// only be tried and refused, and the GPU output everywhere else. The other
// output follows in case the first one cannot start.
QStringList chooseVideoOutputs(OpenGlKind kind, const VideoOutputMemory &memory);

// Gives the player chooseVideoOutputs' list, and keeps in `memory` each
// output the engine then draws with. Both must outlive the player's engine.
void followVideoOutputs(MpvPlayer &player, VideoOutputMemory &memory, OpenGlKind kind);
