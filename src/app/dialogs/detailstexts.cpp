#include "detailstexts.h"

#include "mainwindow/displaytext.h"

namespace {

QString firstCodec(const TrackList &tracks, TrackKind kind)
{
    for (const TrackInfo &track : tracks) {
        if (track.kind == kind) {
            return track.codec;
        }
    }
    return QString();
}

} // namespace

DetailsTexts detailsTexts(const DetailsValues &values, const QLocale &locale)
{
    DetailsTexts texts;
    texts.resolution = QStringLiteral("%1x%2").arg(values.width).arg(values.height);
    texts.duration = displaytext::formatTime(values.durationMs);
    // The engine forces the C library's numbers to "C", so printf-style
    // formatting would always give a point: the user's format comes from Qt.
    texts.fps = locale.toString(values.fps, 'f', 3);
    texts.frames = QString::number(values.frameCount);
    texts.videoCodec = firstCodec(values.tracks, TrackKind::Video);
    texts.audioCodec = firstCodec(values.tracks, TrackKind::Audio);
    texts.container = values.fileFormat;
    return texts;
}
