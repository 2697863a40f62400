#pragma once

#include <QLatin1StringView>
#include <QString>
#include <array>
#include <cstdint>
#include <mpvplayer/playertypes.h>

// The player's video filter presets and the texts it hands the engine for
// filters, zoom and screenshots. Kept apart from the player so that the chain can be
// checked without an engine.
namespace videofilters {

// One preset: an engine video filter and its parameter text (empty when the
// filter takes none).
struct VideoFilterPreset {
    QLatin1StringView name;
    QLatin1StringView params;
};

inline constexpr int PresetCount = 16;
// The bits that select a preset.
inline constexpr uint32_t AllPresets = 0xFFFF;

// Bit i of a filter mask selects row i.
extern const std::array<VideoFilterPreset, PresetCount> presets;

// The engine's "vf" value for a mask: one filter per set bit 0 to 15, in
// ascending bit order, joined by ","; "=" and the parameters follow a filter
// only when it has parameters. Bits 16 to 31 are ignored; no bit gives "".
QString chain(uint32_t mask);

// The engine's screenshot flag for a mode: "subtitles", "video" or "window";
// "video" for any value the enum does not name.
QLatin1StringView screenshotModeText(ScreenshotMode mode);

// The engine's "video-zoom" value for a preset (a power of two); "0" for any
// value the enum does not name.
QLatin1StringView zoomText(ZoomPreset zoom);

} // namespace videofilters
