// The video filter presets and the zoom.
#include "playback/playbackcontroller.h"

#include <mpvplayer/mpvplayer.h>

int32_t PlaybackController::toggleFilter(uint32_t preset)
{
    // Before the first file the player keeps the mask for the engine's start.
    const int32_t code = m_player->setFilters(m_filters ^ preset);
    if (code == 0) {
        m_filters ^= preset;
        emit filtersChanged(m_filters);
    }
    return code;
}

void PlaybackController::setZoom(int percent)
{
    // The engine reads "video-zoom" as a power of two: these are the texts the
    // menu has always applied, not the logarithms of 1.25 and 1.5.
    const char *option = percent >= 200   ? "video-zoom=1"
                         : percent >= 150 ? "video-zoom=0.5"
                         : percent >= 125 ? "video-zoom=0.25"
                                          : "video-zoom=0";
    m_player->applyOption(QLatin1String(option));
    if (percent != m_zoom) {
        m_zoom = percent;
        emit zoomChanged(percent);
    }
}
