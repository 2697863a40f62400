// Mouse gestures: a double-click on the video, the wheel over the video, the
// volume slider and the progress bar, the time under the pointer over the
// bar, and seeking while the bar is dragged.
#include "mainwindow/displaytext.h"
#include "mainwindow/mainwindow.h"
#include "playback/playbackcontroller.h"
#include "widgets/clickableimage.h"
#include "widgets/seekpreview.h"
#include "widgets/volumeslider.h"

#include <QCursor>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <mpvplayer/mpvplayer.h>
#include <utility>

namespace {

constexpr int WheelNotch = 120; // QWheelEvent's eighths of a degree in one notch
constexpr int WheelVolumeStep = 5;
constexpr int32_t WheelSeekStepMs = 5000;

} // namespace

int MainWindow::barX(const QWidget *watched, const QPoint &at) const
{
    return watched == m_progressBar ? at.x() : watched->mapTo(m_progressBar, at).x();
}

bool MainWindow::handleMouse(QWidget *watched, QEvent *event)
{
    const bool onVideo = watched == m_player || m_player->isAncestorOf(watched);
    const bool onBar = watched == m_progressBar || watched == m_progressFill;
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (onVideo && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            toggleFullscreen();
            return true;
        }
        return false;
    case QEvent::Wheel:
        return handleWheel(watched, *static_cast<QWheelEvent *>(event));
    case QEvent::Enter:
        // On its way to the bar: the seek-bar pictures' engine opens the
        // file meanwhile.
        if (watched == m_controlPanel || onBar) {
            m_seekPreview->prepare();
        }
        return false;
    case QEvent::MouseMove:
        if (onBar) {
            const auto *move = static_cast<QMouseEvent *>(event);
            const QPoint at = move->position().toPoint();
            showTimeUnderPointer(watched, at);
            if (m_barDragging && (move->buttons() & Qt::LeftButton)) {
                dragAlongBar(barX(watched, at));
            }
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (onBar && m_barDragging) {
            finishBarDrag();
            return true;
        }
        return false;
    case QEvent::Leave:
        if (onBar) {
            QToolTip::hideText();
            // Leaving the fill for the bar around it is no leaving.
            if (!m_progressBar->rect().contains(m_progressBar->mapFromGlobal(QCursor::pos()))) {
                m_seekPreview->dismiss();
            }
        }
        return false;
    default:
        return false;
    }
}

bool MainWindow::handleWheel(QWidget *watched, const QWheelEvent &event)
{
    const bool onVideo = watched == m_player || m_player->isAncestorOf(watched);
    const bool onSlider = watched == m_volumeSlider || watched == m_volumeFill;
    const bool onBar = watched == m_progressBar || watched == m_progressFill;
    if (!onVideo && !onSlider && !onBar) {
        return false;
    }
    m_wheelRemainder += event.angleDelta().y();
    const int notches = m_wheelRemainder / WheelNotch;
    m_wheelRemainder %= WheelNotch;
    if (notches != 0) {
        if (onBar) {
            seekAndShow(notches * WheelSeekStepMs);
        } else {
            stepVolumeBy(notches * WheelVolumeStep);
        }
    }
    return true;
}

void MainWindow::showTimeUnderPointer(QWidget *watched, const QPoint &at)
{
    const int64_t length = m_controller->duration();
    if (length <= 0 || m_progressBar->width() <= 0) {
        m_seekPreview->dismiss();
        return;
    }
    const int x = std::clamp(barX(watched, at), 0, m_progressBar->width());
    const int64_t timeMs = displaytext::roundedRatio(int64_t{x} * length, m_progressBar->width());
    QToolTip::showText(watched->mapToGlobal(at), displaytext::formatTime(timeMs), watched);
    // The picture is of the whole second the tip shows, so that sweeping
    // back and forth finds the pictures already made.
    m_seekPreview->showAt(watched->mapToGlobal(at), timeMs - timeMs % 1000);
}

void MainWindow::dragAlongBar(int x)
{
    // The first move seeks at once; the moves within the next tick leave
    // only their last place, which the tick then seeks to.
    if (m_barSeekTimer->isActive()) {
        m_pendingBarX = x;
        return;
    }
    seekToBar(x);
    m_barSeekTimer->start();
}

void MainWindow::finishBarDrag()
{
    m_barDragging = false;
    m_barSeekTimer->stop();
    if (m_pendingBarX) {
        seekToBar(*std::exchange(m_pendingBarX, std::nullopt));
    }
}
