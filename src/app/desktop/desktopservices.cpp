#include "desktop/desktopservices.h"

#include "desktop/mprisservice.h"
#include "desktop/screensaverinhibitor.h"
#include "mainwindow/mainwindow.h"
#include "playback/playbackcontroller.h"

#include <QDBusConnection>

DesktopServices::DesktopServices(MainWindow *window)
{
    PlaybackController *controller = window->controller();
    // Without a session bus the connection is simply not connected; neither
    // service says anything about it.
    const QDBusConnection bus = QDBusConnection::sessionBus();
    m_mpris = std::make_unique<MprisService>(controller, bus);
    QObject::connect(m_mpris.get(), &MprisService::raiseRequested, window,
                     &MainWindow::bringToFront);
    // As File > Exit: the window closes, its settings saved, and the program
    // ends with it.
    QObject::connect(m_mpris.get(), &MprisService::quitRequested, window, &QWidget::close);
    m_mpris->publish();

    // Only a picture that moves keeps the screen on: not a pause, not a stop,
    // not a file of sound alone.
    m_inhibitor = std::make_unique<ScreenSaverInhibitor>(bus);
    ScreenSaverInhibitor *inhibitor = m_inhibitor.get();
    const auto update = [controller, inhibitor] {
        inhibitor->setInhibited(controller->playbackState() == PlaybackState::Playing &&
                                controller->hasVideo());
    };
    QObject::connect(controller, &PlaybackController::playbackStateChanged, inhibitor, update);
    QObject::connect(controller, &PlaybackController::hasVideoChanged, inhibitor, update);
}

DesktopServices::~DesktopServices() = default;
