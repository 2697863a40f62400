#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <mpvplayer/tracklist.h>

// What the file-details dialog is filled from, read from the player at the
// moment the user asks.
struct DetailsValues {
    int64_t width = 0;
    int64_t height = 0;
    int64_t durationMs = 0;
    double fps = 0.0;
    int64_t frameCount = 0;
    TrackList tracks;
    QString fileFormat;
};

// The seven boxes of the file-details dialog, top to bottom.
struct DetailsTexts {
    QString resolution;
    QString duration;
    QString fps;
    QString frames;
    QString videoCodec;
    QString audioCodec;
    QString container;

    bool operator==(const DetailsTexts &) const = default;
};

// "WxH"; the duration as the time of day "hh:nn:ss" (hours wrap at 24); the
// frame rate with three decimals in the user's number format; the frame count;
// the codec of the first video and of the first audio track (empty when the
// file has none, so a box never keeps an earlier file's codec); the container.
DetailsTexts detailsTexts(const DetailsValues &values, const QLocale &locale = QLocale());
