// The playback controls driven the way a person drives them, on the real
// window with the real engine.
#include "controls.h"
#include "media.h"
#include "mpvproperties.h"
#include "playlist/playlistpanel.h"
#include "widgets/clickableimage.h"
#include "windowfixture.h"
#include "windowsection.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <functional>
#include <mpvplayer/mpvplayer.h>

namespace {

// Each test begins with a fresh window already on screen, because visibility, geometry and real
// input can only be checked on a shown window.
class ControlsTest : public WindowTest {
protected:
    void SetUp() override
    {
        // The base fixture's set-up runs first; create() and show() build on it, in that order.
        WindowTest::SetUp();
        create();
        show();
    }

    // Tests for a strong red and not for an exact value, since a colour that has been through
    // video encoding and conversion may come back slightly shifted.
    static bool isRed(const QImage &shot, QPoint at)
    {
        const QColor colour = shot.pixelColor(at);
        return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
    }

    // Window 0 stands for the whole screen, so the picture holds what is really displayed, the
    // engine's own drawing included, and is addressed in screen coordinates.
    static QImage grabScreen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }
};

} // namespace

// The fill takes the pointer's x as its width, while the volume is x as a share of the slider's 85
// pixels, rounded to the nearest percent.
TEST_F(ControlsTest, VolumeSliderFollowsThePointer)
{
    playAndWait(testmedia::videoWithAudio());
    ClickableImage *slider = control<ClickableImage>(form, "Image1");
    ASSERT_EQ(slider->width(), 85);
    // x * 100 / 85: 42 gives 49.4, so 49; 84 gives 98.8, so 99; 17 gives exactly 20. A click can't
    // reach 100 inside the slider, as its last pixel is 84.
    const struct {
        int x;
        int volume;
        int fill;
    } presses[] = {{42, 49, 42}, {84, 99, 84}, {0, 0, 0}, {17, 20, 17}};
    for (const auto &press : presses) {
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(press.x, 10));
        EXPECT_EQ(form->player()->volume(), press.volume) << press.x;
        EXPECT_EQ(control<ClickableImage>(form, "Image2")->width(), press.fill) << press.x;
        // A click is a press and a release, so no drag may be left open after it.
        EXPECT_EQ(form->isVolumeDragging(), false);
    }

    // Held down, the slider follows the pointer past both of its ends.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(80, 10));
    EXPECT_EQ(form->isVolumeDragging(), true);
    QTest::mouseMove(slider, QPoint(150, 10));
    EXPECT_EQ(form->player()->volume(), 100);
    // Only the volume is held to 100; the fill's width follows the pointer to 150, beyond the
    // slider's 85 pixels. To the left both stop at 0.
    EXPECT_EQ(control<ClickableImage>(form, "Image2")->width(), 150);
    QTest::mouseMove(slider, QPoint(-20, 10));
    EXPECT_EQ(form->player()->volume(), 0);
    EXPECT_EQ(control<ClickableImage>(form, "Image2")->width(), 0);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(-20, 10));
    EXPECT_EQ(form->isVolumeDragging(), false);
    // Moves without a press change nothing.
    QTest::mouseMove(slider, QPoint(60, 10));
    EXPECT_EQ(form->player()->volume(), 0);
}

// Muting has to remember two values, the volume and the fill's width. The width can't be trusted
// to come back from the volume alone: 30 pixels give 35.3, stored as 35, and 35 percent of 85 is
// 29.75, which a truncating calculation would turn into 29.
TEST_F(ControlsTest, MuteRestoresTheVolumeAndTheExactFill)
{
    playAndWait(testmedia::videoWithAudio());
    QTest::mouseClick(control<ClickableImage>(form, "Image1"), Qt::LeftButton, {}, QPoint(30, 10));
    ASSERT_EQ(form->player()->volume(), 35);

    QTest::mouseClick(control<QToolButton>(form, "SpeedButton3"), Qt::LeftButton);
    EXPECT_FALSE(control<QToolButton>(form, "SpeedButton3")->isVisible());
    EXPECT_TRUE(control<QToolButton>(form, "SpeedButton10")->isVisible());
    EXPECT_EQ(form->player()->volume(), 0);
    EXPECT_EQ(control<ClickableImage>(form, "Image2")->width(), 0);

    // Pressing the slider while muted changes the volume at once and leaves
    // the crossed-out loudspeaker; unmuting brings back what muting saved.
    QTest::mouseClick(control<ClickableImage>(form, "Image1"), Qt::LeftButton, {}, QPoint(60, 10));
    // 60 * 100 / 85 is 70.6, rounded to 71.
    EXPECT_EQ(form->player()->volume(), 71);
    EXPECT_TRUE(control<QToolButton>(form, "SpeedButton10")->isVisible());

    QTest::mouseClick(control<QToolButton>(form, "SpeedButton10"), Qt::LeftButton);
    EXPECT_TRUE(control<QToolButton>(form, "SpeedButton3")->isVisible());
    EXPECT_FALSE(control<QToolButton>(form, "SpeedButton10")->isVisible());
    // 35 is the volume from before muting; the 71 set while muted is dropped.
    EXPECT_EQ(form->player()->volume(), 35);
    EXPECT_EQ(control<ClickableImage>(form, "Image2")->width(), 30);
}

// The play/pause pair shows the pause picture exactly while the engine plays
// something, whatever made it start or stop: a key, a menu, Stop, the end of
// the file, a file that fails, or the pair itself.
TEST_F(ControlsTest, ThePairShowsWhetherSomethingPlays)
{
    // Both buttons are read in the same poll, so the wait ends only when exactly one of them shows
    // and it is the right one.
    const auto pairShows = [&](bool playing) {
        return QTest::qWaitFor([&] {
            return control<QToolButton>(form, "SpeedButton9")->isVisible() == playing &&
                   control<QToolButton>(form, "SpeedButton1")->isVisible() == !playing;
        });
    };
    // The key goes to the native window and not to a chosen widget, so Qt delivers it by its usual
    // route through the focus.
    const auto key = [&] { QTest::keyClick(form->windowHandle(), Qt::Key_Space); };
    const auto menu = [&](const char *name) { control<QAction>(form, name)->trigger(); };
    const auto click = [&](const char *name) {
        QTest::mouseClick(control<QToolButton>(form, name), Qt::LeftButton);
    };
    EXPECT_TRUE(pairShows(false)) << "nothing is open yet";

    // The steps are one continuous session and depend on their order: each starts from the state
    // the one before it left. "MenuItem41" is triggered three times because it toggles, and ends
    // paused so that "MenuItem43" has something to start.
    const struct {
        const char *cause;
        std::function<void()> act;
        bool plays;
    } causes[] = {
        {"a file starts", [&] { playAndWait(testmedia::videoWithAudio(3)); }, true},
        {"Space", key, false},
        {"Space again", key, true},
        {"context menu Pause", [&] { menu("MenuItem41"); }, false},
        {"context menu Pause while paused", [&] { menu("MenuItem41"); }, true},
        {"context menu Pause once more", [&] { menu("MenuItem41"); }, false},
        {"context menu Play", [&] { menu("MenuItem43"); }, true},
        {"Stop", [&] { click("SpeedButton8"); }, false},
        {"the pair's play", [&] { click("SpeedButton1"); }, true},
        {"the pair's pause", [&] { click("SpeedButton9"); }, false},
        {"the pair's play again", [&] { click("SpeedButton1"); }, true},
        {"the end of the file", [] {}, false},
        {"another file", [&] { playAndWait(testmedia::videoWithAudio(2)); }, true},
        {"a file that fails",
         [&] {
             // The spy has to exist before the file is opened, or a failure reported at once would
             // be missed.
             QSignalSpy failed(form->player(), &MpvPlayer::playbackFailed);
             form->controller()->playFile(QStringLiteral("/nonexistent/missing.mkv"));
             ASSERT_TRUE(QTest::qWaitFor([&] { return !failed.isEmpty(); }, 15000));
         },
         false},
    };
    for (const auto &item : causes) {
        SCOPED_TRACE(item.cause);
        // A fatal assertion inside one of these lambdas leaves only the lambda; this wrapper
        // carries the failure on and ends the test.
        ASSERT_NO_FATAL_FAILURE(item.act());
        if (item.plays) {
            // No wait is needed here, as the engine's wrapper must report playing as soon as the
            // cause has acted; only the buttons are given time to follow.
            EXPECT_TRUE(form->player()->isPlaying());
            EXPECT_TRUE(pairShows(true));
        } else {
            // The end of the file comes by itself, within the clip's length.
            EXPECT_TRUE(QTest::qWaitFor([&] { return form->player()->isPaused(); }, 15000));
            EXPECT_TRUE(pairShows(false));
        }
    }
}

// No file is open: the duration is set by hand and the player's signal is emitted directly, so the
// arithmetic is tested without the engine's timing.
TEST_F(ControlsTest, ProgressFillAndTimes)
{
    form->resize(570, 400);
    QApplication::processEvents();
    // The widths expected below hold only for a bar of 430 pixels, which a window of 570 gives.
    ASSERT_EQ(control<QWidget>(form, "Panel1")->width(), 430);
    form->controller()->setDuration(60000);
    emit form->player()->positionChanged(30000);
    // 430 * 30000 / 60000 = 215.
    EXPECT_EQ(control<QWidget>(form, "Panel2")->width(), 215);
    EXPECT_EQ(control<QLabel>(form, "CurTime")->text(), QStringLiteral("00:00:30"));
    // 90000000 ms are 25 hours. The clock shows hours within one day, so it starts over and reads
    // one hour.
    emit form->player()->positionChanged(90000000);
    EXPECT_EQ(control<QLabel>(form, "CurTime")->text(), QStringLiteral("01:00:00"));
    // A duration of 0 is what an unknown length looks like to the division; the fill must then be
    // empty whatever the position.
    form->controller()->setDuration(0);
    emit form->player()->positionChanged(5000);
    EXPECT_EQ(control<QWidget>(form, "Panel2")->width(), 0);
}

// Panel2 is a child of Panel1 whose width is computed from the bar's whole 430 pixels, although
// only 428 lie inside the border. At the end of the file, and past it, the surplus must be cut off
// and not painted over the border.
TEST_F(ControlsTest, ProgressFillStaysInsideTheBarsBorder)
{
    form->resize(570, 400);
    QApplication::processEvents();
    form->controller()->setDuration(60000);
    const auto bar = [&](int32_t position) {
        emit form->player()->positionChanged(position);
        return control<QWidget>(form, "Panel1")->grab().toImage();
    };
    // The empty bar serves as the reference for the border, so the test needs no knowledge of the
    // border's colour.
    const QImage empty = bar(0);
    const QImage full = bar(60000);
    const QImage beyond = bar(90000); // wider than the bar
    const QRect inner = control<QWidget>(form, "Panel1")->contentsRect();
    ASSERT_EQ(inner, control<QWidget>(form, "Panel1")->rect().adjusted(1, 1, -1, -1))
        << "a one-pixel border";
    // The fill starts inside the border, at (1, 1) in the bar's coordinates.
    EXPECT_EQ(control<QWidget>(form, "Panel2")->pos(), inner.topLeft());
    const QColor fill = control<QWidget>(form, "Panel2")->palette().color(QPalette::Window);
    // The outermost rows and then the outermost columns are compared pixel by pixel with the empty
    // bar.
    for (const QImage *shot : {&full, &beyond}) {
        for (int x = 0; x < empty.width(); ++x) {
            for (const int y : {0, empty.height() - 1}) {
                ASSERT_EQ(shot->pixel(x, y), empty.pixel(x, y)) << "border at " << x << "," << y;
            }
        }
        for (int y = 0; y < empty.height(); ++y) {
            for (const int x : {0, empty.width() - 1}) {
                ASSERT_EQ(shot->pixel(x, y), empty.pixel(x, y)) << "border at " << x << "," << y;
            }
        }
        // The opposite corners prove that the fill covers the whole inner area up to its last
        // pixel; a fill made too short to spare the border would fail here.
        for (const QPoint corner : {inner.topLeft(), inner.bottomRight()}) {
            EXPECT_EQ(QColor(shot->pixel(corner)).name(), fill.name())
                << corner.x() << "," << corner.y();
        }
    }
}

// Position reports come several times a second, so a tick that changes neither the text nor the
// fill's width must cause no painting, and one that does must repaint no more than the change.
TEST_F(ControlsTest, TicksPaintOnlyWhatTheyChange)
{
    form->resize(570, 400);
    QApplication::processEvents();
    ASSERT_EQ(control<QWidget>(form, "Panel1")->width(), 430);
    // Counts paint events and the pixels they cover.
    struct PaintCounter : QObject {
        int paints = 0;
        qint64 pixels = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint) {
                ++paints;
                // The rectangles of a QRegion don't overlap, so their areas add up to the pixels
                // really asked for; the bounding rectangle could be larger.
                for (const QRect &rect : static_cast<QPaintEvent *>(event)->region()) {
                    pixels += qint64{rect.width()} * rect.height();
                }
            }
            // Returning false passes the event on, so the widgets still paint as usual while being
            // counted.
            return false;
        }
    };
    PaintCounter label;
    PaintCounter fill;
    PaintCounter bar;
    control<QLabel>(form, "CurTime")->installEventFilter(&label);
    control<QWidget>(form, "Panel2")->installEventFilter(&fill);
    control<QWidget>(form, "Panel1")->installEventFilter(&bar);
    // Sets the counters to zero, reports one position and lets the painting happen, so the numbers
    // afterwards belong to this tick alone. Events are processed twice to catch repaints that are
    // only requested during the first round.
    const auto tick = [&](int32_t position) {
        label.paints = fill.paints = bar.paints = 0;
        label.pixels = fill.pixels = bar.pixels = 0;
        emit form->player()->positionChanged(position);
        QApplication::processEvents();
        QApplication::processEvents();
    };

    // A two-hour film: the fill grows a pixel every 17 s, the text once a second.
    form->controller()->setDuration(2 * 3600 * 1000);
    tick(30000);
    // 430 * 30000 / 7200000 is 1.79, rounded to 2. This first tick changes both text and fill, so
    // its painting isn't judged; it sets the state the next ones are compared with.
    ASSERT_EQ(control<QWidget>(form, "Panel2")->width(), 2);
    // Seven ticks, from 30140 to 30980, all within the same second and all still rounding to a
    // width of 2.
    for (int32_t position = 30140; position < 31000; position += 140) {
        tick(position);
        EXPECT_EQ(label.paints + fill.paints + bar.paints, 0) << position;
    }
    tick(31000);
    EXPECT_EQ(control<QLabel>(form, "CurTime")->text(), QStringLiteral("00:00:31"));
    EXPECT_EQ(label.paints, 1);
    // At 31000 the width is 1.85, still 2, so the label is the only one with a reason to paint.
    EXPECT_EQ(fill.paints + bar.paints, 0);

    // A 60 s clip: about a pixel a tick. Only the strip gained is painted.
    form->controller()->setDuration(60000);
    tick(30000);
    ASSERT_EQ(control<QWidget>(form, "Panel2")->width(), 215);
    const int height = control<QWidget>(form, "Panel2")->height();
    // 430 * position / 60000, worked out by hand: 215.99, 217.01, 218.01.
    const struct {
        int32_t position;
        int width;
    } steps[] = {{30140, 216}, {30280, 217}, {30420, 218}};
    for (const auto &step : steps) {
        const int before = control<QWidget>(form, "Panel2")->width();
        tick(step.position);
        EXPECT_EQ(control<QWidget>(form, "Panel2")->width(), step.width) << step.position;
        // The limit is the area of the new strip: going from 215 to 216 allows one column of
        // `height` pixels. The bar's own painting counts too, since repainting the parent behind
        // the fill would cost just as much. The label is left out.
        EXPECT_LE(fill.pixels + bar.pixels, qint64{step.width - before} * height) << step.position;
    }
}

// At this width the slider lies over some of the buttons. Its rectangle covers them, but it may
// take a press only where its wedge is drawn.
TEST_F(ControlsTest, ButtonsUnderTheNarrowVolumeSliderTakeTheirPresses)
{
    form->resize(320, 400);
    QApplication::processEvents();
    ASSERT_EQ(form->width(), 320);
    ClickableImage *slider = control<ClickableImage>(form, "Image1");
    // Pressed where the window shows them, as the window's own input arrives.
    const auto press = [&](QWidget *widget, QPoint at) {
        // The press is sent to the window at the translated point, so Qt decides which widget lies
        // there. Sent straight to the slider, it would arrive there in any case and prove nothing.
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, widget->mapTo(form, at));
        QApplication::processEvents();
    };
    // Where the slider's wedge is drawn over a button, the slider keeps the press.
    QSignalSpy forward(control<QToolButton>(form, "SpeedButton2"), &QToolButton::clicked);
    const QPoint onWedge(45, 20);
    // Makes sure that the point lies over the button as well; otherwise the check that the button
    // stays unpressed would pass without an overlap.
    ASSERT_TRUE(control<QToolButton>(form, "SpeedButton2")
                    ->geometry()
                    .contains(slider->mapTo(control<QWidget>(form, "Panel3"), onWedge)));
    press(slider, onWedge);
    EXPECT_EQ(forward.size(), 0);
    // The slider took the press at x 45, and the fill follows it.
    EXPECT_EQ(control<ClickableImage>(form, "Image2")->width(), 45);
    // The presses below must leave this width alone, which shows that the slider did not react
    // along with the button.
    const int fillBefore = control<ClickableImage>(form, "Image2")->width();

    // Above the wedge the slider draws nothing and the buttons show through.
    const struct {
        QToolButton *button;
        QPoint onSlider;
    } cases[] = {{control<QToolButton>(form, "SpeedButton7"), {10, 10}},
                 {control<QToolButton>(form, "SpeedButton2"), {37, 12}}, // the button's middle
                 {control<QToolButton>(form, "SpeedButton4"), {64, 2}}};
    for (const auto &item : cases) {
        SCOPED_TRACE(item.button->objectName().toStdString());
        // Both this and the next check are needed for a real overlap: the point lies in the button
        // and in the slider's rectangle at once.
        ASSERT_TRUE(item.button->geometry().contains(
            slider->mapTo(control<QWidget>(form, "Panel3"), item.onSlider)));
        ASSERT_TRUE(slider->rect().contains(item.onSlider));
        QSignalSpy clicked(item.button, &QToolButton::clicked);
        press(slider, item.onSlider);
        EXPECT_EQ(clicked.size(), 1);
        EXPECT_EQ(control<ClickableImage>(form, "Image2")->width(), fillBefore)
            << "the slider took the press";
    }
}

TEST_F(ControlsTest, ClickOnTheBarSeeks)
{
    form->resize(570, 400);
    QApplication::processEvents();
    ASSERT_EQ(control<QWidget>(form, "Panel1")->width(), 430);
    // Video alone: 250 frames at 25 per second last exactly 10 s.
    playAndWait(testmedia::solidColour(QStringLiteral("0x336699")));
    ASSERT_EQ(form->controller()->duration(), 10000);
    // Paused, the position moves by seeking alone and can be compared exactly.
    form->player()->setPaused(true);
    // X * 10000 / 430, worked out by hand; both land on a frame.
    const struct {
        int x;
        Qt::MouseButton button;
        int32_t target;
    } cases[] = {
        {215, Qt::RightButton, 5000}, {43, Qt::LeftButton, 1000}, {387, Qt::MiddleButton, 9000}};
    for (const auto &item : cases) {
        SCOPED_TRACE(item.x);
        QTest::mouseClick(control<QWidget>(form, "Panel1"), item.button, {}, QPoint(item.x, 5));
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->player()->positionMs() == item.target; }))
            << form->player()->positionMs() << " for " << item.target;
    }
}

// Playback is paused first, so that the jumps forward and back can't be mistaken for ordinary
// progress.
TEST_F(ControlsTest, SeekButtonsAndSpeedMenu)
{
    playAndWait(testmedia::videoWithAudio());
    form->player()->setPaused(true);
    QTest::mouseClick(control<QToolButton>(form, "SpeedButton2"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->player()->positionMs() > 9000; }));
    QTest::mouseClick(control<QToolButton>(form, "SpeedButton7"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->player()->positionMs() < 100; }));

    QTest::mouseClick(control<QToolButton>(form, "SpeedButton5"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return control<QMenu>(form, "PopupMenu1")->isVisible(); }));
    // The menu's top left corner has to meet the button's bottom left corner, in screen
    // coordinates.
    EXPECT_EQ(control<QMenu>(form, "PopupMenu1")->pos(),
              control<QToolButton>(form, "SpeedButton5")
                  ->mapToGlobal(QPoint(0, control<QToolButton>(form, "SpeedButton5")->height())));
    control<QMenu>(form, "PopupMenu1")->actions().at(1)->trigger(); // "0.5x"
    // Triggering an action from code doesn't close the menu as a click on it would, so it is
    // hidden by hand.
    control<QMenu>(form, "PopupMenu1")->hide();
    // The engine takes the speed when it answers the request.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return form->player()->propertyDouble(mpvprop::Speed) == 0.5; }, 10000))
        << form->player()->propertyDouble(mpvprop::Speed);
}

// The engine draws into a native window of its own, which could swallow input before Qt sees it.
// Events made by QTest would go round that, so the X server is made to deliver them.
TEST_F(ControlsTest, PointerAndKeysOverThePlayingVideoReachTheWindow)
{
    // Real X input, as a person gives it, over the engine's own window.
    playAndWait(testmedia::videoWithAudio());
    // QProcess::execute() returns a negative number when the program can't be started or crashes,
    // so a missing xdotool fails the test too.
    const auto xdotool = [](const QStringList &args) {
        return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
    };
    const QPoint middle = form->player()->mapToGlobal(form->player()->rect().center());
    QSignalSpy moves(form->player(), &MpvPlayer::mouseMoved);
    ASSERT_TRUE(xdotool({"mousemove", QString::number(middle.x()), QString::number(middle.y())}));
    // The pointer may already have been at the middle, in which case the first command moves
    // nothing; the relative step makes sure of a movement.
    ASSERT_TRUE(xdotool({"mousemove_relative", "5", "5"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !moves.isEmpty(); })) << "no pointer moves";

    ASSERT_TRUE(xdotool({"key", "space"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->player()->isPaused(); }))
        << "Space was not seen";
    ASSERT_TRUE(xdotool({"key", "space"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->player()->isPlaying(); }));

    // Button 3 is the right button in X.
    ASSERT_TRUE(xdotool({"click", "3"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return control<QMenu>(form, "PopupMenu3")->isVisible(); }))
        << "no context menu";
    control<QMenu>(form, "PopupMenu3")->hide();
}

// Escape leaves fullscreen, so in a window it must not run the same restoring steps and move the
// window or change its bars.
TEST_F(ControlsTest, EscapeWhileWindowedDoesNothing)
{
    const QRect before = form->geometry();
    QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(form->isFullscreen());
    EXPECT_EQ(form->geometry(), before);
    EXPECT_TRUE(control<QWidget>(form, "StatusBar1")->isVisible());
}

// Follows one file into fullscreen and back, and checks three things that can go wrong separately:
// what the window reports, which bars are visible, and what is really on the screen.
TEST_F(ControlsTest, FullscreenInAndOutKeepsTheVideoPlaying)
{
    playAndWait(testmedia::solidColour(QStringLiteral("red")));
    const QRect windowed = form->geometry();
    // The engine draws into this native window. Were it made anew on the way, the id would change
    // and the picture could be lost, so the id is compared at the end.
    const WId videoWindow = form->player()->winId();
    const QRect screen = form->screen()->geometry();

    // The keys work whatever has the focus: here the playlist grid.
    form->playlistPanel()->show();
    form->activateWindow();
    control<QTableView>(form, "SG")->setFocus();
    QTest::keyClick(form->windowHandle(), Qt::Key_F);
    ASSERT_TRUE(form->isFullscreen());
    // The form's own state changes at once, but the window system applies the new size later, so
    // the geometry is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->geometry() == screen; }));
    EXPECT_FALSE(control<QWidget>(form, "Panel3")->isVisible());
    EXPECT_FALSE(control<QWidget>(form, "StatusBar1")->isVisible());
    EXPECT_FALSE(control<QMenuBar>(form, "MainMenu1")->isVisible());
    EXPECT_TRUE(form->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    // The playlist would otherwise lie over part of the screen that is searched for red.
    form->playlistPanel()->hide();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QImage shot = grabScreen();
        // Two opposite corners, each 40 pixels in, are enough to show that the picture reaches
        // across the screen.
        return isRed(shot, QPoint(40, screen.height() - 40)) &&
               isRed(shot, QPoint(screen.width() - 40, 40));
    })) << "the video does not fill the screen";

    // The control panel follows the pointer at the bottom edge.
    emit form->player()->mouseMoved({}, 100, form->height() - 10);
    EXPECT_TRUE(control<QWidget>(form, "Panel3")->isVisible());
    emit form->player()->mouseMoved({}, 100, 100);
    EXPECT_FALSE(control<QWidget>(form, "Panel3")->isVisible());

    QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(form->isFullscreen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->geometry() == windowed; }))
        << "back at " << form->geometry().x() << "," << form->geometry().y();
    EXPECT_TRUE(control<QWidget>(form, "Panel3")->isVisible());
    EXPECT_TRUE(control<QWidget>(form, "StatusBar1")->isVisible());
    EXPECT_TRUE(control<QMenuBar>(form, "MainMenu1")->isVisible());
    EXPECT_TRUE(form->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    // Windowed, the pointer at the bottom changes nothing.
    emit form->player()->mouseMoved({}, 100, form->height() - 10);
    EXPECT_TRUE(control<QWidget>(form, "Panel3")->isVisible());

    // The engine kept drawing into the same window all along.
    EXPECT_TRUE(form->player()->isInitialized());
    EXPECT_EQ(form->player()->winId(), videoWindow);
    const QPoint videoMiddle = form->player()->mapToGlobal(form->player()->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QImage shot = grabScreen();
        // The second condition matters as much as the first: the screen's top right corner must
        // have lost its red, or the fullscreen picture would still be standing there.
        return isRed(shot, videoMiddle) && !isRed(shot, QPoint(screen.width() - 20, 20));
    })) << "the video is not back in the window";
}

// The clips have different lengths and so are different files, which lets currentFile() tell which
// entry plays.
TEST_F(ControlsTest, TheEndOfAFilePlaysTheNextEntry)
{
    const QString first = testmedia::videoWithAudio(2);
    const QString second = testmedia::videoWithAudio(3);
    form->addToPlaylist(first, false);
    form->addToPlaylist(second, false);
    playAndWait(first);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return form->controller()->currentFile() == second; }, 15000));
    // The last entry ends: nothing follows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->player()->isPaused(); }, 15000));
    // Had the playlist started over after its last entry, this would be the first file again.
    EXPECT_EQ(form->controller()->currentFile(), second);
}

// The bounds are taken before the switch, because once fullscreen the window's geometry is the
// screen's. Storing that would make the next start open at the wrong size.
TEST_F(ControlsTest, ClosingWhileFullscreenStoresTheWindowedBounds)
{
    const QRect windowed = form->geometry();
    form->toggleFullscreen();
    ASSERT_TRUE(form->isFullscreen());
    close();
    const QByteArray text = readConfig();
    EXPECT_TRUE(text.contains(windowSection(windowed))) << text.constData();
}
