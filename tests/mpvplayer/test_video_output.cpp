// The embedded picture with the real engine on this machine's virtual display,
// whose OpenGL is software only: the engine must take its X11 output, and what
// the application asks of the picture must still work there.
#include "media.h"
#include "pictureend.h"
#include "playerfixture.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

namespace {

std::string rgb(QColor c)
{
    return QStringLiteral("rgb(%1, %2, %3)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .toStdString();
}

bool isRed(QColor c)
{
    return c.red() > 180 && c.green() < 80 && c.blue() < 80;
}
bool isBlue(QColor c)
{
    return c.blue() > 180 && c.red() < 80 && c.green() < 80;
}
bool isWhite(QColor c)
{
    return c.red() > 200 && c.green() > 200 && c.blue() > 200;
}

int whitePixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += isWhite(image.pixelColor(x, y)) ? 1 : 0;
        }
    }
    return count;
}

class VideoOutputTest : public PlayerTest {
protected:
    // What the X server shows in the player's window, the engine's drawing included.
    QImage grab() const
    {
        return QGuiApplication::primaryScreen()->grabWindow(player->winId()).toImage();
    }

    // Plays the red box and waits until its first picture is on the screen.
    void playTheBox()
    {
        playAndWait(testmedia::redBoxOnBlue());
        ASSERT_TRUE(waitFor([&] {
            const QImage shot = grab();
            return isRed(shot.pixelColor(80, 120)) && isBlue(shot.pixelColor(200, 120));
        })) << "the picture did not appear";
    }
};

TEST_F(VideoOutputTest, SoftwareOpenGLTakesTheX11OutputInsideOurWindow)
{
    playTheBox();
    EXPECT_EQ(player->propertyString("current-vo"), QStringLiteral("x11"));
    // The engine's own top-level window would carry its class name.
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--maxdepth"), QStringLiteral("1"),
                  QStringLiteral("--class"), QStringLiteral("mpv")});
    ASSERT_TRUE(search.waitForFinished(10000));
    EXPECT_EQ(search.readAllStandardOutput(), QByteArray()) << "the engine opened a window";
}

// The engine quits and a new one starts in the same process, as after the
// engine's own "quit": our connection to the X server must survive both.
TEST_F(VideoOutputTest, ASecondEngineStartKeepsOurDisplayConnection)
{
    playTheBox();
    player->sendCommand({QStringLiteral("quit")});
    ASSERT_TRUE(waitFor([&] { return !player->isInitialized(); }));
    playTheBox();
    EXPECT_EQ(player->propertyString("current-vo"), QStringLiteral("x11"));
    // A round trip to the X server: a broken connection ends the program here.
    EXPECT_FALSE(grab().isNull());
}

TEST_F(VideoOutputTest, NothingOfThePictureStaysWhenNoPictureFollows)
{
    const auto dark = [](QColor c) { return c.red() + c.green() + c.blue() < 30; };
    for (const pictureend::Way way : pictureend::AllWays) {
        SCOPED_TRACE(pictureend::name(way));
        playTheBox();
        pictureend::run(*player, way);
        EXPECT_TRUE(waitFor([&] {
            const QImage shot = grab();
            return dark(shot.pixelColor(80, 120)) && dark(shot.pixelColor(200, 120));
        })) << "the old picture stays: "
            << rgb(grab().pixelColor(80, 120));
    }
}

TEST_F(VideoOutputTest, ScreenshotToFileHasTheVideosSizeAndColours)
{
    playTheBox();
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString file = directory.filePath(QStringLiteral("shot.png"));
    ASSERT_EQ(player->sendCommand({QStringLiteral("screenshot-to-file"), file}), 0);
    QImage shot;
    ASSERT_TRUE(shot.load(file, "PNG"));
    EXPECT_EQ(shot.size(), QSize(320, 240));
    EXPECT_TRUE(isRed(shot.pixelColor(80, 120))) << rgb(shot.pixelColor(80, 120));
    EXPECT_TRUE(isBlue(shot.pixelColor(200, 120))) << rgb(shot.pixelColor(200, 120));
}

TEST_F(VideoOutputTest, OnScreenTextAndSubtitlesAreDrawn)
{
    playTheBox();
    const QRect top(0, 0, 320, 120);
    const QRect bottom(0, 120, 320, 120);
    ASSERT_EQ(whitePixels(grab(), QRect(0, 0, 320, 240)), 0) << "the picture has no white";

    player->sendCommand({QStringLiteral("show-text"), QStringLiteral("Quorvin"), 60000});
    EXPECT_TRUE(waitFor([&] { return whitePixels(grab(), top) > 40; })) << "no on-screen text";
    player->sendCommand({QStringLiteral("show-text"), QString(), 0});
    ASSERT_TRUE(waitFor([&] { return whitePixels(grab(), top) == 0; }));

    player->addTrack(TrackKind::Subtitle,
                     testmedia::subtitleFile(QStringLiteral("Quorvin subtitle")));
    EXPECT_TRUE(waitFor([&] { return whitePixels(grab(), bottom) > 40; })) << "no subtitle";
}

TEST_F(VideoOutputTest, ZoomAndFiltersChangeThePicture)
{
    playTheBox();
    const struct {
        const char *option;
        const char *undo;
        QPoint point; // blue before, red after, or the other way round
        bool redBefore;
    } cases[] = {
        // The mirror puts blue where the box was.
        {"vf=hflip", "vf=", {80, 120}, true},
        // Twice the size about the centre: (20, 30) shows what was at (90, 75).
        {"video-zoom=1", "video-zoom=0", {20, 30}, false},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.option);
        const auto showsBefore = [&](const QImage &shot) {
            const QColor colour = shot.pixelColor(item.point);
            return item.redBefore ? isRed(colour) : isBlue(colour);
        };
        const auto showsAfter = [&](const QImage &shot) {
            const QColor colour = shot.pixelColor(item.point);
            return item.redBefore ? isBlue(colour) : isRed(colour);
        };
        ASSERT_TRUE(showsBefore(grab()));
        player->applyOption(QString::fromLatin1(item.option));
        EXPECT_EQ(player->lastError(), 0) << "refused";
        EXPECT_TRUE(waitFor([&] { return showsAfter(grab()); }))
            << rgb(grab().pixelColor(item.point));
        player->applyOption(QString::fromLatin1(item.undo));
        EXPECT_TRUE(waitFor([&] { return showsBefore(grab()); }));
    }
}

} // namespace
