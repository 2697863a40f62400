#pragma once

#include <QFlags>
#include <QString>
#include <cstdint>
#include <mpvplayer/tracklist.h>

// The words the player's operations and signals speak, in the program's own
// terms rather than the engine's.

// How the video reaches the screen: the engine's own window embedded in the
// panel, or frames drawn by the player through OpenGL or SDL.
enum class RenderMode : int32_t { Embedding = 0, OpenGL = 1, SDL = 2 };

// How much of its log the engine hands over, least first.
enum class LogLevel : int32_t { No = 0, Fatal, Error, Warn, Info, Status, Verbose, Debug, Trace };

// Why a file stopped playing.
enum class EndReason : int32_t {
    EndOfFile, // it played to its end
    Stopped,   // it was replaced or given up, or the engine gave no reason it names
    Quit,      // the engine shut down
    Error,     // the engine could not open or read on (playbackFailed has said why)
    Redirect,  // a playlist or folder handed its entries on
};

// What a screenshot holds.
enum class ScreenshotMode : int32_t {
    WithSubtitles = 0, // the video frame with its subtitles
    VideoOnly = 1,     // the video frame alone
    Window = 2,        // the picture as the panel shows it, scaled
};

// The video filter presets, one bit each; any set of them can be on at once.
enum class FilterPreset : uint32_t {
    HorizontalFlip = 1u << 0,
    VerticalFlip = 1u << 1,
    Sharpen = 1u << 2,
    Blur = 1u << 3,
    EdgeDetect = 1u << 4,
    Emboss = 1u << 5,
    ColorNegative = 1u << 6,
    Vintage = 1u << 7,
    Histogram = 1u << 8,
    Oscilloscope = 1u << 9,
    WaveletDenoise = 1u << 10,
    Pixelize = 1u << 11,
    SmartBlur = 1u << 12,
    Vibrance = 1u << 13,
    DctDenoise = 1u << 14,
    TemporalDenoise = 1u << 15,
};
Q_DECLARE_FLAGS(FilterPresets, FilterPreset)
Q_DECLARE_OPERATORS_FOR_FLAGS(FilterPresets)

// The zoom steps of the video, named as the Zoom menu shows them. The engine
// gets what that menu has always applied: its zoom is a power of two, and the
// steps are 2^0, 2^0.25, 2^0.5 and 2^1, not the logarithms of 1.25 and 1.5.
enum class ZoomPreset : int32_t { Percent100, Percent125, Percent150, Percent200 };

// What the engine says of the loaded file, as the details dialog shows it.
// Every number is 0 and every text empty while nothing is loaded.
struct MediaDetails {
    int64_t width = 0;  // of the video, in pixels
    int64_t height = 0; // of the video, in pixels
    double fps = 0.0;   // the container's frame rate
    int64_t frameCount = 0;
    QString fileFormat; // the container, in the engine's words ("matroska,webm")
    TrackList tracks;   // as last read (see MpvPlayer::updateTrackList)
};
