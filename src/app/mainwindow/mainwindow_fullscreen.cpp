// Fullscreen: the video fills the screen, the menu, control panel and bottom
// strip go, and the control panel comes back at the bottom edge.
#include "mainwindow/mainwindow.h"
#include "renderchoice.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

void MainWindow::toggleFullscreen()
{
    if (m_fullscreen) {
        leaveFullscreen();
    } else {
        enterFullscreen();
    }
}

void MainWindow::bringToFront()
{
    if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    show();
    raise();
    activateWindow();
}

void MainWindow::setStayOnTop()
{
    // QWidget::setWindowFlags would recreate the native windows, and with
    // them the one the engine draws into; the window's own flags do not.
    if (QWindow *window = windowHandle()) {
        window->setFlags(window->flags() | Qt::WindowStaysOnTopHint);
    }
}

void MainWindow::enterFullscreen()
{
    m_controlPanel->hide();
    m_statusStrip->hide();
    m_menuBar->hide();
    m_savedBounds = QRect(pos(), size());
    showFullScreen();
    // Without a window manager nobody honours the fullscreen state: cover the
    // screen ourselves. A Wayland compositor always honours it, and sizes the
    // window when it is ready; a size of our own there would fight its
    // configure and stay on as the window's normal size.
    const QRect screenArea = screen()->geometry();
    if (geometry() != screenArea && !isWayland(QGuiApplication::platformName())) {
        setGeometry(screenArea);
    }
    setStayOnTop();
    m_fullscreen = true;
}

void MainWindow::leaveFullscreen()
{
    showNormal();
    // The compositor gives a Wayland window back its size by itself.
    if (!isWayland(QGuiApplication::platformName())) {
        move(m_savedBounds.topLeft());
        resize(m_savedBounds.size());
    }
    m_controlPanel->show();
    m_statusStrip->show();
    m_menuBar->show();
    setStayOnTop();
    m_fullscreen = false;
}
