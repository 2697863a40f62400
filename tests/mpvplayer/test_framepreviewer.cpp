// Seek-bar pictures made by the hidden second engine, against the real engine.
#include "framepreviewer_testaccess.h"
#include "media.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>
#include <mpvplayer/framepreviewer.h>

namespace {

using namespace std::chrono_literals;

enum class Hue { Red, Green, Blue, Other };

Hue hueOf(const QColor &colour)
{
    const int r = colour.red(), g = colour.green(), b = colour.blue();
    if (r > 200 && g < 60 && b < 60) {
        return Hue::Red;
    }
    if (g > 200 && r < 60 && b < 60) {
        return Hue::Green;
    }
    if (b > 200 && r < 60 && g < 60) {
        return Hue::Blue;
    }
    return Hue::Other;
}

const char *hueName(Hue hue)
{
    switch (hue) {
    case Hue::Red:
        return "red";
    case Hue::Green:
        return "green";
    case Hue::Blue:
        return "blue";
    default:
        return "other";
    }
}

class FramePreviewerTest : public ::testing::Test {
protected:
    // Waits for the picture at timeMs; a null picture when none came.
    QImage pictureAt(qint64 timeMs, int ms = 30000)
    {
        for (qsizetype seen = 0;;) {
            for (; seen < ready.count(); ++seen) {
                if (ready.at(seen).at(0).toLongLong() == timeMs) {
                    return ready.at(seen).at(1).value<QImage>();
                }
            }
            if (!ready.wait(ms)) {
                return {};
            }
        }
    }

    FramePreviewer previewer;
    QSignalSpy ready{&previewer, &FramePreviewer::previewReady};
    QSignalSpy unavailable{&previewer, &FramePreviewer::previewsUnavailable};
};

struct ColourCase {
    qint64 timeMs;
    Hue exact;
};

const ColourCase ColourCases[] = {{2000, Hue::Red}, {6000, Hue::Green}, {10000, Hue::Blue}};

// The picture is the frame at the time asked for, decoded on from the keyframe.
TEST_F(FramePreviewerTest, PictureIsTheFrameAtItsTime)
{
    // No budget this machine's load could overrun: this is about the frames.
    previewer.setExactBudget(60s);
    previewer.setFile(testmedia::colourThirds());
    ASSERT_TRUE(previewer.isAvailable());
    for (const ColourCase &c : ColourCases) {
        previewer.request(c.timeMs);
        const QImage picture = pictureAt(c.timeMs);
        ASSERT_FALSE(picture.isNull()) << "no picture at " << c.timeMs;
        EXPECT_EQ(picture.width(), 160);
        EXPECT_EQ(picture.height(), 120);
        const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        EXPECT_STREQ(hueName(hueOf(centre)), hueName(c.exact))
            << "at " << c.timeMs << " ms: " << centre.name().toStdString();
    }
    EXPECT_EQ(unavailable.count(), 0);

    // Asked again, the picture comes from the cache before request returns.
    const qsizetype before = ready.count();
    previewer.request(6000);
    ASSERT_EQ(ready.count(), before + 1);
    EXPECT_EQ(ready.last().at(0).toLongLong(), 6000);
}

// With no time for decoding on, the file falls back to its keyframe: red
// throughout, and the pictures still come.
TEST_F(FramePreviewerTest, NoExactBudgetGivesTheKeyframe)
{
    previewer.setExactBudget(0ms);
    previewer.setFile(testmedia::colourThirds());
    for (const ColourCase &c : ColourCases) {
        previewer.request(c.timeMs);
        const QImage picture = pictureAt(c.timeMs);
        ASSERT_FALSE(picture.isNull()) << "no picture at " << c.timeMs;
        EXPECT_EQ(hueOf(picture.pixelColor(80, 60)), Hue::Red) << "at " << c.timeMs;
    }
}

// Requests made while the worker is busy replace each other: only the
// newest is made next.
TEST_F(FramePreviewerTest, LatestRequestWins)
{
    std::promise<void> firstTaken;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool first = true;
    // Holds the worker at its first job (the opening of the file).
    FramePreviewerTestAccess::setJobTaken(previewer, [&, released](qint64) {
        if (std::exchange(first, false)) {
            firstTaken.set_value();
            released.wait();
        }
    });
    previewer.setExactBudget(60s);
    previewer.setFile(testmedia::colourThirds());
    firstTaken.get_future().wait();
    for (const qint64 timeMs : {1000, 3000, 5000, 7000, 9000, 11000}) {
        previewer.request(timeMs);
    }
    release.set_value();
    ASSERT_FALSE(pictureAt(11000).isNull());
    QList<qint64> answered;
    for (const QList<QVariant> &answer : ready) {
        answered << answer.at(0).toLongLong();
    }
    EXPECT_EQ(answered, (QList<qint64>{11000}));
    EXPECT_EQ(hueOf(pictureAt(11000).pixelColor(80, 60)), Hue::Blue);
}

struct NoPictureCase {
    const char *what;
    std::function<QString(const QTemporaryDir &)> name;
};

// Files and names that give no picture: each says so once, and nothing else.
TEST_F(FramePreviewerTest, NoPictureWithoutLocalVideo)
{
    QTemporaryDir directory;
    const auto write = [&](const char *name, const QByteArray &bytes) {
        const QString path = directory.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    };
    const NoPictureCase cases[] = {
        {"audio only", [](const QTemporaryDir &) { return testmedia::audioOnly(3); }},
        {"address",
         [](const QTemporaryDir &) { return QStringLiteral("http://127.0.0.1:9/a.mkv"); }},
        {"missing file",
         [](const QTemporaryDir &d) { return d.filePath(QStringLiteral("no.mkv")); }},
        {"random bytes",
         [&](const QTemporaryDir &) {
             QByteArray noise(64 * 1024, '\0');
             for (qsizetype i = 0; i < noise.size(); ++i) {
                 noise[i] = static_cast<char>((i * 7919 + 13) % 251);
             }
             return write("noise.mkv", noise);
         }},
        {"video cut after its header",
         [&](const QTemporaryDir &) {
             QFile whole(testmedia::colourThirds());
             EXPECT_TRUE(whole.open(QIODevice::ReadOnly));
             return write("cut.mkv", whole.read(1200));
         }},
    };
    for (const NoPictureCase &c : cases) {
        SCOPED_TRACE(c.what);
        ready.clear();
        unavailable.clear();
        previewer.setFile(c.name(directory));
        previewer.request(1000);
        ASSERT_TRUE(unavailable.count() > 0 || unavailable.wait(30000));
        EXPECT_FALSE(previewer.isAvailable());
        previewer.request(2000); // no longer asked of the engine
        EXPECT_EQ(ready.count(), 0);
        EXPECT_EQ(unavailable.count(), 1);
    }
    // The engine that refused them still makes pictures of the next file. No
    // budget a loaded machine could overrun: past it the picture would be
    // the keyframe's, red.
    unavailable.clear();
    previewer.setExactBudget(60s);
    previewer.setFile(testmedia::colourThirds());
    previewer.request(6000);
    EXPECT_EQ(hueOf(pictureAt(6000).pixelColor(80, 60)), Hue::Green);
}

} // namespace
