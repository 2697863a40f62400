#pragma once

#include "qtprint.h"

#include <QString>
#include <QStringList>

namespace testmedia {

// Makes (once, then reuses) a media file in the build tree from ffmpeg's lavfi
// sources. `name` is the file name, `ffmpegArgs` everything ffmpeg needs
// between its global flags and the output file. Fails the calling test when
// ffmpeg cannot make it.
QString clip(const QString &name, const QStringList &ffmpegArgs);

// A small test-pattern video with a sine tone: 320x240, 25 fps, `seconds` long.
QString videoWithAudio(int seconds = 10);

// One colour all over (for instance "red" or "0x00FF00"), 320x240, 10 s.
QString solidColour(const QString &colour);

// Blue, with a red box 80x120 whose top-left corner is at (40, 60): a
// picture that a mirror or a zoom visibly changes. 320x240, 10 s.
QString redBoxOnBlue();

// A SubRip file of one cue showing `text` for the first 10 s.
QString subtitleFile(const QString &text);

// Audio alone: a sine tone, `seconds` long.
QString audioOnly(int seconds = 3);

// Six channels of sine tone lasting 0.1 ms (a handful of samples): the
// shortest audio a file can hold, with more channels than stereo.
QString multichannelBlip();

// One video, two audio and one subtitle track, in that order.
QString fourTracks();

// One video, two audio and three subtitle tracks, in that order. Audio 1 is
// titled "Stereo mix", audio 2 has only the language "fra". Subtitle 1 is
// titled "English" (language "eng"), subtitle 2 has only the language "deu"
// and is the file's default, subtitle 3 has neither title nor language.
QString sixTracks();

// H.264, 1920x1080 at 24000/1001 fps, one hour, two minutes and 3.5 seconds,
// no audio: a ten-second clip repeated by stream copy.
QString longFullHd();

// Red, green ("lime"), blue, four seconds each, 320x240 at 25 fps, H.264
// with a single keyframe at the start: only decoding on from 0 s reaches the
// green and the blue.
QString colourThirds();

} // namespace testmedia
