// The keys, the mouse gestures and the feedback over the video, driven as a
// person drives them, on the real window with the real engine.
#include "controls.h"
#include "media.h"
#include "playlist/playlistpanel.h"
#include "windowfixture.h"

#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>
#include <functional>
#include <set>

namespace {

class WindowKeysTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        create();
    }

    // Paused at ms, the engine settled there.
    void PauseAt(int32_t ms)
    {
        form->player()->setPaused(true);
        form->controller()->seek(ms);
        ASSERT_TRUE(PositionBecomes(ms)) << form->player()->positionMs();
    }

    // As PauseAt, and the seek finished: the engine drops a frame step that
    // comes while it is still seeking. The seek goes out without waiting, so
    // the engine may not have begun it yet: the frame is read first, which
    // only moves once the seek has begun, and then whether it has ended.
    // Read the other way round, "not seeking" could come from before the
    // seek began and the frame from just after.
    void PauseAtFrame(int32_t ms)
    {
        PauseAt(ms);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return Frame() == ms / 40 &&
                       form->player()->propertyString("seeking") == QLatin1String("no");
            },
            10000));
    }

    // Within a frame: the clip's video frames sit 11 ms after the whole
    // 40 ms (its audio starts at 0), and after a seek the engine reports the
    // target or the frame it landed on, depending on which stream restarted
    // first.
    bool PositionBecomes(int32_t ms, int32_t slack = 40)
    {
        return QTest::qWaitFor([&] { return std::abs(form->player()->positionMs() - ms) <= slack; },
                               10000);
    }

    double Speed() { return form->player()->propertyDouble("speed"); }
    int64_t Frame() { return form->player()->propertyInt64("estimated-frame-number"); }

    void Wheel(QWidget *target, int notches)
    {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, notches * 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
    }
};

} // namespace

// Every key of the table and what it does to the engine.
TEST_F(WindowKeysTest, EachKeyActsOnTheEngine)
{
    showActive();
    playAndWait(testmedia::videoWithAudio(150));
    ASSERT_NEAR(form->controller()->duration(), 150000, 100);

    const struct {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<void()> before;
        std::function<bool()> after;
    } cases[] = {
        {"Right", Qt::Key_Right, Qt::NoModifier, [&] { PauseAt(70000); },
         [&] { return PositionBecomes(75000); }},
        {"Left", Qt::Key_Left, Qt::NoModifier, [&] { PauseAt(70000); },
         [&] { return PositionBecomes(65000); }},
        {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier, [&] { PauseAt(70000); },
         [&] { return PositionBecomes(130000); }},
        {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier, [&] { PauseAt(70000); },
         [&] { return PositionBecomes(10000); }},
        {"Home", Qt::Key_Home, Qt::NoModifier, [&] { PauseAt(70000); },
         [&] { return PositionBecomes(0); }},
        {"Up", Qt::Key_Up, Qt::NoModifier, [&] { form->controller()->setVolume(50); },
         [&] { return form->player()->volume() == 55; }},
        {"Down", Qt::Key_Down, Qt::NoModifier, [&] { form->controller()->setVolume(50); },
         [&] { return form->player()->volume() == 45; }},
        {"M mutes", Qt::Key_M, Qt::NoModifier, [&] { form->controller()->setVolume(50); },
         [&] { return form->player()->volume() == 0 && form->controller()->isMuted(); }},
        {"M unmutes", Qt::Key_M, Qt::NoModifier, [] {},
         [&] { return form->player()->volume() == 50 && !form->controller()->isMuted(); }},
        {"]", Qt::Key_BracketRight, Qt::NoModifier, [&] { form->controller()->setSpeed(100); },
         [&] { return Speed() == 1.25; }},
        {"[", Qt::Key_BracketLeft, Qt::NoModifier, [&] { form->controller()->setSpeed(100); },
         [&] { return Speed() == 0.75; }},
        {"] at the top", Qt::Key_BracketRight, Qt::NoModifier,
         [&] { form->controller()->setSpeed(400); }, [&] { return Speed() == 4.0; }},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, [&] { form->controller()->setSpeed(150); },
         [&] { return Speed() == 1.0; }},
        {".", Qt::Key_Period, Qt::NoModifier, [&] { PauseAtFrame(70000); },
         [&] { return Frame() == 1751 && form->player()->isPaused(); }},
        {",", Qt::Key_Comma, Qt::NoModifier, [&] { PauseAtFrame(70000); },
         [&] { return Frame() == 1749 && form->player()->isPaused(); }},
        {"Space", Qt::Key_Space, Qt::NoModifier, [&] { form->player()->setPaused(true); },
         [&] { return !form->player()->isPaused(); }},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.what);
        item.before();
        pressKey(item.key, item.modifiers);
        EXPECT_TRUE(QTest::qWaitFor(item.after, 10000))
            << "position " << form->player()->positionMs() << ", volume "
            << int(form->player()->volume()) << ", speed " << Speed() << ", frame " << Frame();
    }
}

// Page Down and Page Up step through the playlist, also while the grid has
// the focus; the grid keeps its arrows and Home, which then do not seek or
// change the volume.
TEST_F(WindowKeysTest, PageKeysStepThroughThePlaylistAndTheGridKeepsItsArrows)
{
    showActive();
    const QString first = testmedia::solidColour(QStringLiteral("red"));
    const QString second = testmedia::solidColour(QStringLiteral("blue"));
    form->addToPlaylist(first, true);
    form->addToPlaylist(second, true);
    playAndWait(first);

    const auto plays = [&](const QString &file) {
        return QTest::qWaitFor(
            [&] {
                return form->player()->fileName() == file && !form->controller()->isLoading() &&
                       form->controller()->duration() > 0;
            },
            15000);
    };
    pressKey(Qt::Key_PageDown);
    ASSERT_TRUE(plays(second)) << form->player()->fileName().toStdString() << " active "
                               << (QApplication::activeWindow() == form) << " focus "
                               << (QApplication::focusWidget()
                                       ? QApplication::focusWidget()->objectName().toStdString()
                                       : std::string("none"));
    pressKey(Qt::Key_PageUp);
    ASSERT_TRUE(plays(first)) << form->player()->fileName().toStdString() << " active "
                              << (QApplication::activeWindow() == form) << " focus "
                              << (QApplication::focusWidget()
                                      ? QApplication::focusWidget()->objectName().toStdString()
                                      : std::string("none"));
    PauseAt(5000);

    auto *grid = control<QTableView>(form, "SG");
    ASSERT_TRUE(grid->isVisible());
    grid->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }));
    grid->setCurrentIndex(grid->model()->index(0, 1));
    form->controller()->setVolume(50);
    pressKey(Qt::Key_Down);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    pressKey(Qt::Key_Up);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    // Ctrl+End and Ctrl+Home are the grid's own way to the last and first
    // row; End and Home alone move along its row, and the window would seek
    // on Home.
    pressKey(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->currentIndex().row(), grid->model()->rowCount() - 1);
    pressKey(Qt::Key_Home);
    pressKey(Qt::Key_End);
    pressKey(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    pressKey(Qt::Key_Right);
    pressKey(Qt::Key_Left);
    // Keys the window would have acted on take effect at once; a key that
    // reaches the engine shows after the next one does.
    pressKey(Qt::Key_BracketRight);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Speed() == 1.25; }));
    EXPECT_EQ(form->player()->volume(), 50);
    EXPECT_EQ(form->player()->positionMs(), 5000);

    // The other keys stay the window's while the grid has the focus.
    pressKey(Qt::Key_PageDown);
    EXPECT_TRUE(plays(second)) << form->player()->fileName().toStdString() << " active "
                               << (QApplication::activeWindow() == form) << " focus "
                               << (QApplication::focusWidget()
                                       ? QApplication::focusWidget()->objectName().toStdString()
                                       : std::string("none"));
}

// The Ctrl keys open what their menu items open, and the items show them.
TEST_F(WindowKeysTest, ControlKeysTriggerTheirMenuItems)
{
    showActive();
    const struct {
        const char *item;
        const char *keys;
    } items[] = {{"MenuItem2", "Ctrl+O"},
                 {"MenuItem8", "Ctrl+U"},
                 {"MenuItem22", "Ctrl+S"},
                 {"MenuItem23", "Ctrl+I"},
                 {"MenuItem4", "Ctrl+Q"}};
    for (const auto &item : items) {
        EXPECT_EQ(control<QAction>(form, item.item)->shortcut().toString(),
                  QLatin1String(item.keys))
            << item.item;
    }

    // Ctrl+O: the file dialog, answered "cancel".
    bool openShown = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *files = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            openShown = true;
            files->reject();
        }
    });
    answer.start(10);
    pressKey(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(openShown);
    answer.stop();

    // Ctrl+U and Ctrl+I: the URL and details dialogs.
    pressKey(Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return windows->urlDialog->isVisible(); }));
    windows->urlDialog->hide();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    pressKey(Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return windows->detailsDialog->isVisible(); }));
    windows->detailsDialog->hide();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));

    // Ctrl+P shows and hides the playlist.
    auto *grid = control<QTableView>(form, "SG");
    ASSERT_FALSE(grid->isVisible());
    pressKey(Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(grid->isVisible());
    pressKey(Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(grid->isVisible());

    // Ctrl+S: a screenshot, here refused for want of a video.
    QSignalSpy notices(form, &MainWindow::noticeShown);
    pressKey(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(notices.count(), 1);

    // Ctrl+Q closes the window as File › Exit does, in fullscreen too.
    form->enterFullscreen();
    QSignalSpy closed(form, &MainWindow::closed);
    pressKey(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(closed.count(), 1);
}

// Help › Keyboard shortcuts lists every key the issue names, each once.
TEST_F(WindowKeysTest, ShortcutsDialogListsEveryKey)
{
    showActive();
    control<QAction>(form, "MenuItemKeys")->trigger();
    auto *shortcuts = form->findChild<QDialog *>(QStringLiteral("ShortcutsDialog"));
    ASSERT_NE(shortcuts, nullptr);
    EXPECT_TRUE(shortcuts->isVisible());
    auto *list = control<QTableWidget>(shortcuts, "ShortcutList");
    std::multiset<QString> listed;
    for (int row = 0; row < list->rowCount(); ++row) {
        listed.insert(list->item(row, 0)->text());
        EXPECT_FALSE(list->item(row, 1)->text().isEmpty()) << row;
    }
    const std::multiset<QString> expected = {
        QStringLiteral("Space"),      QStringLiteral("F"),           QStringLiteral("Esc"),
        QStringLiteral("S"),          QStringLiteral("Left"),        QStringLiteral("Right"),
        QStringLiteral("Shift+Left"), QStringLiteral("Shift+Right"), QStringLiteral("Up"),
        QStringLiteral("Down"),       QStringLiteral("M"),           QStringLiteral("["),
        QStringLiteral("]"),          QStringLiteral("Backspace"),   QStringLiteral("PgUp"),
        QStringLiteral("PgDown"),     QStringLiteral("Home"),        QStringLiteral("."),
        QStringLiteral(","),          QStringLiteral("Ctrl+O"),      QStringLiteral("Ctrl+U"),
        QStringLiteral("Ctrl+Q"),     QStringLiteral("Ctrl+P"),      QStringLiteral("Ctrl+I"),
        QStringLiteral("Ctrl+S")};
    EXPECT_EQ(listed, expected);
}

TEST_F(WindowKeysTest, SpeedMenuMarksTheCurrentSpeed)
{
    showActive();
    auto *menu = control<QMenu>(form, "PopupMenu1");
    auto *button = control<QToolButton>(form, "SpeedButton5");
    const auto checked = [&] {
        QStringList texts;
        for (const QAction *item : menu->actions()) {
            if (item->isChecked()) {
                texts << item->text();
            }
        }
        return texts;
    };
    EXPECT_EQ(checked(), QStringList{QStringLiteral("1x")});
    EXPECT_EQ(button->toolTip(), QStringLiteral("Speed: 1x"));
    control<QAction>(form, "MenuItem14")->trigger();
    EXPECT_EQ(checked(), QStringList{QStringLiteral("1.5x")});
    EXPECT_EQ(button->toolTip(), QStringLiteral("Speed: 1.5x"));
    pressKey(Qt::Key_BracketLeft);
    EXPECT_EQ(checked(), QStringList{QStringLiteral("1.25x")});
    EXPECT_EQ(button->toolTip(), QStringLiteral("Speed: 1.25x"));
    form->controller()->setSpeed(25);
    EXPECT_EQ(checked(), QStringList{QStringLiteral("0.25x")});
    EXPECT_EQ(button->toolTip(), QStringLiteral("Speed: 0.25x"));
}

TEST_F(WindowKeysTest, MouseGestures)
{
    showActive();
    form->resize(570, 400);
    QApplication::processEvents();
    auto *bar = control<QWidget>(form, "Panel1");
    ASSERT_EQ(bar->width(), 430);
    // Video alone: 250 frames at 25 per second last exactly 10 s.
    playAndWait(testmedia::solidColour(QStringLiteral("0x336699")));
    ASSERT_EQ(form->controller()->duration(), 10000);
    PauseAt(0);

    // A double-click on the video enters fullscreen, another leaves it.
    QTest::mouseDClick(form->player(), Qt::LeftButton);
    EXPECT_TRUE(form->isFullscreen());
    QTest::mouseDClick(form->player(), Qt::LeftButton);
    EXPECT_FALSE(form->isFullscreen());

    // The wheel: 5 % a notch over the video and the volume slider.
    form->controller()->setVolume(50);
    Wheel(form->player(), 1);
    EXPECT_EQ(form->player()->volume(), 55);
    Wheel(form->player(), -3);
    EXPECT_EQ(form->player()->volume(), 40);
    Wheel(control<QWidget>(form, "Image1"), 2);
    EXPECT_EQ(form->player()->volume(), 50);
    // Over the progress bar, 5 s a notch.
    Wheel(bar, 1);
    EXPECT_TRUE(PositionBecomes(5000)) << form->player()->positionMs();
    Wheel(bar, -1);
    EXPECT_TRUE(PositionBecomes(0)) << form->player()->positionMs();

    // Hovering shows the time under the pointer: X * 10000 / 430, by hand.
    QTest::mouseMove(bar, QPoint(215, 5));
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::text() == QStringLiteral("00:00:05"); }))
        << QToolTip::text().toStdString();
    QTest::mouseMove(bar, QPoint(387, 5));
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::text() == QStringLiteral("00:00:09"); }))
        << QToolTip::text().toStdString();

    // A drag seeks while it moves, before any release; a burst of moves ends
    // where the last one went.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(43, 5));
    EXPECT_TRUE(PositionBecomes(1000, 50)) << form->player()->positionMs();
    QTest::mouseMove(bar, QPoint(301, 5));
    EXPECT_TRUE(PositionBecomes(7000, 50)) << form->player()->positionMs();
    for (int x = 300; x >= 86; x -= 2) {
        QTest::mouseMove(bar, QPoint(x, 5));
    }
    EXPECT_TRUE(PositionBecomes(2000, 50)) << form->player()->positionMs();
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(86, 5));
    // Moves after the release do not seek.
    QTest::mouseMove(bar, QPoint(387, 5));
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::text() == QStringLiteral("00:00:09"); }));
    EXPECT_TRUE(PositionBecomes(2000, 50)) << form->player()->positionMs();
}

// The text each action shows over the video: recorded as sent, and seen on
// the screen in the OpenGL output over a black clip.
TEST_F(WindowKeysTest, FeedbackTextsShowOverTheVideo)
{
    form->player()->setRendererMode(RenderMode::OpenGL);
    showActive();
    form->controller()->setVolume(45);
    const QString black = testmedia::solidColour(QStringLiteral("black"));
    const QString blue = testmedia::solidColour(QStringLiteral("blue"));
    form->addToPlaylist(black, false);
    form->addToPlaylist(blue, false);
    playAndWait(black);
    PauseAt(1000);
    // Nothing drawn over the clip yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return whitePixelsOverVideo() == 0; }, 10000));

    const struct {
        const char *expected;
        std::function<void()> act;
    } cases[] = {
        {"00:00:06 / 00:00:10", [&] { pressKey(Qt::Key_Right); }},
        {"00:00:00 / 00:00:10", [&] { pressKey(Qt::Key_Left, Qt::ShiftModifier); }},
        {"00:00:05 / 00:00:10", [&] { pressKey(Qt::Key_Right); }},
        {"00:00:00 / 00:00:10", [&] { pressKey(Qt::Key_Home); }},
        {"Volume 50%", [&] { pressKey(Qt::Key_Up); }},
        {"Mute", [&] { pressKey(Qt::Key_M); }},
        {"Volume 50%", [&] { pressKey(Qt::Key_M); }},
        {"Volume 55%", [&] { Wheel(form->player(), 1); }},
        {"Speed 1.25x", [&] { pressKey(Qt::Key_BracketRight); }},
        {"Speed 1x", [&] { pressKey(Qt::Key_Backspace); }},
        {"Speed 2x", [&] { control<QAction>(form, "MenuItem10")->trigger(); }},
        {"Sharpen on", [&] { control<QAction>(form, "MenuItem26")->trigger(); }},
        {"Sharpen off", [&] { control<QAction>(form, "MenuItem26")->trigger(); }},
        {"Zoom 150%", [&] { control<QAction>(form, "MenuItem35")->trigger(); }},
        {"Zoom 100%", [&] { control<QAction>(form, "MenuItem33")->trigger(); }},
        {"Frame forward", [&] { pressKey(Qt::Key_Period); }},
        {"Frame back", [&] { pressKey(Qt::Key_Comma); }},
        {"Start of the playlist", [&] { pressKey(Qt::Key_PageUp); }},
    };
    for (const auto &item : cases) {
        SCOPED_TRACE(item.expected);
        QSignalSpy shown(form, &MainWindow::feedbackShown);
        item.act();
        ASSERT_EQ(shown.count(), 1);
        EXPECT_EQ(shown.at(0).at(0).toString(), QLatin1String(item.expected));
        // Seen on the screen, and gone again after about a second.
        EXPECT_TRUE(QTest::qWaitFor([&] { return whitePixelsOverVideo() > 20; }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return whitePixelsOverVideo() == 0; }, 5000));
    }

    // The next entry: its name.
    QSignalSpy shown(form, &MainWindow::feedbackShown);
    pressKey(Qt::Key_PageDown);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(0).toString(), QStringLiteral("Next: solid-blue.mkv"));
}

// Choosing an audio or subtitle track says which.
TEST_F(WindowKeysTest, TrackChoiceFeedback)
{
    showActive();
    playAndWait(testmedia::sixTracks());
    const auto choose = [&](const char *menu, const QString &text) {
        for (QAction *item : control<QMenu>(form, menu)->actions()) {
            if (item->text() == text) {
                item->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no item " << text.toStdString();
    };
    choose("MenuItem6", QStringLiteral("fra"));
    EXPECT_EQ(form->lastFeedback(), QStringLiteral("Audio: fra"));
    choose("MenuItem5", QStringLiteral("English"));
    EXPECT_EQ(form->lastFeedback(), QStringLiteral("Subtitles: English"));
    choose("MenuItem5", QStringLiteral("None"));
    EXPECT_EQ(form->lastFeedback(), QStringLiteral("Subtitles: None"));
}
