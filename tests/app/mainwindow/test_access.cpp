// The control panel for keyboards and assistive technology: what each
// control is called, the order Tab reaches them in, and the volume slider's
// keys and value as assistive technology reads them.
#include "controls.h"
#include "media.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QToolButton>
#include <string>
#include <vector>

namespace {

class WindowAccessTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        create();
    }

    static std::string FocusName()
    {
        const QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName().toStdString() : std::string("(none)");
    }

    // Gives the control the focus as a Tab would, and waits until it has it.
    void Focus(const char *name)
    {
        auto *widget = control<QWidget>(form, name);
        widget->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget->hasFocus(); })) << FocusName();
    }

    // Paused at ms, the engine settled there.
    void PauseAt(int32_t ms)
    {
        form->player()->setPaused(true);
        form->controller()->seek(ms);
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->player()->positionMs() == ms; }, 10000))
            << form->player()->positionMs();
    }
};

} // namespace

// Each picture-only control, the volume slider and the progress bar say what
// they are to assistive technology, with a description, and the pictures a
// tool tip.
TEST_F(WindowAccessTest, EachControlHasANameADescriptionAndAToolTip)
{
    show();
    const struct {
        const char *objectName;
        const char *name;
        const char *toolTip; // nullptr: the control shows something else there
    } cases[] = {
        {"Panel1", "Position", nullptr},
        {"SpeedButton1", "Play", "Play (Space)"},
        {"SpeedButton9", "Pause", "Pause (Space)"},
        {"SpeedButton8", "Stop", "Stop"},
        {"SpeedButton7", "Back 10 seconds", "Back 10 seconds"},
        {"SpeedButton2", "Forward 10 seconds", "Forward 10 seconds"},
        {"SpeedButton4", "Playlist", "Playlist (Ctrl+P)"},
        {"Image1", "Volume", "Volume"},
        {"SpeedButton3", "Mute", "Mute (M)"},
        {"SpeedButton10", "Unmute", "Unmute (M)"},
        {"SpeedButton5", "Speed", "Speed: 1x"},
        {"SpeedButton6", "Fullscreen", "Fullscreen (F)"},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.objectName);
        auto *widget = control<QWidget>(form, item.objectName);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromLatin1(item.name));
        EXPECT_FALSE(accessible->text(QAccessible::Description).isEmpty());
        if (item.toolTip) {
            EXPECT_EQ(widget->toolTip(), QString::fromLatin1(item.toolTip));
        }
    }
    // The fill lies over the slider: pointing at it says the same.
    EXPECT_EQ(control<QWidget>(form, "Image2")->toolTip(), QLatin1String("Volume"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(control<QWidget>(form, "Image1"))->role(),
              QAccessible::Slider);
}

// Tab from the first control of the panel reaches every visible one in the
// order they stand, left to right, the bar above first; Shift+Tab goes back.
TEST_F(WindowAccessTest, TabReachesEveryControlInTheOrderTheyStand)
{
    showActive();
    const std::vector<std::string> expected = {
        "Panel1",       "SpeedButton1", "SpeedButton8", "SpeedButton7", "SpeedButton2",
        "SpeedButton4", "Image1",       "SpeedButton3", "SpeedButton5", "SpeedButton6"};
    Focus("Panel1");
    std::vector<std::string> reached = {FocusName()};
    for (size_t i = 1; i < expected.size(); ++i) {
        pressKey(Qt::Key_Tab);
        reached.push_back(FocusName());
    }
    EXPECT_EQ(reached, expected);

    std::vector<std::string> back = {FocusName()};
    for (size_t i = 1; i < expected.size(); ++i) {
        pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        back.push_back(FocusName());
    }
    EXPECT_EQ(back, std::vector<std::string>(expected.rbegin(), expected.rend()));
}

// Space presses the focused button alone, and the window's own Space (pause
// or play) does not act as well. The pause button gives its place and the
// focus to the play button and back, so Space on it pauses and plays in turn.
TEST_F(WindowAccessTest, SpacePressesTheFocusedButtonAlone)
{
    showActive();
    playAndWait(testmedia::videoWithAudio(30));
    form->controller()->seek(20000);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !form->player()->isPaused() && form->player()->positionMs() >= 20000; },
        10000));
    Focus("Panel1");
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(FocusName(), "SpeedButton9");
    pressKey(Qt::Key_Space);
    EXPECT_TRUE(form->player()->isPaused());
    EXPECT_EQ(FocusName(), "SpeedButton1");
    pressKey(Qt::Key_Space);
    EXPECT_FALSE(form->player()->isPaused());
    EXPECT_EQ(FocusName(), "SpeedButton9");

    pressKey(Qt::Key_Tab);
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(FocusName(), "SpeedButton7");
    pressKey(Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const int32_t at = form->player()->positionMs();
            return at >= 10000 && at < 15000;
        },
        10000))
        << form->player()->positionMs();
    EXPECT_FALSE(form->player()->isPaused());
}

// The focused volume slider keeps the arrows, Home and End (which otherwise
// seek and change the volume for the whole window) and tells its value
// through the accessible value interface.
TEST_F(WindowAccessTest, FocusedSliderTakesItsKeysAndReportsItsValue)
{
    showActive();
    playAndWait(testmedia::videoWithAudio(150));
    PauseAt(70000);
    form->controller()->setVolume(50);
    Focus("Image1");

    QAccessibleInterface *accessible =
        QAccessible::queryAccessibleInterface(control<QWidget>(form, "Image1"));
    ASSERT_NE(accessible, nullptr);
    QAccessibleValueInterface *value = accessible->valueInterface();
    ASSERT_NE(value, nullptr) << "the slider tells assistive technology no value";
    EXPECT_EQ(value->currentValue().toInt(), 50);
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 100);

    const struct {
        Qt::Key key;
        int volume;
    } cases[] = {{Qt::Key_Right, 55}, {Qt::Key_Right, 60}, {Qt::Key_Left, 55}, {Qt::Key_Up, 60},
                 {Qt::Key_Down, 55},  {Qt::Key_End, 100},  {Qt::Key_Home, 0},  {Qt::Key_Up, 5}};
    for (const auto &item : cases) {
        SCOPED_TRACE(QKeySequence(item.key).toString().toStdString());
        pressKey(item.key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->player()->volume() == item.volume; }, 10000))
            << int(form->player()->volume());
        EXPECT_EQ(value->currentValue().toInt(), item.volume);
        EXPECT_EQ(FocusName(), "Image1");
    }
    // None of them sought (5 s, or to the start); the pause may settle a
    // few milliseconds on.
    EXPECT_NEAR(form->player()->positionMs(), 70000, 1000);
    EXPECT_EQ(form->lastFeedback(), QLatin1String("Volume 5%"));

    // Assistive technology sets a volume as the keys do.
    value->setCurrentValue(30);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->player()->volume() == 30; }, 10000));
    EXPECT_EQ(value->currentValue().toInt(), 30);
}
