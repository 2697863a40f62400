#include "instance/instancerequests.h"

#include "instance/instancechannel.h"
#include "mainwindow/mainwindow.h"
#include "playback/playbackcontroller.h"

namespace {

void bringToFront(MainWindow &window)
{
    if (window.isMinimized()) {
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    }
    // Under Wayland the compositor decides; it may only mark the window as
    // wanting attention.
    window.raise();
    window.activateWindow();
}

} // namespace

void followInstanceRequests(InstanceChannel &channel, MainWindow &window)
{
    using instancemessage::Request;
    QObject::connect(&channel, &InstanceChannel::requested, &window,
                     [&window](const instancemessage::Message &message) {
                         PlaybackController *controller = window.controller();
                         QStringList names;
                         for (const QString &name : message.names) {
                             names << instancemessage::resolvedName(message.folder, name);
                         }
                         switch (message.request) {
                         case Request::Play:
                             controller->playFile(names.takeFirst());
                             for (const QString &name : std::as_const(names)) {
                                 controller->enqueue(name);
                             }
                             bringToFront(window);
                             break;
                         case Request::Enqueue:
                             for (const QString &name : std::as_const(names)) {
                                 controller->enqueue(name);
                             }
                             break;
                         case Request::Raise:
                             bringToFront(window);
                             break;
                         }
                     });
}
