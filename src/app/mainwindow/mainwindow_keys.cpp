// The keys: one table binds them and lists them in Help › Keyboard shortcuts,
// so the list cannot tell of a key that does something else. The actions
// they run, and the feedback over the video for those that show nothing by
// themselves.
#include "mainwindow/displaytext.h"
#include "mainwindow/mainwindow.h"
#include "playback/playbackcontroller.h"
#include "widgets/volumeslider.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <mpvplayer/mpvplayer.h>

namespace {

constexpr int32_t SeekStepMs = 5000;
constexpr int32_t LongSeekStepMs = 60000;
constexpr int VolumeStep = 5;
// seekAndShow's way to say "to the start" rather than "by".
constexpr int32_t SeekToStart = std::numeric_limits<int32_t>::min();
// Long enough to read a word or two, short enough to be out of the way.
constexpr int32_t FeedbackMs = 1000;

} // namespace

// The menu item's own shortcut triggers it; a row without one runs `run`.
// A row marked `beforeControl` is the window's first of all, as those keys
// have always been: it acts and the key then goes on to the focused control.
struct MainWindow::KeyBinding {
    QKeySequence keys;
    const char *what; // marked for translation, translated where shown
    QAction *MainWindow::*menuItem = nullptr;
    void (*run)(MainWindow &window) = nullptr;
    bool beforeControl = false;
};

const std::vector<MainWindow::KeyBinding> &MainWindow::keyBindings()
{
    static const std::vector<KeyBinding> table = {
        {QKeySequence(Qt::Key_Space), QT_TR_NOOP("Pause or play"), nullptr,
         [](MainWindow &w) {
             if (!w.playSelectedEntry()) {
                 w.m_controller->togglePause();
             }
         },
         true},
        {QKeySequence(Qt::Key_F), QT_TR_NOOP("Fullscreen on or off"), nullptr,
         [](MainWindow &w) { w.toggleFullscreen(); }, true},
        {QKeySequence(Qt::Key_Escape), QT_TR_NOOP("Leave fullscreen"), nullptr,
         [](MainWindow &w) {
             if (w.m_fullscreen) {
                 w.leaveFullscreen();
             }
         },
         true},
        {QKeySequence(Qt::Key_S), QT_TR_NOOP("Screenshot"), nullptr,
         [](MainWindow &w) { w.m_screenshotAction->trigger(); }, true},
        {QKeySequence(Qt::Key_Left), QT_TR_NOOP("Back 5 seconds"), nullptr,
         [](MainWindow &w) { w.seekAndShow(-SeekStepMs); }},
        {QKeySequence(Qt::Key_Right), QT_TR_NOOP("Forward 5 seconds"), nullptr,
         [](MainWindow &w) { w.seekAndShow(SeekStepMs); }},
        {QKeySequence(Qt::SHIFT | Qt::Key_Left), QT_TR_NOOP("Back 1 minute"), nullptr,
         [](MainWindow &w) { w.seekAndShow(-LongSeekStepMs); }},
        {QKeySequence(Qt::SHIFT | Qt::Key_Right), QT_TR_NOOP("Forward 1 minute"), nullptr,
         [](MainWindow &w) { w.seekAndShow(LongSeekStepMs); }},
        {QKeySequence(Qt::Key_Home), QT_TR_NOOP("To the start"), nullptr,
         [](MainWindow &w) { w.seekAndShow(SeekToStart); }},
        {QKeySequence(Qt::Key_Up), QT_TR_NOOP("Volume up"), nullptr,
         [](MainWindow &w) { w.stepVolumeBy(VolumeStep); }},
        {QKeySequence(Qt::Key_Down), QT_TR_NOOP("Volume down"), nullptr,
         [](MainWindow &w) { w.stepVolumeBy(-VolumeStep); }},
        {QKeySequence(Qt::Key_M), QT_TR_NOOP("Mute or unmute"), nullptr,
         [](MainWindow &w) { w.toggleMuteByKey(); }},
        {QKeySequence(Qt::Key_BracketLeft), QT_TR_NOOP("Slower: the previous speed"), nullptr,
         [](MainWindow &w) { w.stepSpeedBy(-1); }},
        {QKeySequence(Qt::Key_BracketRight), QT_TR_NOOP("Faster: the next speed"), nullptr,
         [](MainWindow &w) { w.stepSpeedBy(1); }},
        {QKeySequence(Qt::Key_Backspace), QT_TR_NOOP("Normal speed"), nullptr,
         [](MainWindow &w) { w.resetSpeed(); }},
        {QKeySequence(Qt::Key_PageUp), QT_TR_NOOP("Previous playlist entry"), nullptr,
         [](MainWindow &w) { w.stepEntry(false); }},
        {QKeySequence(Qt::Key_PageDown), QT_TR_NOOP("Next playlist entry"), nullptr,
         [](MainWindow &w) { w.stepEntry(true); }},
        {QKeySequence(Qt::Key_Period), QT_TR_NOOP("One frame forward (paused)"), nullptr,
         [](MainWindow &w) { w.stepFrame(true); }},
        {QKeySequence(Qt::Key_Comma), QT_TR_NOOP("One frame back (paused)"), nullptr,
         [](MainWindow &w) { w.stepFrame(false); }},
        {QKeySequence(Qt::CTRL | Qt::Key_O), QT_TR_NOOP("Open a file"), &MainWindow::m_openAction},
        {QKeySequence(Qt::CTRL | Qt::Key_U), QT_TR_NOOP("Open from URL"),
         &MainWindow::m_openUrlAction},
        {QKeySequence(Qt::CTRL | Qt::Key_S), QT_TR_NOOP("Screenshot"),
         &MainWindow::m_screenshotAction},
        {QKeySequence(Qt::CTRL | Qt::Key_P), QT_TR_NOOP("Show or hide the playlist"), nullptr,
         [](MainWindow &w) { w.togglePlaylist(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_I), QT_TR_NOOP("Video info"),
         &MainWindow::m_detailsAction},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), QT_TR_NOOP("Quit"), &MainWindow::m_exitAction},
    };
    return table;
}

void MainWindow::bindKeys()
{
    for (const KeyBinding &binding : keyBindings()) {
        if (binding.beforeControl) {
            continue; // handleKey reads these from the table
        }
        QAction *action = nullptr;
        if (binding.menuItem) {
            action = this->*binding.menuItem;
        } else {
            action = new QAction(tr(binding.what), this);
            connect(action, &QAction::triggered, this, [this, run = binding.run] { run(*this); });
        }
        action->setShortcut(binding.keys);
        // On the window as well: a menu bar hidden in fullscreen takes its
        // items' shortcuts away with it.
        addAction(action);
    }
    // The focused control keeps the keys it uses itself (the grid its arrows,
    // a text field its letters): Qt asks it first, by ShortcutOverride, and
    // the filter answers for the grid.
}

bool MainWindow::isKeyOfFocusedControl(const QKeyEvent &event) const
{
    const QWidget *focus = QApplication::focusWidget();
    if (!focus) {
        return false;
    }
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        // Delete is the grid's own shortcut, which an override would silence.
        return focus == m_playlistGrid || focus == m_volumeSlider;
    case Qt::Key_Space:
        // A focused panel button is pressed by Space, as every button is.
        return focus->parentWidget() == m_controlPanel && qobject_cast<const QToolButton *>(focus);
    default:
        return false;
    }
}

void MainWindow::handleKey(const QKeyEvent &event)
{
    const QKeyCombination pressed(event.modifiers() & ~Qt::KeypadModifier,
                                  static_cast<Qt::Key>(event.key()));
    // A key bound as a shortcut reaches this point only when no shortcut
    // took it: the focused control asked for it, or Qt knows no active window
    // (no window manager made ours active) and so tries no shortcuts at all.
    // The table then acts here, unless the focused control uses the key.
    // A control's own key is its own even among the window's first keys.
    const bool controlOwnsKey = isKeyOfFocusedControl(event);
    const bool controlUsesKey =
        controlOwnsKey || qobject_cast<const QLineEdit *>(QApplication::focusWidget());
    for (const KeyBinding &binding : keyBindings()) {
        if (binding.keys[0] != pressed || controlOwnsKey ||
            (!binding.beforeControl && controlUsesKey)) {
            continue;
        }
        if (binding.menuItem) {
            (this->*binding.menuItem)->trigger();
        } else {
            binding.run(*this);
        }
        return;
    }
}

void MainWindow::showShortcuts()
{
    if (!m_shortcutsDialog) {
        auto *dialog = new QDialog(this);
        dialog->setObjectName(QStringLiteral("ShortcutsDialog"));
        dialog->setWindowTitle(tr("Keyboard shortcuts"));
        auto *list = new QTableWidget(0, 2, dialog);
        list->setObjectName(QStringLiteral("ShortcutList"));
        list->setHorizontalHeaderLabels({tr("Keys"), tr("What they do")});
        list->verticalHeader()->hide();
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        for (const KeyBinding &binding : keyBindings()) {
            const int row = list->rowCount();
            list->insertRow(row);
            list->setItem(row, 0,
                          new QTableWidgetItem(binding.keys.toString(QKeySequence::NativeText)));
            list->setItem(row, 1, new QTableWidgetItem(tr(binding.what)));
        }
        list->resizeColumnsToContents();
        list->horizontalHeader()->setStretchLastSection(true);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
        connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        auto *column = new QVBoxLayout(dialog);
        column->addWidget(list);
        column->addWidget(buttons);
        dialog->resize(420, 560);
        m_shortcutsDialog = dialog;
    }
    m_shortcutsDialog->show();
    m_shortcutsDialog->raise();
    m_shortcutsDialog->activateWindow();
}

void MainWindow::showFeedback(const QString &text)
{
    m_lastFeedback = text;
    m_player->showText(text, FeedbackMs);
    emit feedbackShown(text);
}

void MainWindow::seekAndShow(int32_t ms)
{
    if (m_controller->currentFile().isEmpty() || m_controller->duration() <= 0) {
        return;
    }
    // The engine reports the new position only once it got there: the text
    // names where the seek goes.
    const int64_t length = m_controller->duration();
    const int32_t target = ms == SeekToStart ? 0 : m_controller->seekBy(ms);
    if (ms == SeekToStart) {
        m_controller->seek(0);
    }
    showFeedback(
        tr("%1 / %2").arg(displaytext::formatTime(target), displaytext::formatTime(length)));
}

void MainWindow::stepVolumeBy(int delta)
{
    showFeedback(tr("Volume %1%").arg(m_controller->stepVolume(delta)));
}

void MainWindow::setVolumeByKey(int volume)
{
    m_controller->setVolume(static_cast<uint8_t>(std::clamp(volume, 0, 100)));
    showFeedback(tr("Volume %1%").arg(m_controller->volume()));
}

void MainWindow::toggleMuteByKey()
{
    m_controller->toggleMute();
    showFeedback(m_controller->isMuted() ? tr("Mute")
                                         : tr("Volume %1%").arg(m_controller->volume()));
}

void MainWindow::stepSpeedBy(int steps)
{
    showFeedback(tr("Speed %1").arg(displaytext::speedText(m_controller->stepSpeed(steps))));
}

void MainWindow::resetSpeed()
{
    m_controller->setSpeed(100);
    showFeedback(tr("Speed %1").arg(displaytext::speedText(100)));
}

void MainWindow::stepEntry(bool forward)
{
    if (forward ? m_controller->next() : m_controller->previous()) {
        const QString name =
            displaytext::visibleText(displaytext::fileNamePart(m_controller->currentFile()));
        showFeedback(forward ? tr("Next: %1").arg(name) : tr("Previous: %1").arg(name));
    } else {
        showFeedback(forward ? tr("End of the playlist") : tr("Start of the playlist"));
    }
}

void MainWindow::stepFrame(bool forward)
{
    m_controller->stepFrame(forward);
    showFeedback(forward ? tr("Frame forward") : tr("Frame back"));
}
