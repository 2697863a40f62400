/*
 * Translates the player's choices into the strings the engine expects: a table of filter presets,
 * a function that joins those picked by a bit mask, and lookups for screenshot mode and zoom. A
 * row's index is its bit number in the mask, so moving a row changes what existing masks select
 * and the order of the joined filters.
 */
#include "videofilters.h"

namespace videofilters {

using namespace Qt::StringLiterals;

// The convolution rows give one 3x3 kernel per plane (four planes), then
// optional divisors and biases: sharpen, box blur, edge detection, emboss.
const std::array<VideoFilterPreset, PresetCount> presets = {{
    {"hflip"_L1, {}},
    {"vflip"_L1, {}},
    {"convolution"_L1, "0 -1 0 -1 5 -1 0 -1 0:0 -1 0 -1 5 -1 0 -1 0:0 -1 0 -1 5 -1 0 -1 0:"
                       "0 -1 0 -1 5 -1 0 -1 0"_L1},
    {"convolution"_L1, "1 1 1 1 1 1 1 1 1:1 1 1 1 1 1 1 1 1:1 1 1 1 1 1 1 1 1:"
                       "1 1 1 1 1 1 1 1 1:1/9:1/9:1/9:1/9"_L1},
    {"convolution"_L1, "1 1 1 1 -8 1 1 1 1:1 1 1 1 -8 1 1 1 1:1 1 1 1 -8 1 1 1 1:"
                       "1 1 1 1 -8 1 1 1 1:5:5:5:1:0:128:128:0"_L1},
    {"convolution"_L1, "-2 -1 0 -1 1 1 0 1 2:-2 -1 0 -1 1 1 0 1 2:-2 -1 0 -1 1 1 0 1 2:"
                       "-2 -1 0 -1 1 1 0 1 2"_L1},
    {"curves"_L1, "preset=color_negative"_L1},
    {"curves"_L1, "preset=vintage"_L1},
    {"histogram"_L1, {}},
    {"oscilloscope"_L1, "x=0.5:y=0:s=1"_L1},
    {"owdenoise"_L1, {}},
    {"pixelize"_L1, {}},
    {"smartblur"_L1, {}},
    {"vibrance"_L1, "intensity=0.5"_L1},
    {"dctdnoiz"_L1, {}},
    {"atadenoise"_L1, {}},
}};

QString chain(uint32_t mask)
{
    QString text;
    // Stopping at PresetCount keeps both the shift and the table index in range, whatever the mask
    // holds.
    for (int bit = 0; bit < PresetCount; ++bit) {
        if ((mask & (uint32_t{1} << bit)) == 0) {
            continue;
        }
        const VideoFilterPreset &preset = presets[static_cast<size_t>(bit)];
        // Empty text means no filter has been added yet, so no comma leads. Mask 0x41 (bits 0 and
        // 6) gives "hflip,curves=preset=color_negative".
        if (!text.isEmpty()) {
            text += u',';
        }
        text += preset.name;
        if (!preset.params.isEmpty()) {
            text += u'=';
            text += preset.params;
        }
    }
    return text;
}

QLatin1StringView screenshotModeText(ScreenshotMode mode)
{
    switch (mode) {
    case ScreenshotMode::WithSubtitles:
        return "subtitles"_L1;
    case ScreenshotMode::Window:
        return "window"_L1;
    default:
        return "video"_L1;
    }
}

// The engine scales by two to the power of this value: "1" gives 2^1, double size, and "0" gives
// 2^0, no change.
QLatin1StringView zoomText(ZoomPreset zoom)
{
    switch (zoom) {
    case ZoomPreset::Percent125:
        return "0.25"_L1;
    case ZoomPreset::Percent150:
        return "0.5"_L1;
    case ZoomPreset::Percent200:
        return "1"_L1;
    default:
        return "0"_L1;
    }
}

} // namespace videofilters
