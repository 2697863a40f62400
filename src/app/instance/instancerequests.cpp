/*
 * Carries out the requests a channel receives: each name is resolved against the sender's folder,
 * then the request decides what the window and its playback controller do.
 */
#include "instance/instancerequests.h"

#include "instance/instancechannel.h"
#include "mainwindow/mainwindow.h"
#include "playback/playbackcontroller.h"

void followInstanceRequests(InstanceChannel &channel, MainWindow &window)
{
    using instancemessage::Request;
    // The window is the context object, so the connection ends with it and the captured reference
    // is not used after the window is gone.
    QObject::connect(&channel, &InstanceChannel::requested, &window,
                     [&window](const instancemessage::Message &message) {
                         PlaybackController *controller = window.controller();
                         QStringList names;
                         for (const QString &name : message.names) {
                             names << instancemessage::resolvedName(message.folder, name);
                         }
                         switch (message.request) {
                         case Request::Play:
                             // takeFirst needs a list that is not empty, which decode ensures for
                             // a play. It also removes the name, so the loop below queues only the
                             // others.
                             controller->playFile(names.takeFirst());
                             for (const QString &name : std::as_const(names)) {
                                 controller->enqueue(name);
                             }
                             window.bringToFront();
                             break;
                         case Request::Enqueue:
                             for (const QString &name : std::as_const(names)) {
                                 controller->enqueue(name);
                             }
                             break;
                         case Request::Raise:
                             window.bringToFront();
                             break;
                         }
                     });
}
