/*
 * Holds the engine's names as compile-time C strings, with properties and options in one namespace
 * and commands in another. They go to libmpv as they stand or, for options, joined to a value with
 * '='. The compiler cannot check the spelling: a mistyped name still builds and fails only when
 * the engine is asked for it.
 */
#pragma once

// Every engine property, option and command name the player uses, written once.
namespace mpvprop {
inline constexpr const char *Pause = "pause";
inline constexpr const char *TimePos = "time-pos";
inline constexpr const char *Duration = "duration";
inline constexpr const char *Speed = "speed";
inline constexpr const char *Volume = "volume";
// The preview engine reads this as an integer; a failed read or a value of 0 or less means no
// video track.
inline constexpr const char *VideoId = "vid";
inline constexpr const char *AudioId = "aid";
inline constexpr const char *SubtitleId = "sid";
inline constexpr const char *Width = "width";
inline constexpr const char *Height = "height";
inline constexpr const char *EstimatedFrameCount = "estimated-frame-count";
// The preview engine takes a frame's duration from this: 25 gives 0.04 seconds, which is also its
// fallback when no rate is known.
inline constexpr const char *ContainerFps = "container-fps";
inline constexpr const char *TrackList = "track-list";
inline constexpr const char *EofReached = "eof-reached";
inline constexpr const char *CacheBufferingState = "cache-buffering-state";
inline constexpr const char *Wid = "wid";
// The name must stay free of '=': requestOption splits at the first one, and the rest, further '='
// signs included, is the filter chain.
inline constexpr const char *VideoFilters = "vf";
inline constexpr const char *AudioFilters = "af";
inline constexpr const char *FirstPlaylistEntryId = "playlist/0/id";
inline constexpr const char *IdleActive = "idle-active";
inline constexpr const char *VideoParams = "video-params";
inline constexpr const char *AudioParams = "audio-params";
inline constexpr const char *VideoOutputConfigured = "vo-configured";
inline constexpr const char *VideoOutputs = "vo";
inline constexpr const char *CurrentVideoOutput = "current-vo";
// The engine's scale is logarithmic to base 2: 0 leaves the size alone, 1 doubles it.
inline constexpr const char *VideoZoom = "video-zoom";
inline constexpr const char *FileFormat = "file-format";
inline constexpr const char *EngineVersion = "mpv-version";
inline constexpr const char *SubtitleAssOverride = "sub-ass-override";
inline constexpr const char *SubtitleColor = "sub-color";
inline constexpr const char *SubtitleShadowColor = "sub-shadow-color";
inline constexpr const char *SubtitleFont = "sub-font";
inline constexpr const char *SubtitleBold = "sub-bold";
inline constexpr const char *SubtitleFontSize = "sub-font-size";
inline constexpr const char *SubtitlePosition = "sub-pos";
} // namespace mpvprop

namespace mpvcmd {
inline constexpr const char *LoadFile = "loadfile";
inline constexpr const char *Stop = "stop";
inline constexpr const char *VideoAdd = "video-add";
inline constexpr const char *AudioAdd = "audio-add";
inline constexpr const char *SubAdd = "sub-add";
inline constexpr const char *ScreenshotToFile = "screenshot-to-file";
inline constexpr const char *ShowText = "show-text";
inline constexpr const char *FrameStep = "frame-step";
inline constexpr const char *FrameBackStep = "frame-back-step";
} // namespace mpvcmd
