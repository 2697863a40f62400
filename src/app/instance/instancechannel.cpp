#include "instance/instancechannel.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>
#include <cstdio>
#include <memory>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

// How long a start waits for the running player to take its request: the
// player reads it only once its window is up, which a loaded machine makes
// slow. And how long a sender may take over its message before it is dropped.
constexpr int AnswerWaitMs = 30000;
constexpr int SenderPatienceMs = 5000;

void logRefusal(const QString &why)
{
    std::fprintf(stderr, "quorvin: ignored a message on %s: %s\n",
                 qPrintable(InstanceChannel::socketName()), qPrintable(why));
}

// Whether the other end of a connected local socket runs as this user. The
// socket in the shared temporary folder could have been made by anyone;
// file names are not to be told to them, nor taken from them.
bool peerIsThisUser([[maybe_unused]] qintptr descriptor)
{
#ifdef Q_OS_LINUX
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials,
                        &size) == 0 &&
           credentials.uid == ::getuid();
#else
    return true; // QLocalServer::UserAccessOption keeps others out
#endif
}

// Ends a connection without an answer, and forgets it.
void drop(QLocalSocket *socket)
{
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
}

QString lockPath()
{
    const QString name = InstanceChannel::socketName();
    return QDir::isAbsolutePath(name) ? name + QStringLiteral(".lock")
                                      : QDir::temp().filePath(name + QStringLiteral(".lock"));
}

} // namespace

InstanceChannel::InstanceChannel(QObject *parent) : QObject(parent) {}

QString InstanceChannel::socketName()
{
#ifdef Q_OS_UNIX
    // The XDG rule: an absolute path, else the variable is ignored.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir()) {
        return runtime + QStringLiteral("/quorvin.socket");
    }
    return QDir::temp().filePath(QStringLiteral("quorvin-%1.socket").arg(::getuid()));
#else
    // A named pipe's name, of the session's user.
    return QStringLiteral("quorvin-%1").arg(qEnvironmentVariable("USERNAME"));
#endif
}

InstanceChannel::Outcome InstanceChannel::handOverOrListen(const instancemessage::Message &message)
{
    const QByteArray bytes = instancemessage::encode(message);
    const QString name = socketName();
    // Two starts at once would otherwise both find no player and both
    // listen, the second taking the socket's name from the first. A lock
    // left by a start that crashed is noticed by its dead process.
    QLockFile lock(lockPath());
    if (!lock.tryLock(AnswerWaitMs)) {
        std::fprintf(stderr, "quorvin: could not lock %s; going on without it\n",
                     qPrintable(lockPath()));
    }

    QLocalSocket socket;
    socket.connectToServer(name);
    if (socket.waitForConnected(AnswerWaitMs) && peerIsThisUser(socket.socketDescriptor())) {
        lock.unlock();
        // Sent, it would only be dropped; a player of its own takes any number.
        if (message.names.size() > instancemessage::MaxNames ||
            bytes.size() > instancemessage::LengthBytes + instancemessage::MaxBodyBytes) {
            return Outcome::TooLong;
        }
        socket.write(bytes);
        socket.flush();
        // The answer comes once the player has read the whole message.
        while (socket.bytesAvailable() < 1 && socket.waitForReadyRead(AnswerWaitMs)) {
        }
        return socket.read(1) == QByteArray(1, instancemessage::Accepted) ? Outcome::HandedOver
                                                                          : Outcome::NoAnswer;
    }
    socket.abort();

    // Nobody listens: a socket file still there was left by a player that
    // ended without removing it (a crash, a kill).
    QLocalServer::removeServer(name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        std::fprintf(stderr,
                     "quorvin: cannot listen on %s (%s); other starts open windows of "
                     "their own\n",
                     qPrintable(name), qPrintable(m_server->errorString()));
        delete m_server;
        m_server = nullptr;
        return Outcome::Alone;
    }
    connect(m_server, &QLocalServer::newConnection, this, &InstanceChannel::takeConnection);
    return Outcome::Listening;
}

void InstanceChannel::takeConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(socket->socketDescriptor())) {
            logRefusal(QStringLiteral("the sender is another user"));
            drop(socket);
            continue;
        }
        // A sender that stalls is not kept waiting on for ever.
        auto *patience = new QTimer(socket);
        patience->setSingleShot(true);
        connect(patience, &QTimer::timeout, this, [socket] {
            logRefusal(QStringLiteral("not complete after %1 ms").arg(SenderPatienceMs));
            drop(socket);
        });
        patience->start(SenderPatienceMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        readFrom(socket);
    }
}

void InstanceChannel::readFrom(QLocalSocket *socket)
{
    using namespace instancemessage;
    if (socket->state() != QLocalSocket::ConnectedState || socket->bytesAvailable() < LengthBytes) {
        return;
    }
    const uint32_t length = bodyLength(socket->peek(LengthBytes));
    if (length > MaxBodyBytes) {
        // Not read, let alone kept.
        logRefusal(QStringLiteral("%1 bytes long, more than %2").arg(length).arg(MaxBodyBytes));
        drop(socket);
        return;
    }
    if (socket->bytesAvailable() < LengthBytes + qint64(length)) {
        return;
    }
    socket->skip(LengthBytes);
    const QByteArray body = socket->read(length);
    const Decoded decoded = decode(body);
    if (!decoded.message) {
        logRefusal(decoded.error);
        drop(socket);
        return;
    }
    // One message a connection: whatever follows it is not looked at.
    socket->disconnect(this);
    delete socket->findChild<QTimer *>();
    socket->write(QByteArray(1, Accepted));
    socket->disconnectFromServer();
    emit requested(*decoded.message);
}
