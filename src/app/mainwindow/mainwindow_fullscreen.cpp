// Fullscreen: the video fills the screen, the menu, control panel and bottom
// strip go, and the control panel comes back at the bottom edge.
#include "mainwindow/mainwindow.h"

#include <QMenuBar>
#include <QScreen>
#include <QWindow>

void TForm1::ToggleFullscreen()
{
    if (IsFullscreen) {
        LeaveFullscreen();
    } else {
        EnterFullscreen();
    }
}

void TForm1::SetStayOnTop()
{
    // QWidget::setWindowFlags would recreate the native windows, and with
    // them the one the engine draws into; the window's own flags do not.
    if (QWindow *window = windowHandle()) {
        window->setFlags(window->flags() | Qt::WindowStaysOnTopHint);
    }
}

void TForm1::EnterFullscreen()
{
    Panel3->hide();
    StatusBar1->hide();
    MainMenu1->hide();
    SavedBounds = QRect(pos(), size());
    showFullScreen();
    // Without a window manager nobody honours the fullscreen state: cover the
    // screen ourselves.
    const QRect screenArea = screen()->geometry();
    if (geometry() != screenArea) {
        setGeometry(screenArea);
    }
    SetStayOnTop();
    IsFullscreen = true;
}

void TForm1::LeaveFullscreen()
{
    showNormal();
    move(SavedBounds.topLeft());
    resize(SavedBounds.size());
    Panel3->show();
    StatusBar1->show();
    MainMenu1->show();
    SetStayOnTop();
    IsFullscreen = false;
}
