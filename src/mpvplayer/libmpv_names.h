#pragma once

// The one place that knows how the engine library is called on each platform.
// Windows ships the engine under the product's own name; elsewhere the
// distribution's libmpv is used as installed.

namespace mpvplayer {

#ifdef Q_OS_WIN
inline constexpr const char *DefaultLibMPVFileName = "QuorvinPlayer.dll";
#else
inline constexpr const char *DefaultLibMPVFileName = "libmpv.so.2";
#endif

// SDL2, which draws the picture of the SDL render mode, is loaded the same way.
#ifdef Q_OS_WIN
inline constexpr const char *DefaultSDL2FileName = "SDL2.dll";
#else
inline constexpr const char *DefaultSDL2FileName = "libSDL2-2.0.so.0";
#endif

// Names another engine library file (a custom build) in place of the default.
inline constexpr const char *LibMPVEnvironmentVariable = "QUORVIN_LIBMPV";

} // namespace mpvplayer
