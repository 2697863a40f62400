// The transport buttons, progress bar, volume slider, speed menu, the video
// area's context menu and the keys.
#include "mainwindow/displaytext.h"
#include "mainwindow/mainwindow.h"
#include "playback/playbackcontroller.h"
#include "widgets/clickableimage.h"
#include "widgets/seekpreview.h"
#include "widgets/splitterbar.h"
#include "widgets/volumeslider.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <mpvplayer/mpvplayer.h>
#include <utility>

namespace {

// How often a drag along the progress bar may seek: the engine is given time
// to get somewhere before it is sent on, and the place reached last wins.
constexpr int BarDragSeekIntervalMs = 60;

} // namespace

void MainWindow::connectControls()
{
    for (QToolButton *pair : {m_playButton, m_pauseButton}) {
        connect(pair, &QToolButton::clicked, this, [this] {
            if (!playSelectedEntry()) {
                m_controller->togglePause();
            }
        });
    }
    for (QToolButton *pair : {m_muteButton, m_unmuteButton}) {
        connect(pair, &QToolButton::clicked, m_controller, &PlaybackController::toggleMute);
    }
    connect(m_stopButton, &QToolButton::clicked, m_controller, &PlaybackController::stop);
    connect(m_backButton, &QToolButton::clicked, m_controller,
            [this] { m_controller->seekBy(-10000); });
    connect(m_forwardButton, &QToolButton::clicked, m_controller,
            [this] { m_controller->seekBy(10000); });
    connect(m_playlistButton, &QToolButton::clicked, this, &MainWindow::togglePlaylist);
    connect(m_speedButton, &QToolButton::clicked, this, &MainWindow::showSpeedMenu);
    connect(m_fullscreenButton, &QToolButton::clicked, this, &MainWindow::toggleFullscreen);
    for (QAction *item : m_speedMenu->actions()) {
        connect(item, &QAction::triggered, this, [this, item] { chooseSpeed(item); });
    }
    connect(m_popupPlayAction, &QAction::triggered, this, [this] {
        if (!playSelectedEntry()) {
            m_controller->play();
        }
    });
    // Pause as the pair: a paused file plays on.
    connect(m_popupPauseAction, &QAction::triggered, m_controller,
            &PlaybackController::togglePause);
    connect(m_popupFullscreenAction, &QAction::triggered, m_fullscreenButton, &QToolButton::click);
    connect(m_popupScreenshotAction, &QAction::triggered, m_screenshotAction, &QAction::trigger);

    for (ClickableImage *image :
         std::initializer_list<ClickableImage *>{m_volumeSlider, m_volumeFill}) {
        connect(image, &ClickableImage::pressed, this, &MainWindow::pressVolumeSlider);
        connect(image, &ClickableImage::dragged, this, &MainWindow::dragVolumeSlider);
        connect(image, &ClickableImage::released, this, [this] { m_volumeDragging = false; });
    }
    connect(m_volumeSlider, &VolumeSlider::stepRequested, this, &MainWindow::stepVolumeBy);
    connect(m_volumeSlider, &VolumeSlider::valueRequested, this, &MainWindow::setVolumeByKey);
    // The application-wide filter below sees the bar's events as well.
    m_progressBar->setMouseTracking(true);
    m_progressFill->setMouseTracking(true);
    m_barSeekTimer = new QTimer(this);
    m_barSeekTimer->setSingleShot(true);
    m_barSeekTimer->setInterval(BarDragSeekIntervalMs);
    connect(m_barSeekTimer, &QTimer::timeout, this, [this] {
        if (m_pendingBarX) {
            seekToBar(*std::exchange(m_pendingBarX, std::nullopt));
            m_barSeekTimer->start();
        }
    });
    m_speedButton->setToolTip(tr("Speed: %1").arg(displaytext::speedText(m_controller->speed())));
    bindKeys();

    connect(m_player, &MpvPlayer::mouseMoved, this, &MainWindow::revealControlsNearBottom);

    // The window sees every key before the control that has the focus. The
    // filter sits on the application because the native window is made later.
    qApp->installEventFilter(this);
}

void MainWindow::connectController()
{
    const PlaybackController *controller = m_controller;
    m_volumeSlider->setValue(controller->volume());
    connect(controller, &PlaybackController::playingChanged, this, &MainWindow::showPlaying);
    connect(controller, &PlaybackController::mutedChanged, this, &MainWindow::showMuted);
    connect(controller, &PlaybackController::volumeChanged, this, &MainWindow::showVolume);
    connect(controller, &PlaybackController::durationChanged, this, &MainWindow::showDuration);
    connect(controller, &PlaybackController::positionChanged, this, &MainWindow::showPosition);
    connect(controller, &PlaybackController::filtersChanged, this, &MainWindow::updateFilterChecks);
    connect(controller, &PlaybackController::speedChanged, this, &MainWindow::showSpeed);
    connect(controller, &PlaybackController::currentFileChanged, this,
            &MainWindow::showStartedFile);
    connect(controller, &PlaybackController::currentFileChanged, m_seekPreview,
            &SeekPreview::setFile);
    connect(controller, &PlaybackController::refused, this, &MainWindow::showRefusal);
    connect(controller, &PlaybackController::failed, this, &MainWindow::showPlaybackFailure);
    connect(controller, &PlaybackController::opening, this, [this](const QString &path) {
        showInStrip(
            tr("Opening %1\u2026").arg(displaytext::visibleText(displaytext::fileNamePart(path))),
            path);
    });
    // A file that starts takes the words about the one before away; one that
    // opened, or was given up, takes away "Opening NAME…". A failure says why
    // right after.
    connect(controller, &PlaybackController::loadingChanged, this, &MainWindow::clearStrip);
}

void MainWindow::showPlaying(bool playing)
{
    swapPair(playing ? m_pauseButton : m_playButton, playing ? m_playButton : m_pauseButton);
}

void MainWindow::swapPair(QToolButton *shown, QToolButton *hidden)
{
    shown->setVisible(true);
    // A button pressed by Space hands the focus to the one in its place, not
    // to the next control, so that Space presses that one next.
    if (hidden->hasFocus()) {
        shown->setFocus(Qt::OtherFocusReason);
    }
    hidden->setVisible(false);
}

void MainWindow::showMuted(bool muted)
{
    // Muting hears of it before the volume goes to 0, unmuting after the
    // volume came back.
    if (muted) {
        m_fillWidthBeforeMute = m_volumeFill->width();
    } else {
        m_volumeFill->resize(m_fillWidthBeforeMute, m_volumeFill->height());
    }
    swapPair(muted ? m_unmuteButton : m_muteButton, muted ? m_muteButton : m_unmuteButton);
}

void MainWindow::showVolume(uint8_t volume)
{
    m_volumeSlider->setValue(volume);
    m_volumeFill->resize(displaytext::roundedRatio(int64_t{m_volumeSlider->width()} * volume, 100),
                         m_volumeFill->height());
}

void MainWindow::showDuration(int64_t ms)
{
    m_durationLabel->setText(displaytext::formatTime(ms));
}

void MainWindow::showInStrip(const QString &text, const QString &fullName)
{
    m_playbackErrorLabel->setText(text);
    m_playbackErrorLabel->setToolTip(displaytext::visibleText(fullName));
    if (!m_statusStrip->isVisible()) {
        showNotice(text); // fullscreen hides the strip
    }
}

void MainWindow::clearStrip()
{
    m_playbackErrorLabel->clear();
    m_playbackErrorLabel->setToolTip(QString());
}

void MainWindow::showPlaybackFailure(const QString &path, const QString &reason)
{
    showInStrip(tr("Cannot play %1: %2")
                    .arg(displaytext::visibleText(displaytext::fileNamePart(path)), reason),
                path);
}

void MainWindow::showRefusal(const QString &path, const QString &reason)
{
    // The whole name is shown, since its last part ("3" of "fdclose://3")
    // says little.
    showInStrip(tr("Cannot play %1: %2").arg(displaytext::visibleText(path), reason), path);
}

void MainWindow::showSpeedMenu()
{
    m_speedMenu->popup(m_speedButton->mapToGlobal(QPoint(0, m_speedButton->height())));
}

void MainWindow::chooseSpeed(QAction *item)
{
    m_controller->setSpeed(static_cast<uint16_t>(item->data().toInt()));
    showFeedback(tr("Speed %1").arg(displaytext::speedText(m_controller->speed())));
}

void MainWindow::showSpeed(uint16_t percent)
{
    for (QAction *item : m_speedMenu->actions()) {
        item->setChecked(item->data().toInt() == percent);
    }
    m_speedButton->setToolTip(tr("Speed: %1").arg(displaytext::speedText(percent)));
}

void MainWindow::setVolumeFromSlider(int x)
{
    const int volume =
        std::clamp(displaytext::roundedRatio(int64_t{x} * 100, m_volumeSlider->width()), 0, 100);
    m_controller->setVolume(static_cast<uint8_t>(volume));
    // The fill follows the pointer, past the slider's end too.
    m_volumeFill->resize(std::max(0, x), m_volumeFill->height());
}

void MainWindow::pressVolumeSlider(int x)
{
    setVolumeFromSlider(x);
    m_volumeDragging = true;
}

void MainWindow::dragVolumeSlider(int x)
{
    if (m_volumeDragging) {
        setVolumeFromSlider(x);
    }
}

void MainWindow::seekToBar(int x)
{
    m_controller->seek(
        displaytext::roundedRatio(int64_t{x} * m_controller->duration(), m_progressBar->width()));
}

void MainWindow::showPosition(int32_t position)
{
    m_progressFill->resize(displaytext::roundedRatio(int64_t{m_progressBar->width()} * position,
                                                     m_controller->duration()),
                           m_progressFill->height());
    // The label shows whole seconds and most ticks move the position by a
    // fraction of one: the text is made only when the second changes.
    const int64_t second = position < 0 ? (int64_t{position} - 999) / 1000 : position / 1000;
    if (second != m_shownSecond) {
        m_shownSecond = second;
        m_positionLabel->setText(displaytext::formatTime(position));
    }
}

void MainWindow::revealControlsNearBottom(Qt::KeyboardModifiers, int, int y)
{
    if (m_statusStrip->isVisible()) {
        return;
    }
    m_controlPanel->setVisible(y > height() - m_controlPanel->height());
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Every key reaches the native window once, before it goes on to the
        // focused control (and, ignored, to its parents); it is not swallowed.
        if (isOwnNativeWindow(watched)) {
            handleKey(*static_cast<QKeyEvent *>(event));
        }
        break;
    case QEvent::ShortcutOverride:
        // Accepted, the key goes to the focused control instead of the
        // window's shortcuts.
        if (isKeyOfFocusedControl(*static_cast<QKeyEvent *>(event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (watched == m_progressBar) {
            showBarFocus(event->type() == QEvent::FocusIn);
        }
        break;
    case QEvent::MouseButtonPress:
        if (watched == m_progressBar || watched == m_progressFill) {
            seekToBar(static_cast<QMouseEvent *>(event)->position().toPoint().x());
            m_barDragging = true;
            return true;
        }
        break;
    default:
        if (auto *widget = qobject_cast<QWidget *>(watched); widget && handleMouse(widget, event)) {
            return true;
        }
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::isOwnNativeWindow(const QObject *object) const
{
    // Keys typed over the video arrive at the player's own native window, a
    // child of ours.
    for (auto *window = qobject_cast<const QWindow *>(object); window; window = window->parent()) {
        if (window == windowHandle()) {
            return true;
        }
    }
    return false;
}
