// The control panel for keyboards and assistive technology: what each
// picture-only control is called and does, and the order Tab reaches them in.
#include "mainwindow/mainwindow.h"
#include "widgets/volumeslider.h"

#include <QKeySequence>
#include <QToolButton>

void MainWindow::describeControls()
{
    const struct {
        QWidget *control;
        QString name;
        QString description;
        QKeySequence keys; // shown in the tool tip
        bool toolTip;
    } controls[] = {
        // The bar's tool tip is the time under the pointer.
        {m_progressBar,
         tr("Position"),
         tr("Where playback stands in the file. Click or drag to go elsewhere; Left and Right "
            "go 5 seconds back and forward."),
         {},
         false},
        {m_playButton, tr("Play"), tr("Plays the file."), QKeySequence(Qt::Key_Space), true},
        {m_pauseButton, tr("Pause"), tr("Pauses playback."), QKeySequence(Qt::Key_Space), true},
        {m_stopButton, tr("Stop"), tr("Stops playback."), {}, true},
        {m_backButton, tr("Back 10 seconds"), tr("Goes 10 seconds back in the file."), {}, true},
        {m_forwardButton,
         tr("Forward 10 seconds"),
         tr("Goes 10 seconds forward in the file."),
         {},
         true},
        {m_playlistButton, tr("Playlist"), tr("Shows or hides the playlist."),
         QKeySequence(Qt::CTRL | Qt::Key_P), true},
        {m_volumeSlider,
         tr("Volume"),
         tr("Sets the volume from 0 to 100 percent. The arrow keys change it by 5; Home and End "
            "set 0 and 100."),
         {},
         true},
        {m_muteButton, tr("Mute"), tr("Turns the sound off."), QKeySequence(Qt::Key_M), true},
        {m_unmuteButton, tr("Unmute"), tr("Turns the sound back on."), QKeySequence(Qt::Key_M),
         true},
        // Its tool tip names the speed that plays.
        {m_speedButton, tr("Speed"), tr("Chooses the playback speed from a menu."), {}, false},
        {m_fullscreenButton, tr("Fullscreen"), tr("Shows the video on the whole screen."),
         QKeySequence(Qt::Key_F), true},
    };
    QWidget *previous = nullptr;
    for (const auto &control : controls) {
        control.control->setAccessibleName(control.name);
        control.control->setAccessibleDescription(control.description);
        if (control.toolTip) {
            control.control->setToolTip(
                control.keys.isEmpty()
                    ? control.name
                    : tr("%1 (%2)").arg(control.name,
                                        control.keys.toString(QKeySequence::NativeText)));
        }
        control.control->setFocusPolicy(Qt::TabFocus);
        // Pairs that share a place (play and pause, mute and unmute) follow
        // each other; Tab passes over the hidden one.
        if (previous) {
            setTabOrder(previous, control.control);
        }
        previous = control.control;
    }
    // The fill lies over the slider and is part of it.
    m_volumeFill->setToolTip(m_volumeSlider->toolTip());
}

void MainWindow::showBarFocus(bool focused)
{
    // The sunken border takes the focus colour: the bar draws no focus frame
    // of its own.
    QPalette palette = m_progressBar->palette();
    const QPalette plain = m_progressBar->parentWidget()->palette();
    for (const QPalette::ColorRole role : {QPalette::Light, QPalette::Dark, QPalette::Mid}) {
        palette.setColor(role, focused ? plain.color(QPalette::Highlight) : plain.color(role));
    }
    m_progressBar->setPalette(palette);
}
