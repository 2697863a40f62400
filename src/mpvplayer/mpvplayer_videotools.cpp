// The player's image operations and what it says of the picture: the video
// filter chain, zoom, subtitle style, text over the video, screenshots, the
// file's details.
#include "enginesession.h"
#include "libmpv_binding.h"
#include "mpvproperties.h"
#include "subtitlestyle.h"
#include "videofilters.h"

#include <mpvplayer/mpvplayer.h>

int32_t MpvPlayer::setFilters(FilterPresets presets)
{
    const uint32_t mask = presets.toInt() & videofilters::AllPresets;
    if (!m_engine->handle) {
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

int32_t MpvPlayer::takeScreenshot(const QString &file, ScreenshotMode mode)
{
    return sendCommand({QString::fromLatin1(mpvcmd::ScreenshotToFile), file,
                        QString(videofilters::screenshotModeText(mode))});
}

void MpvPlayer::setZoom(ZoomPreset zoom)
{
    applyOption(QString::fromLatin1(mpvprop::VideoZoom) + u'=' + videofilters::zoomText(zoom));
}

void MpvPlayer::setSubtitleStyle(const QString &fontFamily, int sizePoints, const QColor &color)
{
    for (const QString &option : subtitlestyle::options(fontFamily, sizePoints, color)) {
        applyOption(option);
    }
}

int32_t MpvPlayer::showText(const QString &text, int32_t durationMs)
{
    return sendCommand({QString::fromLatin1(mpvcmd::ShowText), text, durationMs});
}

int32_t MpvPlayer::stepFrame(bool forward)
{
    return sendCommand({QString::fromLatin1(forward ? mpvcmd::FrameStep : mpvcmd::FrameBackStep)});
}

MediaDetails MpvPlayer::mediaDetails()
{
    if (!m_initialized) {
        return MediaDetails();
    }
    return {videoWidth(), videoHeight(), fps(), frameCount(), propertyString(mpvprop::FileFormat),
            m_trackList};
}

QString MpvPlayer::engineVersion()
{
    return propertyString(mpvprop::EngineVersion);
}
