// The player's image operations: the video filter chain and screenshots.
#include "libmpv_binding.h"
#include "mpvproperties.h"
#include "videofilters.h"

#include <mpvplayer/mpvplayer.h>

int32_t MpvPlayer::setFilters(uint32_t mask)
{
    mask &= videofilters::AllPresets;
    if (!m_handle) {
        // Kept for the next start, so that presets chosen before the first
        // file take effect with it.
        m_filterMask = mask;
        return mpvcode::Success;
    }
    applyOption(QString::fromLatin1(mpvprop::VideoFilters) + u'=' + videofilters::chain(mask));
    // A refused chain leaves the engine's chain as it was; so does the mask,
    // lest the next start apply what the engine just refused.
    if (m_lastError == mpvcode::Success) {
        m_filterMask = mask;
    }
    return m_lastError;
}

int32_t MpvPlayer::takeScreenshot(const QString &file, int32_t mode)
{
    return sendCommand({QString::fromLatin1(mpvcmd::ScreenshotToFile), file,
                        QString(videofilters::screenshotModeText(mode))});
}
