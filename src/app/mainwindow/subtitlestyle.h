#pragma once

#include <QStringList>
#include <cstdint>

// The engine option texts that give subtitles the chosen font, colour and
// size. bgr is the colour value with red in the low byte.
QStringList subtitleStyleOptions(const QString &fontName, int sizePoints, uint32_t bgr);
