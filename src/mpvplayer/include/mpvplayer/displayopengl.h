#pragma once

// What kind of OpenGL the display gives this program, as far as can be told
// without drawing.
enum class OpenGlKind { Unknown, Software, Hardware };

// Looks at the X server the application is connected to, in one round trip
// and without loading any OpenGL library: Mesa draws on the graphics card
// only through the server's DRI3 or DRI2 extension, and NVIDIA's own driver
// announces NV-GLX. Without any of them, on a display reached over the
// network, or with LIBGL_ALWAYS_SOFTWARE set, the OpenGL is a software one.
// Unknown without an X11 connection (Wayland, Windows). Main thread, after
// the application object exists.
OpenGlKind probeDisplayOpenGl();
