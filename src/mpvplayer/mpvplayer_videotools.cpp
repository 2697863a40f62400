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
    if (!m_initialized) {
        // Kept for the next start, so that presets chosen before the first
        // file take effect with it.
        m_filterMask = mask;
        return mpvcode::Success;
    }
    // Rebuilding the chain waits for the filters to start; the engine's
    // answer comes as filtersApplied. A refused chain leaves the engine's
    // chain as it was; so does the mask, lest the next start apply what the
    // engine just refused.
    m_lastError =
        requestOption(QString::fromLatin1(mpvprop::VideoFilters) + u'=' + videofilters::chain(mask),
                      [this, mask](int32_t error, const void *) {
                          if (error >= 0) {
                              m_filterMask = mask;
                          }
                          emit filtersApplied(FilterPresets::fromInt(mask), error);
                      });
    return m_lastError;
}

int32_t MpvPlayer::takeScreenshot(const QString &file, ScreenshotMode mode)
{
    // Encoding and writing the picture takes the engine's core a while; its
    // answer comes as screenshotTaken.
    m_lastError = requestCommand({QString::fromLatin1(mpvcmd::ScreenshotToFile), file,
                                  QString(videofilters::screenshotModeText(mode))},
                                 [this, file](int32_t error, const void *) {
                                     if (error < 0) {
                                         m_lastError = error;
                                     }
                                     emit screenshotTaken(file, error);
                                 });
    return m_lastError;
}

void MpvPlayer::setZoom(ZoomPreset zoom)
{
    requestOption(QString::fromLatin1(mpvprop::VideoZoom) + u'=' + videofilters::zoomText(zoom));
}

void MpvPlayer::setSubtitleStyle(const QString &fontFamily, int sizePoints, const QColor &color)
{
    for (const QString &option : subtitlestyle::options(fontFamily, sizePoints, color)) {
        requestOption(option);
    }
}

int32_t MpvPlayer::showText(const QString &text, int32_t durationMs)
{
    return requestCommand({QString::fromLatin1(mpvcmd::ShowText), text, durationMs});
}

int32_t MpvPlayer::stepFrame(bool forward)
{
    return requestCommand(
        {QString::fromLatin1(forward ? mpvcmd::FrameStep : mpvcmd::FrameBackStep)});
}

MediaDetails MpvPlayer::mediaDetails()
{
    if (!m_initialized) {
        return MediaDetails();
    }
    return {videoWidth(), videoHeight(), fps(), frameCount(), m_engine->reported.fileFormat,
            m_trackList};
}

QString MpvPlayer::engineVersion()
{
    return m_initialized ? m_engine->reported.engineVersion : QString();
}
