// The playback controller on its own, without a window: a shown player with
// the real engine and a playlist model, as a media-key or a second-instance
// handler would find them.
#include "media.h"
#include "playback/playbackcontroller.h"
#include "playlist/playlistmodel.h"
#include "qtprint.h"
#include "shownplayer.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class PlaybackControllerTest : public ShownPlayerTest {
protected:
    void SetUp() override
    {
        ShownPlayerTest::SetUp();
        playlist = std::make_unique<PlaylistModel>();
        controller = std::make_unique<PlaybackController>(player.get(), playlist.get());
    }

    void TearDown() override
    {
        controller.reset();
        ShownPlayerTest::TearDown();
    }

    // The first argument of each emission of a spied signal.
    static QVariantList firstArguments(const QSignalSpy &spy)
    {
        QVariantList values;
        for (const QList<QVariant> &emission : spy) {
            values << emission.value(0);
        }
        return values;
    }

    std::unique_ptr<PlaylistModel> playlist;
    std::unique_ptr<PlaybackController> controller;
};

} // namespace

TEST_F(PlaybackControllerTest, NextAndPreviousStepThroughThePlaylist)
{
    const QString red = testmedia::solidColour(QStringLiteral("red"));
    const QString green = testmedia::solidColour(QStringLiteral("0x00FF00"));
    const QString blue = testmedia::solidColour(QStringLiteral("blue"));
    const QString unlisted = testmedia::redBoxOnBlue();
    for (const QString &entry : {red, green, blue}) {
        playlist->add(entry);
    }
    QSignalSpy started(controller.get(), &PlaybackController::currentFileChanged);
    ASSERT_TRUE(controller->playFile(green));

    enum class Step { Next, Previous };
    const struct {
        Step step;
        bool moves;
        QString current; // after the step
    } steps[] = {
        {Step::Next, true, blue},      {Step::Next, false, blue}, // the last: no wrap
        {Step::Previous, true, green}, {Step::Previous, true, red},
        {Step::Previous, false, red}, // the first: no wrap
        {Step::Next, true, green},
    };
    for (const auto &item : steps) {
        SCOPED_TRACE(item.current.toStdString());
        started.clear();
        const bool moved = item.step == Step::Next ? controller->next() : controller->previous();
        EXPECT_EQ(moved, item.moves);
        EXPECT_EQ(controller->currentFile(), item.current);
        EXPECT_EQ(firstArguments(started),
                  item.moves ? QVariantList{item.current} : QVariantList{});
        EXPECT_EQ(playlist->playlist().size(), 3) << "an entry played is not added twice";
    }

    // A current file that is not listed (the list was cleared or replaced
    // since it started): Next takes the first entry, Previous the last.
    for (const Step step : {Step::Next, Step::Previous}) {
        ASSERT_TRUE(controller->playFile(unlisted));
        playlist->replaceAll(Playlist::fromEntries({red, green, blue}));
        ASSERT_EQ(playlist->playlist().indexOf(unlisted), -1);
        EXPECT_TRUE(step == Step::Next ? controller->next() : controller->previous());
        EXPECT_EQ(controller->currentFile(), step == Step::Next ? red : blue);
    }

    // An empty list has nothing to step to.
    playlist->clear();
    EXPECT_FALSE(controller->next());
    EXPECT_FALSE(controller->previous());
    EXPECT_EQ(controller->currentFile(), blue);
}

TEST_F(PlaybackControllerTest, SignalsSayWhatChanged)
{
    // Sound, before any engine runs: the controller keeps what the engine
    // will start with.
    QSignalSpy volume(controller.get(), &PlaybackController::volumeChanged);
    QSignalSpy muted(controller.get(), &PlaybackController::mutedChanged);
    controller->setVolume(40);
    controller->toggleMute();
    EXPECT_TRUE(controller->isMuted());
    EXPECT_EQ(controller->volume(), 0);
    EXPECT_EQ(controller->volumeToKeep(), 40);
    controller->setVolume(70); // plays at once, still muted
    EXPECT_TRUE(controller->isMuted());
    controller->toggleMute();
    EXPECT_FALSE(controller->isMuted());
    EXPECT_EQ(controller->volume(), 40);
    EXPECT_EQ(firstArguments(volume), (QVariantList{40, 0, 70, 40}));
    EXPECT_EQ(firstArguments(muted), (QVariantList{true, false}));

    QSignalSpy speed(controller.get(), &PlaybackController::speedChanged);
    controller->setSpeed(150);
    controller->setSpeed(150);
    EXPECT_EQ(firstArguments(speed), QVariantList{150});
    QSignalSpy zoom(controller.get(), &PlaybackController::zoomChanged);
    controller->setZoom(125);
    EXPECT_EQ(firstArguments(zoom), QVariantList{125});
    QSignalSpy filters(controller.get(), &PlaybackController::filtersChanged);
    EXPECT_EQ(controller->toggleFilter(FilterPreset::Sharpen), 0);
    EXPECT_EQ(controller->toggleFilter(FilterPreset::Blur), 0);
    EXPECT_EQ(controller->toggleFilter(FilterPreset::Sharpen), 0);
    QList<uint> masks;
    for (const QVariantList &arguments : filters) {
        masks << arguments.at(0).value<FilterPresets>().toInt();
    }
    EXPECT_EQ(masks, (QList<uint>{0x0004u, 0x000Cu, 0x0008u}));
    controller->setSpeed(100); // the clip below is short; it plays as made

    // A name the engine never gets: refused, and nothing else happens.
    QSignalSpy refused(controller.get(), &PlaybackController::refused);
    QSignalSpy loading(controller.get(), &PlaybackController::loadingChanged);
    QSignalSpy started(controller.get(), &PlaybackController::currentFileChanged);
    EXPECT_FALSE(controller->playFile(QStringLiteral("fd://3")));
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.first(), (QVariantList{QStringLiteral("fd://3"),
                                             QStringLiteral("not a file or a supported address")}));
    EXPECT_EQ(loading.size(), 0);
    EXPECT_EQ(started.size(), 0);
    EXPECT_TRUE(controller->currentFile().isEmpty());

    // A file that plays: opening, loaded with its length, paused and played,
    // stopped.
    const QString clip = testmedia::solidColour(QStringLiteral("0x336699"));
    QSignalSpy opening(controller.get(), &PlaybackController::opening);
    QSignalSpy duration(controller.get(), &PlaybackController::durationChanged);
    QSignalSpy playing(controller.get(), &PlaybackController::playingChanged);
    ASSERT_TRUE(controller->playFile(clip));
    EXPECT_TRUE(controller->isLoading());
    EXPECT_EQ(firstArguments(opening), QVariantList{clip});
    EXPECT_EQ(firstArguments(started), QVariantList{clip});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->isLoading(); }, 15000));
    EXPECT_EQ(firstArguments(loading), (QVariantList{true, false}));
    // 250 frames at 25 per second.
    EXPECT_EQ(controller->duration(), 10000);
    EXPECT_EQ(firstArguments(duration).value(0), QVariant::fromValue<int64_t>(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->isPlaying(); }));
    EXPECT_TRUE(firstArguments(playing).contains(true));
    playing.clear();
    controller->togglePause();
    EXPECT_FALSE(controller->isPlaying());
    controller->play();
    EXPECT_TRUE(controller->isPlaying());
    controller->stop();
    EXPECT_FALSE(controller->isPlaying());
    EXPECT_EQ(firstArguments(playing), (QVariantList{false, true, false}));
    EXPECT_EQ(controller->currentFile(), clip);

    // A file that cannot be opened: failed names it, and nothing plays.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString missing = folder.filePath(QStringLiteral("missing.mkv"));
    QSignalSpy failed(controller.get(), &PlaybackController::failed);
    loading.clear();
    duration.clear();
    ASSERT_TRUE(controller->playFile(missing));
    ASSERT_TRUE(failed.wait(15000));
    EXPECT_EQ(failed.first().value(0), missing);
    EXPECT_FALSE(failed.first().value(1).toString().isEmpty());
    EXPECT_TRUE(controller->hasFailed());
    EXPECT_EQ(firstArguments(loading), (QVariantList{true, false}));
    EXPECT_EQ(firstArguments(duration), QVariantList{QVariant::fromValue<int64_t>(0)});
    EXPECT_FALSE(controller->isPlaying());
}

// The steps the keys and the wheel take: the speed presets in order, the
// ends held; the volume within 0 to 100, and a step while muted unmutes from
// the volume muting kept.
TEST_F(PlaybackControllerTest, SpeedAndVolumeSteps)
{
    const struct {
        uint16_t from;
        int steps;
        uint16_t to;
    } speeds[] = {{100, 1, 125}, {100, -1, 75},  {25, -1, 25},   {400, 1, 400},
                  {150, 2, 300}, {300, -3, 125}, {110, 1, 125},  {110, -1, 100},
                  {60, -1, 50},  {60, 1, 75},    {100, -10, 25}, {100, 10, 400}};
    for (const auto &speed : speeds) {
        controller->setSpeed(speed.from);
        EXPECT_EQ(controller->stepSpeed(speed.steps), speed.to)
            << speed.from << " by " << speed.steps;
        EXPECT_EQ(controller->speed(), speed.to);
    }

    const struct {
        uint8_t from;
        int delta;
        uint8_t to;
    } volumes[] = {{50, 5, 55}, {50, -5, 45}, {98, 5, 100}, {3, -5, 0}, {100, 5, 100}, {0, -5, 0}};
    for (const auto &volume : volumes) {
        controller->setVolume(volume.from);
        EXPECT_EQ(controller->stepVolume(volume.delta), volume.to)
            << int(volume.from) << " by " << volume.delta;
        EXPECT_EQ(controller->volume(), volume.to);
    }

    controller->setVolume(40);
    controller->setMuted(true);
    EXPECT_EQ(controller->stepVolume(5), 45);
    EXPECT_FALSE(controller->isMuted());
    EXPECT_EQ(controller->volume(), 45);
}

// What another start queues goes to the end of the list; what plays goes on,
// and a name the engine must never get is refused as playFile refuses it.
TEST_F(PlaybackControllerTest, EnqueueAddsWithoutTouchingWhatPlays)
{
    const QString red = testmedia::solidColour(QStringLiteral("red"));
    const QString blue = testmedia::solidColour(QStringLiteral("blue"));
    ASSERT_TRUE(controller->playFile(red));
    QSignalSpy started(controller.get(), &PlaybackController::currentFileChanged);
    QSignalSpy opening(controller.get(), &PlaybackController::opening);
    QSignalSpy refused(controller.get(), &PlaybackController::refused);

    EXPECT_TRUE(controller->enqueue(blue));
    EXPECT_FALSE(controller->enqueue(QStringLiteral("fdclose://3")));

    EXPECT_EQ(playlist->playlist().entries(), (QStringList{red, blue}));
    EXPECT_EQ(controller->currentFile(), red);
    EXPECT_EQ(player->fileName(), red);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(opening.isEmpty());
    EXPECT_EQ(firstArguments(refused), QVariantList{QStringLiteral("fdclose://3")});
}
