// The transport buttons, progress bar, volume slider, speed menu, the video
// area's context menu and the keys.
#include "mainwindow/displaytext.h"
#include "mainwindow/mainwindow.h"
#include "widgets/clickableimage.h"
#include "widgets/splitterbar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QWindow>
#include <mpvplayer/mpvplayer.h>

void MainWindow::connectControls()
{
    for (QToolButton *pair : {m_playButton, m_pauseButton}) {
        connect(pair, &QToolButton::clicked, this, &MainWindow::togglePause);
    }
    for (QToolButton *pair : {m_muteButton, m_unmuteButton}) {
        connect(pair, &QToolButton::clicked, this, &MainWindow::toggleMute);
    }
    connect(m_stopButton, &QToolButton::clicked, this, &MainWindow::stopPlayback);
    connect(m_backButton, &QToolButton::clicked, this, [this] { m_player->seek(-10000, false); });
    connect(m_forwardButton, &QToolButton::clicked, this, [this] { m_player->seek(10000, false); });
    connect(m_playlistButton, &QToolButton::clicked, this, &MainWindow::togglePlaylist);
    connect(m_speedButton, &QToolButton::clicked, this, &MainWindow::showSpeedMenu);
    connect(m_fullscreenButton, &QToolButton::clicked, this, &MainWindow::toggleFullscreen);
    for (QAction *item : m_speedMenu->actions()) {
        connect(item, &QAction::triggered, this, [this, item] { chooseSpeed(item); });
    }
    connect(m_popupPlayAction, &QAction::triggered, this, [this] { m_player->resume(false); });
    connect(m_popupPauseAction, &QAction::triggered, this, [this] { m_player->pause(); });
    connect(m_popupFullscreenAction, &QAction::triggered, m_fullscreenButton, &QToolButton::click);
    connect(m_popupScreenshotAction, &QAction::triggered, m_screenshotAction, &QAction::trigger);

    for (ClickableImage *image : {m_volumeSlider, m_volumeFill}) {
        connect(image, &ClickableImage::pressed, this, &MainWindow::pressVolumeSlider);
        connect(image, &ClickableImage::dragged, this, &MainWindow::dragVolumeSlider);
        connect(image, &ClickableImage::released, this, [this] { m_volumeDragging = false; });
    }
    m_progressBar->installEventFilter(this);
    m_progressFill->installEventFilter(this);

    connect(m_player, &MpvPlayer::playingChanged, this, &MainWindow::showPlaying);
    connect(m_player, &MpvPlayer::positionChanged, this, &MainWindow::showPosition);
    connect(m_player, &MpvPlayer::fileLoaded, this, &MainWindow::showLoadedFile);
    connect(m_player, &MpvPlayer::fileEnded, this, &MainWindow::handleFileEnd);
    connect(m_player, &MpvPlayer::playbackFailed, this, &MainWindow::showPlaybackFailure);
    connect(m_player, &MpvPlayer::mouseMoved, this, &MainWindow::revealControlsNearBottom);

    // The window sees every key before the control that has the focus. The
    // filter sits on the application because the native window is made later.
    qApp->installEventFilter(this);
}

void MainWindow::togglePause()
{
    if (m_player->isPaused()) {
        m_player->resume(false);
    } else {
        m_player->pause();
    }
}

void MainWindow::showPlaying(bool playing)
{
    // The pair follows the engine, whatever paused or started it: a key, a
    // menu, Stop, the end of a file, a failure, or the pair itself.
    m_pauseButton->setVisible(playing);
    m_playButton->setVisible(!playing);
}

void MainWindow::stopPlayback()
{
    if (m_loading) {
        // A file or URL still opening (a server that never answers, say) is
        // given up at once rather than when the network gives up on it, and
        // nothing is left to play.
        m_player->sendCommand({QStringLiteral("stop")});
        showNothingPlays();
        clearStrip();
    }
    m_player->stop();
}

void MainWindow::showNothingPlays()
{
    m_loading = false;
    m_duration = 0;
    m_durationLabel->setText(displaytext::formatTime(0));
    m_progressFill->resize(0, m_progressFill->height());
    m_positionLabel->setText(displaytext::formatTime(0));
    m_shownSecond = 0;
    // Paused, as Stop leaves a file: the engine's own state then says that
    // nothing plays, to the pair and to anyone who asks it.
    m_player->setPaused(true);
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

void MainWindow::showPlaybackFailure(const QString &reason)
{
    // The player's name, not m_currentFile: a refused command fails inside
    // playFile, before that is set.
    const QString failed = m_player->fileName();
    m_playbackFailed = true;
    showNothingPlays();
    showInStrip(QStringLiteral("Cannot play %1: %2")
                    .arg(displaytext::visibleText(displaytext::fileNamePart(failed)), reason),
                failed);
}

void MainWindow::toggleMute()
{
    if (m_muteButton->isVisible()) {
        // Not the engine's answer: before it runs that is 0, and unmuting
        // would then store silence in config.ini.
        m_savedVolume = currentVolume();
        m_savedVolumeWidth = m_volumeFill->width();
        m_muteButton->hide();
        m_unmuteButton->show();
        setVolume(0);
        m_volumeFill->resize(0, m_volumeFill->height());
    } else {
        m_muteButton->show();
        m_unmuteButton->hide();
        setVolume(m_savedVolume);
        m_volumeFill->resize(m_savedVolumeWidth, m_volumeFill->height());
    }
}

void MainWindow::showSpeedMenu()
{
    m_speedMenu->popup(m_speedButton->mapToGlobal(QPoint(0, m_speedButton->height())));
}

void MainWindow::chooseSpeed(QAction *item)
{
    m_player->setSpeed(static_cast<uint16_t>(item->data().toInt()));
}

void MainWindow::setVolumeFromSlider(int x)
{
    const int volume =
        std::clamp(displaytext::roundedRatio(int64_t{x} * 100, m_volumeSlider->width()), 0, 100);
    setVolume(static_cast<uint8_t>(volume));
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
    m_player->seek(displaytext::roundedRatio(int64_t{x} * m_duration, m_progressBar->width()),
                   true);
}

void MainWindow::showPosition(int32_t position)
{
    m_progressFill->resize(
        displaytext::roundedRatio(int64_t{m_progressBar->width()} * position, m_duration),
        m_progressFill->height());
    // The label shows whole seconds and most ticks move the position by a
    // fraction of one: the text is made only when the second changes.
    const int64_t second = position < 0 ? (int64_t{position} - 999) / 1000 : position / 1000;
    if (second != m_shownSecond) {
        m_shownSecond = second;
        m_positionLabel->setText(displaytext::formatTime(position));
    }
}

void MainWindow::showLoadedFile()
{
    if (m_loading) {
        clearStrip(); // it said "Opening NAME…"
    }
    m_loading = false;
    m_duration = m_player->durationMs();
    m_durationLabel->setText(displaytext::formatTime(m_duration));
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
    case QEvent::MouseButtonPress:
        if (watched == m_progressBar || watched == m_progressFill) {
            seekToBar(static_cast<QMouseEvent *>(event)->position().toPoint().x());
            return true;
        }
        break;
    default:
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

void MainWindow::handleKey(const QKeyEvent &event)
{
    const int key = event.key();
    if (key == Qt::Key_S && event.modifiers() == Qt::NoModifier) {
        m_screenshotAction->trigger();
    } else if (key == Qt::Key_Escape && m_fullscreen) {
        leaveFullscreen();
    } else if (key == Qt::Key_F) {
        toggleFullscreen();
    } else if (key == Qt::Key_Space) {
        if (m_player->isPaused()) {
            m_player->resume(false);
        } else {
            m_player->pause();
        }
    }
}
