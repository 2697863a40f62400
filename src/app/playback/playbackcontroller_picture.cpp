// The video filter presets and the zoom.
#include "playback/playbackcontroller.h"

#include <mpvplayer/mpvplayer.h>

int32_t PlaybackController::toggleFilter(FilterPreset preset)
{
    // Before the first file the player keeps the mask for the engine's start.
    const int32_t code = m_player->setFilters(m_filters ^ preset);
    if (code == 0) {
        if (m_player->isInitialized()) {
            m_filterToggles.push_back(preset);
        }
        m_filters ^= preset;
        emit filtersChanged(m_filters);
    }
    return code;
}

void PlaybackController::noteFiltersApplied(int errorCode)
{
    // The engine answers the chains in the order they were asked for.
    if (m_filterToggles.empty()) {
        return;
    }
    const FilterPreset preset = m_filterToggles.front();
    m_filterToggles.pop_front();
    if (errorCode != 0) {
        m_filters ^= preset;
        emit filtersChanged(m_filters);
        emit filterRefused(preset, errorCode);
    }
}

void PlaybackController::setZoom(int percent)
{
    m_player->setZoom(percent >= 200   ? ZoomPreset::Percent200
                      : percent >= 150 ? ZoomPreset::Percent150
                      : percent >= 125 ? ZoomPreset::Percent125
                                       : ZoomPreset::Percent100);
    if (percent != m_zoom) {
        m_zoom = percent;
        emit zoomChanged(percent);
    }
}
