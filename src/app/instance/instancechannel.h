#pragma once

#include "instance/instancemessage.h"

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One player for each user: the first start listens on a local socket of the
// user's own, and a later start hands its request (see instancemessage.h) to
// that player and ends.
//
// The socket is $XDG_RUNTIME_DIR/quorvin.socket, a folder only the user
// enters; without that variable, quorvin-UID.socket in the temporary folder,
// where the other end is checked to run as the same user. Starts that come
// together take turns under a lock file beside the socket, so that exactly
// one of them listens.
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        HandedOver, // a running player took the request
        NoAnswer,   // a player is there but did not take it
        TooLong,    // a player is there, and the request is over its limits
        Listening,  // none was there; this one now takes the requests
        Alone,      // none was there and this one cannot listen either
    };

    explicit InstanceChannel(QObject *parent = nullptr);

    // The socket's name, as QLocalServer and QLocalSocket take it.
    static QString socketName();

    // Hands `message` to the player listening on the socket. When none
    // answers there (no socket, or one left behind by a player that crashed),
    // this one listens instead; the message is then not sent anywhere.
    // Blocks for at most some seconds.
    Outcome handOverOrListen(const instancemessage::Message &message);

signals:
    // A well-formed request from another start. Anything else that arrives is
    // logged on the standard error and dropped.
    void requested(const instancemessage::Message &message);

private:
    void takeConnection();
    void readFrom(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
};
