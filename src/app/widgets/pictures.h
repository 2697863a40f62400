#pragma once

#include <QPixmap>

// Every picture the program shows is drawn here rather than loaded from files,
// so it stays sharp on high-density screens and the program ships no assets.
namespace pictures {

enum class Button {
    Pause,
    Play,
    Stop,
    Back10,
    Forward10,
    Playlist,
    Speaker,
    SpeakerMuted,
    Speedometer,
    Fullscreen
};

// 24x24 logical pixels, dark grey on transparent.
QPixmap buttonPicture(Button which, qreal dpr = 1.0);
// 80x26 logical pixels: the volume slider is the fill clipped to the volume's
// share of the width, laid over the outline.
QPixmap volumeBackdrop(qreal dpr = 1.0);
QPixmap volumeFill(qreal dpr = 1.0);
// size x size logical pixels.
QPixmap appIcon(int size, qreal dpr = 1.0);

} // namespace pictures
