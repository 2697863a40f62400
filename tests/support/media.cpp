/*
 * Produces the media the tests play, by running ffmpeg on synthetic sources and by writing small
 * SubRip files by hand. Everything lands in one folder under a fixed name and is reused by later
 * calls and later runs. The clip makers build an argument list and hand it to clip(), which runs
 * ffmpeg only when the named file does not exist yet. Failures are recorded as test failures and
 * give an empty path.
 */
#include "media.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace testmedia {

// The name alone decides reuse; the arguments are not compared. After changing a recipe, give the
// clip a new name or delete the old file, or the tests go on using the old one. ADD_FAILURE does
// not end the test, so callers still have to cope with the empty path.
QString clip(const QString &name, const QStringList &ffmpegArgs)
{
    const QString directory = QStringLiteral(QUORVIN_TEST_MEDIA_DIR);
    QDir().mkpath(directory);
    const QString path = directory + QLatin1Char('/') + name;
    if (QFile::exists(path)) {
        return path;
    }
    // Written beside and renamed, so a test killed half-way leaves no broken clip.
    const QString partial = QStringLiteral("%1.part%2.%3")
                                .arg(path)
                                .arg(QCoreApplication::applicationPid())
                                .arg(QFileInfo(name).suffix());
    QProcess ffmpeg;
    QStringList args{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                     QStringLiteral("error"), QStringLiteral("-y")};
    // ffmpeg picks the container from the output's extension, which is why the partial name
    // repeats the suffix: in process 4711, tone-3s.wav is first written as
    // tone-3s.wav.part4711.wav.
    args << ffmpegArgs << partial;
    ffmpeg.start(QStringLiteral("ffmpeg"), args);
    // False after two minutes, and also when ffmpeg could not be started at all, for instance
    // because it is not installed.
    const bool finished = ffmpeg.waitForFinished(120000);
    if (!finished || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        ADD_FAILURE() << "ffmpeg could not make " << name.toStdString() << ": "
                      << ffmpeg.readAllStandardError().toStdString();
        return QString();
    }
    // QFile::rename does not overwrite. If another process finished the same clip first, its file
    // stays and path is still valid.
    QFile::rename(partial, path);
    return path;
}

// The length is part of the name, so each duration gets its own file. At 25 fps, -g 25 puts
// keyframes at most one second apart.
QString videoWithAudio(int seconds)
{
    const QString duration = QString::number(seconds);
    return clip(QStringLiteral("pattern-%1s.mkv").arg(seconds),
                {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                 QStringLiteral("testsrc2=size=320x240:rate=25:duration=") + duration,
                 QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                 QStringLiteral("sine=frequency=440:duration=") + duration, QStringLiteral("-c:v"),
                 QStringLiteral("mpeg4"), QStringLiteral("-q:v"), QStringLiteral("5"),
                 QStringLiteral("-g"), QStringLiteral("25"), QStringLiteral("-c:a"),
                 QStringLiteral("mp2"), QStringLiteral("-shortest")});
}

// At the sine source's default rate of 44100 Hz, 0.0001 s comes to about four samples. The source
// is mono; -ac 6 makes the output six channels.
QString multichannelBlip()
{
    return clip(QStringLiteral("blip-6ch.flac"),
                {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                 QStringLiteral("sine=frequency=1000:duration=0.0001"), QStringLiteral("-ac"),
                 QStringLiteral("6")});
}

QString solidColour(const QString &colour)
{
    // Only the file name loses the prefix; ffmpeg still gets the colour as given. "0x00FF00" and
    // "#00FF00" both lead to solid-00FF00.mkv, which is right as they mean the same colour.
    QString safe = colour;
    safe.replace(QLatin1Char('#'), QString()).replace(QLatin1String("0x"), QString());
    return clip(QStringLiteral("solid-%1.mkv").arg(safe),
                {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                 QStringLiteral("color=c=%1:size=320x240:rate=25:duration=10").arg(colour),
                 QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"),
                 QStringLiteral("2"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")});
}

// The box covers x 40 to 119, and a left-right mirror moves it to x 200 to 279. Vertically it is
// centred, y 60 to 179 of 240, so turning the picture upside down alone does not change it.
// Without t=fill only an outline would be drawn.
QString redBoxOnBlue()
{
    return clip(QStringLiteral("red-box-on-blue.mkv"),
                {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                 QStringLiteral("color=c=blue:size=320x240:rate=25:duration=10,"
                                "drawbox=x=40:y=60:w=80:h=120:color=red:t=fill"),
                 QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"),
                 QStringLiteral("2"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")});
}

QString subtitleFile(const QString &text)
{
    const QString directory = QStringLiteral(QUORVIN_TEST_MEDIA_DIR);
    QDir().mkpath(directory);
    // Calling qHash without a seed uses 0, not the random seed of QHash, so the same text finds
    // its file again in a later run.
    const QString path =
        directory + QStringLiteral("/cue-%1.srt").arg(QString::number(qHash(text), 16));
    if (QFile::exists(path)) {
        return path;
    }
    // Written beside and renamed, as the clips are: another test program may read it meanwhile.
    QFile file(QStringLiteral("%1.part%2").arg(path).arg(QCoreApplication::applicationPid()));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write("1\n00:00:00,000 --> 00:00:10,000\n" + text.toUtf8() + "\n\n") < 0) {
        ADD_FAILURE() << "cannot write " << file.fileName().toStdString();
        return QString();
    }
    // Flushes the buffered text first, so that the final name never shows a half-written file.
    file.close();
    QFile::rename(file.fileName(), path);
    return path;
}

// No codec is named: the .wav suffix lets ffmpeg choose its default for that container.
QString audioOnly(int seconds)
{
    return clip(QStringLiteral("tone-%1s.wav").arg(seconds),
                {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                 QStringLiteral("sine=frequency=330:duration=%1").arg(seconds)});
}

QString fourTracks()
{
    // The subtitle stream comes from a tiny SubRip file written next to the clip.
    const QString directory = QStringLiteral(QUORVIN_TEST_MEDIA_DIR);
    // clip() makes this folder too, but only after the subtitle file has to be written.
    QDir().mkpath(directory);
    // Named unlike the clip, so the engine does not also load it as an external file.
    const QString srt = directory + QStringLiteral("/subtitle-source.srt");
    if (!QFile::exists(srt)) {
        QFile file(srt);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("1\n00:00:00,000 --> 00:00:04,000\nHello\n\n");
        }
    }
    // Inputs count from 0 in the order given: video, two tones, subtitles. The explicit maps fix
    // the track order and keep both tones, where ffmpeg by default would take a single audio
    // stream. In -metadata the index counts within a type, so s:a:1 is the second audio track.
    return clip(QStringLiteral("four-tracks.mkv"),
                {QStringLiteral("-f"),
                 QStringLiteral("lavfi"),
                 QStringLiteral("-i"),
                 QStringLiteral("testsrc2=size=160x120:rate=25:duration=4"),
                 QStringLiteral("-f"),
                 QStringLiteral("lavfi"),
                 QStringLiteral("-i"),
                 QStringLiteral("sine=frequency=440:duration=4"),
                 QStringLiteral("-f"),
                 QStringLiteral("lavfi"),
                 QStringLiteral("-i"),
                 QStringLiteral("sine=frequency=660:duration=4"),
                 QStringLiteral("-i"),
                 srt,
                 QStringLiteral("-map"),
                 QStringLiteral("0:v"),
                 QStringLiteral("-map"),
                 QStringLiteral("1:a"),
                 QStringLiteral("-map"),
                 QStringLiteral("2:a"),
                 QStringLiteral("-map"),
                 QStringLiteral("3:s"),
                 QStringLiteral("-c:v"),
                 QStringLiteral("mpeg4"),
                 QStringLiteral("-c:a"),
                 QStringLiteral("mp2"),
                 QStringLiteral("-c:s"),
                 QStringLiteral("srt"),
                 QStringLiteral("-metadata:s:a:1"),
                 QStringLiteral("title=Commentary"),
                 QStringLiteral("-metadata:s:s:0"),
                 QStringLiteral("language=eng")});
}

namespace {

// A SubRip file made by hand in the media folder.
QString subtitleSource(const QString &name, const QByteArray &text)
{
    const QString directory = QStringLiteral(QUORVIN_TEST_MEDIA_DIR);
    QDir().mkpath(directory);
    const QString path = directory + QLatin1Char('/') + name;
    // An existing file is kept whatever text says, so a name has to go with the same text each
    // time.
    if (!QFile::exists(path)) {
        QFile file(path + QStringLiteral(".part%1").arg(QCoreApplication::applicationPid()));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write("1\n00:00:00,000 --> 00:00:04,000\n" + text + "\n\n") < 0) {
            ADD_FAILURE() << "cannot write " << file.fileName().toStdString();
            return QString();
        }
        file.close();
        QFile::rename(file.fileName(), path);
    }
    return path;
}

} // namespace

// The order of the inputs matters, as the -map options refer to them by number: 0 is the video, 1
// and 2 the tones, 3 to 5 the subtitles.
QString sixTracks()
{
    const QStringList lavfi{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i")};
    QStringList args;
    args << lavfi << QStringLiteral("testsrc2=size=160x120:rate=25:duration=4");
    args << lavfi << QStringLiteral("sine=frequency=440:duration=4");
    args << lavfi << QStringLiteral("sine=frequency=660:duration=4");
    for (const char *name : {"one", "two", "three"}) {
        // The name doubles as the cue's text, so the picture tells which subtitle track is on:
        // source-two.srt shows "two".
        args << QStringLiteral("-i")
             << subtitleSource(QStringLiteral("source-%1.srt").arg(QLatin1String(name)), name);
    }
    args << QStringLiteral("-map") << QStringLiteral("0:v") << QStringLiteral("-map")
         << QStringLiteral("1:a") << QStringLiteral("-map") << QStringLiteral("2:a");
    for (const char *input : {"3:s", "4:s", "5:s"}) {
        args << QStringLiteral("-map") << QLatin1String(input);
    }
    args << QStringLiteral("-c:v") << QStringLiteral("mpeg4") << QStringLiteral("-c:a")
         << QStringLiteral("mp2") << QStringLiteral("-c:s") << QStringLiteral("srt");
    // Indexes count from 0 within each type, so s:s:1 is the second subtitle track. The third is
    // left without title and language on purpose of the mix: tests can meet a track that has
    // neither.
    args << QStringLiteral("-metadata:s:a:0") << QStringLiteral("title=Stereo mix")
         << QStringLiteral("-metadata:s:a:1") << QStringLiteral("language=fra")
         << QStringLiteral("-metadata:s:s:0") << QStringLiteral("title=English")
         << QStringLiteral("-metadata:s:s:0") << QStringLiteral("language=eng")
         << QStringLiteral("-metadata:s:s:1") << QStringLiteral("language=deu");
    // The engine's own choice then falls on the second subtitle, not simply the first.
    args << QStringLiteral("-disposition:s:0") << QStringLiteral("0")
         << QStringLiteral("-disposition:s:1") << QStringLiteral("default")
         << QStringLiteral("-disposition:s:2") << QStringLiteral("0");
    return clip(QStringLiteral("six-tracks.mkv"), args);
}

// The source is looped without end (-stream_loop -1, which must stand before its -i), so -t alone
// stops the output: 3600 + 2 * 60 + 3.5 = 3723.5 s. At this frame rate -g 240 spans about ten
// seconds, the length of the piece.
QString longFullHd()
{
    const QString piece =
        clip(QStringLiteral("fullhd-10s.mkv"),
             {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
              QStringLiteral("color=c=gray:size=1920x1080:rate=24000/1001:duration=10"),
              // H.264 keeps a still picture's frames to a few bytes: the hour stays small.
              QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
              QStringLiteral("ultrafast"), QStringLiteral("-g"), QStringLiteral("240"),
              QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")});
    // clip() has already recorded the failure; going on would only run ffmpeg with an empty input
    // name.
    if (piece.isEmpty()) {
        return QString();
    }
    // Copying the packets over and over takes a second, encoding an hour would not.
    return clip(QStringLiteral("fullhd-1h02m03s.mkv"),
                {QStringLiteral("-stream_loop"), QStringLiteral("-1"), QStringLiteral("-i"), piece,
                 QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-t"),
                 QStringLiteral("3723.5")});
}

QString colourThirds()
{
    const QStringList lavfi{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i")};
    QStringList args;
    // The list's order is the playing order, since concat joins the inputs as [0][1][2].
    for (const char *colour : {"red", "lime", "blue"}) {
        args << lavfi
             << QStringLiteral("color=c=%1:size=320x240:rate=25:duration=4")
                    .arg(QLatin1String(colour));
    }
    // Three times 4 s at 25 fps is 300 frames, below the keyint of 1000, so no keyframe falls due
    // after the first. scenecut=0 is needed as well: x264 would otherwise be free to insert one
    // where the colour changes.
    args << QStringLiteral("-filter_complex") << QStringLiteral("[0][1][2]concat=n=3:v=1:a=0")
         << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-x264-params")
         << QStringLiteral("keyint=1000:min-keyint=1000:scenecut=0") << QStringLiteral("-pix_fmt")
         << QStringLiteral("yuv420p");
    return clip(QStringLiteral("colour-thirds-one-keyframe.mkv"), args);
}

} // namespace testmedia
