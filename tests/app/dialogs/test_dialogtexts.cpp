// The texts of the details, URL and about dialogs, from plain values.
#include "dialogs/abouttexts.h"
#include "dialogs/detailstexts.h"
#include "dialogs/urlrule.h"
#include "qtprint.h"

#include <gtest/gtest.h>

// Compares the results of detailsTexts(), urlToPlay() and aboutTexts() with fixed strings, using
// values written by hand and no player. The details cases are rows of a table, each with its own
// locale, while a separate test covers the call that leaves the locale out. This printer sits
// outside the unnamed namespace so that GoogleTest finds it through the type of its argument and
// shows a failed comparison as quoted strings.
void PrintTo(const DetailsTexts &t, std::ostream *out)
{
    *out << '{';
    for (const QString *text : {&t.resolution, &t.duration, &t.fps, &t.frames, &t.videoCodec,
                                &t.audioCodec, &t.container}) {
        *out << '"' << text->toStdString() << "\" ";
    }
    *out << '}';
}

namespace {

// Sets only the two members the expected texts depend on here; the rest of the track keeps its
// defaults.
TrackInfo track(TrackKind kind, const char *codec)
{
    TrackInfo info;
    info.kind = kind;
    info.codec = QString::fromLatin1(codec);
    return info;
}

} // namespace

TEST(DetailsTexts, Cases)
{
    const QLocale c = QLocale::c();
    const QLocale german(QLocale::German, QLocale::Germany);
    // The order matters: the first track of a kind supplies the codec, so "h264" wins over "mpeg4"
    // and "aac" over "mp2", even though a subtitle track comes first.
    const TrackList full{track(TrackKind::Subtitle, "subrip"), track(TrackKind::Audio, "aac"),
                         track(TrackKind::Video, "h264"), track(TrackKind::Audio, "mp2"),
                         track(TrackKind::Video, "mpeg4")};
    const struct {
        const char *name;
        // Filled by position, with the duration in milliseconds: 3723000 is 3600 + 120 + 3
        // seconds, hence "01:02:03". In the wrapping row, 25 hours and 999 ms leave 1 hour and no
        // full second. The frame count is passed through, not worked out from duration and rate,
        // and gets no group separator in German either.
        DetailsValues values;
        QLocale locale;
        DetailsTexts expected;
    } cases[] = {
        {"nothing played yet", {}, c, {"0x0", "00:00:00", "0.000", "0", "", "", ""}},
        {"a film, 1 h 2 min 3 s",
         {1920, 1080, 3723000, 23.976, 89263, full, "mkv"},
         c,
         {"1920x1080", "01:02:03", "23.976", "89263", "h264", "aac", "mkv"}},
        {"a decimal comma",
         {1920, 1080, 3723000, 23.976, 89263, full, "mkv"},
         german,
         {"1920x1080", "01:02:03", "23,976", "89263", "h264", "aac", "mkv"}},
        {"hours wrap at 24, fractions of a second are cut",
         {640, 480, 25 * 3600 * 1000 + 999, 25.0, 0, {}, "avi"},
         c,
         {"640x480", "01:00:00", "25.000", "0", "", "", "avi"}},
        {"audio alone",
         {0, 0, 3000, 0.0, 0, {track(TrackKind::Audio, "pcm_s16le")}, "wav"},
         c,
         {"0x0", "00:00:03", "0.000", "0", "", "pcm_s16le", "wav"}},
        {"fps rounded to three decimals",
         {1,
          1,
          0,
          29.97002997,
          1,
          {track(TrackKind::Unknown, "x"), track(TrackKind::Video, "vp9")},
          "webm"},
         c,
         {"1x1", "00:00:00", "29.970", "1", "vp9", "", "webm"}},
    };
    for (const auto &t : cases) {
        // A mismatch does not stop the loop, so the name tells which rows failed.
        EXPECT_EQ(detailsTexts(t.values, t.locale), t.expected) << t.name;
    }
}

TEST(DetailsTexts, FollowsTheDefaultLocale)
{
    // The dialog calls without a locale: the user's (Qt's default) applies.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const DetailsTexts texts = detailsTexts({0, 0, 0, 23.976, 0, {}, ""});
    // Restored before the check, since the default locale would otherwise carry over into later
    // tests.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(texts.fps, QStringLiteral("23,976"));
}

TEST(UrlRule, BlankDoesNothingElseTheTextUnchanged)
{
    const struct {
        const char *text;
        // No value means there is nothing to play, which differs from an empty string: returning
        // "" for blank input would fail here. Text that is not blank keeps its outer spaces, as
        // the last row shows.
        std::optional<QString> expected;
    } cases[] = {
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"\t\n", std::nullopt},
        {"https://example.org/live.m3u8", QStringLiteral("https://example.org/live.m3u8")},
        {" /media/my clip.mp4 ", QStringLiteral(" /media/my clip.mp4 ")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(urlToPlay(QString::fromUtf8(c.text)), c.expected) << '"' << c.text << '"';
    }
}

TEST(AboutTexts, NameTheBuildTheEngineAndTheToolkit)
{
    const AboutTexts texts = aboutTexts(QStringLiteral("mpv 0.35.1"));
    // The macro has to be a string literal, because it is joined to the text before it at compile
    // time.
    EXPECT_EQ(texts.program, QStringLiteral("Quorvin Video Player " QUORVIN_EXPECTED_VERSION));
    EXPECT_EQ(texts.engine, QStringLiteral("Playback engine: mpv 0.35.1"));
    // qVersion() names the Qt library loaded at run time, which can differ from the one compiled
    // against.
    EXPECT_EQ(texts.toolkit, QStringLiteral("Qt ") + QString::fromLatin1(qVersion()));
    EXPECT_FALSE(texts.licence.isEmpty());
    // Before the first file there is no engine to ask.
    EXPECT_FALSE(aboutTexts(QString()).engine.isEmpty());
}
