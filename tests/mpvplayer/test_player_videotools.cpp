// Video filters and screenshots against the real engine.
#include "libmpv_binding.h"
#include "media.h"
#include "mpvproperties.h"
#include "playerfixture.h"
#include "videofilters.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Long enough that sixteen presets, each given time to pass frames, never
// reach the end.
QString longRedClip()
{
    return testmedia::clip(QStringLiteral("solid-red-60s.mkv"),
                           {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("color=c=red:size=320x240:rate=25:duration=60"),
                            QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"),
                            QStringLiteral("2"), QStringLiteral("-pix_fmt"),
                            QStringLiteral("yuv420p")});
}

bool isRed(const QColor &colour)
{
    return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
}

bool isPng(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8);
}

} // namespace

class VideoToolsTest : public PlayerTest {
protected:
    // The engine's chain as the names of its filters, in order.
    QStringList engineFilterNames()
    {
        mpv_node node{};
        if (libmpv.mpv_get_property(MpvPlayerTestAccess::handle(*player), mpvprop::VideoFilters,
                                    MPV_FORMAT_NODE, &node) != 0) {
            return {QStringLiteral("<unreadable>")};
        }
        QStringList names;
        if (node.format == MPV_FORMAT_NODE_ARRAY) {
            for (int i = 0; i < node.u.list->num; ++i) {
                names << entryName(node.u.list->values[i]);
            }
        }
        libmpv.mpv_free_node_contents(&node);
        return names;
    }

    // Waits until the engine has played `seconds` more of the clip: frames
    // keep passing the chain into the video output.
    bool framesKeepComing(double seconds)
    {
        const double from = player->propertyDouble(mpvprop::TimePos);
        return waitFor([&] { return player->propertyDouble(mpvprop::TimePos) >= from + seconds; },
                       20000);
    }

    // What the engine says of its playback, for a failure message.
    std::string playbackState()
    {
        return QStringLiteral("time-pos %1, pause %2, eof-reached %3, vo-configured %4")
            .arg(player->propertyString(mpvprop::TimePos), player->propertyString(mpvprop::Pause),
                 player->propertyString(mpvprop::EofReached),
                 player->propertyString("vo-configured"))
            .toStdString();
    }

    // The engine's answer to a chain: what setFilters answered when the
    // request could not go out, else the code filtersApplied carries.
    int32_t filtersAnswer(FilterPresets presets)
    {
        QSignalSpy applied(player.get(), &MpvPlayer::filtersApplied);
        const int32_t sent = player->setFilters(presets);
        if (sent != 0 || !player->isInitialized()) {
            return sent;
        }
        if (!applied.wait(10000)) {
            return NoAnswer;
        }
        return applied.first().at(1).toInt();
    }

    // The same for a screenshot: the immediate answer, or screenshotTaken's
    // code for that file.
    int32_t screenshotAnswer(const QString &file, ScreenshotMode mode)
    {
        QSignalSpy taken(player.get(), &MpvPlayer::screenshotTaken);
        const int32_t sent = player->takeScreenshot(file, mode);
        if (sent != 0) {
            return sent;
        }
        if (!taken.wait(10000)) {
            return NoAnswer;
        }
        EXPECT_EQ(taken.first().at(0).toString(), file);
        return taken.first().at(1).toInt();
    }

    // No code of the engine's: its answer never came.
    static constexpr int32_t NoAnswer = 1;

    QTemporaryDir directory;

private:
    static QString entryName(const mpv_node &entry)
    {
        if (entry.format != MPV_FORMAT_NODE_MAP) {
            return QString();
        }
        for (int i = 0; i < entry.u.list->num; ++i) {
            if (qstrcmp(entry.u.list->keys[i], "name") == 0 &&
                entry.u.list->values[i].format == MPV_FORMAT_STRING) {
                return QString::fromUtf8(entry.u.list->values[i].u.string);
            }
        }
        return QString();
    }
};

TEST_F(VideoToolsTest, EveryPresetAloneIsTakenAndFramesStillPass)
{
    // A filter whose parameters it cannot use stays in the engine's chain but
    // is dropped when the first frame reaches it: only its log tells.
    player->setLogLevel(LogLevel::Error);
    QStringList errors;
    QObject::connect(player.get(), &MpvPlayer::logMessage, player.get(),
                     [&](const QString &prefix, const QString &, const QString &text) {
                         errors << (prefix + QStringLiteral(": ") + text.trimmed());
                     });
    playAndWait(longRedClip());
    ASSERT_TRUE(framesKeepComing(0.2)) << playbackState();
    QStringList refused;
    for (int bit = 0; bit < videofilters::PresetCount; ++bit) {
        const auto &preset = videofilters::presets[static_cast<size_t>(bit)];
        const QString label = QStringLiteral("bit %1 (%2)").arg(bit).arg(preset.name);
        errors.clear();
        const int32_t answer = filtersAnswer(FilterPresets::fromInt(uint32_t{1} << bit));
        if (answer != 0) {
            // Reported by name: a preset this engine build lacks is a finding.
            refused << QStringLiteral("%1: %2").arg(label).arg(answer);
            continue;
        }
        EXPECT_EQ(player->lastError(), 0) << label.toStdString();
        EXPECT_EQ(engineFilterNames(), QStringList{QString(preset.name)}) << label.toStdString();
        EXPECT_TRUE(framesKeepComing(0.3))
            << label.toStdString() << " stopped the video: " << playbackState();
        const QString shot = directory.filePath(QStringLiteral("bit%1.png").arg(bit));
        EXPECT_EQ(screenshotAnswer(shot, ScreenshotMode::VideoOnly), 0) << label.toStdString();
        EXPECT_FALSE(QImage(shot).isNull()) << label.toStdString() << " left no frame to save";
        EXPECT_TRUE(errors.isEmpty())
            << label.toStdString() << ": " << errors.join(QStringLiteral("; ")).toStdString();
    }
    EXPECT_TRUE(refused.isEmpty())
        << "the engine refused: " << refused.join(QStringLiteral("; ")).toStdString();
}

TEST_F(VideoToolsTest, ChainIsReplacedWholeAndMaskZeroEmptiesIt)
{
    playAndWait(longRedClip());
    ASSERT_EQ(filtersAnswer(FilterPreset::Sharpen | FilterPreset::Vintage), 0);
    EXPECT_EQ(engineFilterNames(), QStringList({"convolution", "curves"}));
    ASSERT_EQ(filtersAnswer(FilterPreset::SmartBlur), 0);
    EXPECT_EQ(engineFilterNames(), QStringList({"smartblur"}));
    // Bits above 15 select nothing.
    ASSERT_EQ(filtersAnswer(FilterPresets::fromInt(0x10000)), 0);
    EXPECT_EQ(engineFilterNames(), QStringList());
    EXPECT_EQ(player->filters().toInt(), 0u);
    ASSERT_EQ(filtersAnswer(FilterPreset::HorizontalFlip | FilterPreset::VerticalFlip), 0);
    ASSERT_EQ(filtersAnswer({}), 0);
    EXPECT_EQ(engineFilterNames(), QStringList());
    EXPECT_TRUE(framesKeepComing(0.3)) << playbackState();
}

TEST_F(VideoToolsTest, PresetsChosenBeforeTheFirstFileReachTheEngine)
{
    EXPECT_EQ(player->setFilters(FilterPreset::HorizontalFlip | FilterPreset::VerticalFlip), 0);
    EXPECT_EQ(player->filters().toInt(), 0x0003u);
    playAndWait(longRedClip());
    EXPECT_EQ(engineFilterNames(), QStringList({"hflip", "vflip"}));
    EXPECT_TRUE(framesKeepComing(0.3)) << playbackState();
}

// Each mode with the engine's video output as the program starts it, and with
// the X11 output that software-only machines end up with. The X11 output
// cannot read its window back: the engine refuses that mode there, and says
// so with its answer rather than writing nothing in silence.
class ScreenshotTest : public VideoToolsTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(ScreenshotTest, WritesAPngOfTheVideo)
{
    playAndWait(testmedia::solidColour(QStringLiteral("red")));
    const QString output = QString::fromLatin1(GetParam());
    if (!output.isEmpty()) {
        player->applyOption(QStringLiteral("vo=") + output);
        ASSERT_EQ(player->lastError(), 0);
        ASSERT_TRUE(waitFor([&] {
            return player->propertyString("current-vo") == output &&
                   player->propertyFlag("vo-configured");
        })) << playbackState();
    }
    ASSERT_TRUE(framesKeepComing(0.2)) << playbackState();
    // What the default list ends on depends on the machine's OpenGL: ask the
    // engine which output it took.
    const bool x11 = player->propertyString("current-vo") == QLatin1String("x11");
    const struct {
        ScreenshotMode mode;
        const char *what;
        bool written;
    } modes[] = {{ScreenshotMode::WithSubtitles, "with subtitles", true},
                 {ScreenshotMode::VideoOnly, "video alone", true},
                 {ScreenshotMode::Window, "window", !x11}};
    for (const auto &item : modes) {
        const QString shot =
            directory.filePath(QStringLiteral("mode%1.png").arg(static_cast<int>(item.mode)));
        const int32_t answer = screenshotAnswer(shot, item.mode);
        EXPECT_EQ(player->lastError(), answer) << item.what;
        if (!item.written) {
            EXPECT_LT(answer, 0) << item.what;
            EXPECT_FALSE(QFile::exists(shot)) << item.what;
            continue;
        }
        EXPECT_EQ(answer, 0) << item.what;
        EXPECT_TRUE(isPng(shot)) << item.what;
        const QImage image(shot);
        // The panel is as big as the video, so the window shot is too.
        EXPECT_EQ(image.size(), QSize(320, 240)) << item.what;
        EXPECT_TRUE(isRed(image.pixelColor(160, 120)))
            << item.what << ": " << image.pixelColor(160, 120).name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(VideoOutputs, ScreenshotTest, ::testing::Values("", "x11"),
                         [](const ::testing::TestParamInfo<const char *> &item) {
                             return std::string(*item.param ? item.param : "default");
                         });

TEST_F(VideoToolsTest, ScreenshotFailuresAreAnswered)
{
    // Made before anything plays: a clip made meanwhile could outlast the
    // first file, whose end pauses the player for the next one too.
    const QString audio = testmedia::audioOnly(10);
    const QString red = testmedia::solidColour(QStringLiteral("red"));
    const QString shot = directory.filePath(QStringLiteral("shot.png"));
    EXPECT_EQ(player->takeScreenshot(shot, ScreenshotMode::VideoOnly), -3);
    EXPECT_EQ(player->lastError(), -3);

    playAndWait(audio);
    EXPECT_LT(screenshotAnswer(shot, ScreenshotMode::VideoOnly), 0) << "no video";
    EXPECT_FALSE(QFile::exists(shot));

    playAndWait(red);
    ASSERT_TRUE(waitFor([&] { return player->propertyFlag("vo-configured"); })) << playbackState();
    const QString missing = directory.filePath(QStringLiteral("missing/shot.png"));
    EXPECT_LT(screenshotAnswer(missing, ScreenshotMode::VideoOnly), 0) << "folder missing";
    EXPECT_FALSE(QFile::exists(missing));
    // The frame was there: the folder alone made the shot fail.
    EXPECT_EQ(screenshotAnswer(shot, ScreenshotMode::VideoOnly), 0);
    EXPECT_TRUE(isPng(shot));
}
