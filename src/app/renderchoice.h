#pragma once

#include <QString>
#include <mpvplayer/displayopengl.h>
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

class VideoOutputMemory;

// The kind's name as config.ini keeps it: "software", "hardware", or empty.
QString openGlKindName(OpenGlKind kind);

// The engine's own outputs for embedding, in the order the engine tries
// them. The one that served on the last run on the same kind of OpenGL goes
// first; else the X11 output on a software OpenGL, where the GPU output would
// only be tried and refused, and the GPU output everywhere else. The other
// output follows in case the first one cannot start.
QStringList chooseVideoOutputs(OpenGlKind kind, const VideoOutputMemory &memory);

// Gives the player chooseVideoOutputs' list, and keeps in `memory` each
// output the engine then draws with. Both must outlive the player's engine.
void followVideoOutputs(MpvPlayer &player, VideoOutputMemory &memory, OpenGlKind kind);
