// The details dialog's texts from what the real engine reports of real files.
#include "dialogs/abouttexts.h"
#include "dialogs/detailstexts.h"
#include "media.h"
#include "shownplayer.h"

#include <QSignalSpy>
#include <QTest>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mpvplayer/mpvplayer.h>

namespace {

// Loads media files into a live player, turns what it then reports into texts and compares them
// with exact strings. A test first calls playAndWait(), which returns once the file has loaded and
// the track list is refreshed, and then shown(), which reads the player's values at that moment
// and formats them. Without playAndWait(), shown() gives the texts of an idle player. Formatting
// follows Qt's default locale, which the tests share.
class DetailsTest : public ShownPlayerTest {
protected:
    void playAndWait(const QString &file)
    {
        // The spy has to exist before play(), or a load signal sent early would be missed. The
        // assertion below leaves only this helper when it fails, so the calling test runs on.
        QSignalSpy loaded(player.get(), &MpvPlayer::fileLoaded);
        player->setAutoStartPlayback(false);
        player->play(file);
        ASSERT_TRUE(loaded.wait(15000)) << "the file did not load";
        player->updateTrackList();
    }

    // What the main window reads at the moment the user asks.
    DetailsTexts shown()
    {
        // The values are matched by position: width, height, milliseconds, frame rate, frame
        // count, tracks, container. No locale is passed, so QLocale::setDefault() decides the
        // decimal sign.
        return detailsTexts({player->videoWidth(), player->videoHeight(), player->durationMs(),
                             player->fps(), player->frameCount(), player->trackList(),
                             player->propertyString("file-format")});
    }
};

} // namespace

TEST_F(DetailsTest, BeforeAnyFile)
{
    const DetailsTexts texts = shown();
    EXPECT_EQ(texts.resolution, QStringLiteral("0x0"));
    EXPECT_EQ(texts.duration, QStringLiteral("00:00:00"));
    EXPECT_EQ(texts.fps, QStringLiteral("0.000"));
    EXPECT_EQ(texts.frames, QStringLiteral("0"));
    EXPECT_EQ(texts.videoCodec, QString());
    EXPECT_EQ(texts.audioCodec, QString());
    EXPECT_EQ(texts.container, QString());
}

TEST_F(DetailsTest, AnHourLongFullHdFilm)
{
    playAndWait(testmedia::longFullHd());
    const DetailsTexts texts = shown();
    EXPECT_EQ(texts.resolution, QStringLiteral("1920x1080"));
    EXPECT_EQ(texts.duration, QStringLiteral("01:02:03"));
    EXPECT_EQ(texts.fps, QStringLiteral("23.976"));
    // 3723.5 s at 24000/1001 frames a second is 89,275.7 frames; the engine
    // estimates from the duration and the rate.
    bool ok = false;
    // toInt() accepts plain digits only, so a grouped number such as "89,276" would clear ok. The
    // tolerance below allows 89274 to 89278.
    const int frames = texts.frames.toInt(&ok);
    EXPECT_TRUE(ok) << texts.frames.toStdString();
    EXPECT_NEAR(frames, 89276, 2);
    EXPECT_EQ(texts.videoCodec, QStringLiteral("h264"));
    EXPECT_EQ(texts.audioCodec, QString());
    EXPECT_EQ(texts.container, QStringLiteral("mkv"));
}

TEST_F(DetailsTest, AudioAlone)
{
    playAndWait(testmedia::audioOnly(3));
    const DetailsTexts texts = shown();
    EXPECT_EQ(texts.resolution, QStringLiteral("0x0"));
    EXPECT_EQ(texts.duration, QStringLiteral("00:00:03"));
    EXPECT_EQ(texts.videoCodec, QString());
    EXPECT_EQ(texts.audioCodec, QStringLiteral("pcm_s16le"));
    EXPECT_EQ(texts.container, QStringLiteral("wav"));
}

TEST_F(DetailsTest, UnderADecimalCommaLocale)
{
    // A German user: the C library's locale as the GUI library sets it from
    // the environment, and Qt's default locale.
    const char *name = std::getenv("QUORVIN_TEST_LOCALE");
    ASSERT_NE(name, nullptr) << "the test environment names no locale";
    ASSERT_NE(std::setlocale(LC_ALL, name), nullptr) << name << " is not installed";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    playAndWait(testmedia::longFullHd());
    const DetailsTexts texts = shown();
    // Both locales belong to the whole process, so they are put back before the checks; otherwise
    // later tests expecting "23.976" would see a comma. A failed load returns from playAndWait()
    // only, so these lines still run.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(texts.fps, QStringLiteral("23,976"));
    EXPECT_EQ(texts.duration, QStringLiteral("01:02:03"));
    EXPECT_EQ(texts.resolution, QStringLiteral("1920x1080"));
}

TEST_F(DetailsTest, AboutNamesTheEngineAsItReportsItself)
{
    // The engine can only be asked for its version once a file has been played.
    playAndWait(testmedia::audioOnly(3));
    const QString version = player->propertyString("mpv-version");
    ASSERT_TRUE(version.startsWith(QStringLiteral("mpv "))) << version.toStdString();
    EXPECT_EQ(aboutTexts(version).engine, QStringLiteral("Playback engine: ") + version);
}
