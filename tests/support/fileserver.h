/*
 * Holds one file in memory and serves it from the event loop of the thread that made the object,
 * so requests are answered only while that loop runs. The constructor loads the bytes, hooks up
 * new connections and starts listening; callers check ready() before using port(). Request text
 * gathers per socket in m_pending until the blank line that ends the headers. answer() then sends
 * everything from the requested offset to the end of the file and closes the connection.
 */
#pragma once

#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>

// Serves one file over HTTP on 127.0.0.1, with byte ranges, so the engine can
// seek in it as it does in a file from a web server.
class FileServer : public QObject {
public:
    explicit FileServer(const QString &file)
    {
        QFile source(file);
        if (source.open(QIODevice::ReadOnly)) {
            m_bytes = source.readAll();
        }
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // Port 0 lets the system pick a free port, which port() then reports.
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    bool ready() const { return m_server.isListening() && !m_bytes.isEmpty(); }
    quint16 port() const { return m_server.serverPort(); }
    int requests() const { return m_requests; }

private:
    void answer(QTcpSocket *socket)
    {
        // This refers into m_pending, so it must not be used once the entry is removed below.
        QByteArray &request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n")) {
            return;
        }
        ++m_requests;
        qsizetype start = 0;
        for (const QByteArray &line : request.split('\n')) {
            const QByteArray header = line.trimmed().toLower();
            if (header.startsWith("range: bytes=")) {
                // The 13 skips "range: bytes=": for "range: bytes=500-" the dash is at 16, so
                // mid(13, 3) gives 500. A range's end is ignored.
                start = header.mid(13, header.indexOf('-') - 13).toLongLong();
            }
        }
        m_pending.remove(socket);
        // Keeps length from going negative when the offset lies past the end.
        start = std::clamp<qsizetype>(start, 0, m_bytes.size());
        const qsizetype length = m_bytes.size() - start;
        QByteArray head = start > 0 ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 OK\r\n";
        head += "Content-Type: video/x-matroska\r\nAccept-Ranges: bytes\r\n";
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        if (start > 0) {
            head += "Content-Range: bytes " + QByteArray::number(start) + '-' +
                    QByteArray::number(m_bytes.size() - 1) + '/' +
                    QByteArray::number(m_bytes.size()) + "\r\n";
        }
        head += "Connection: close\r\n\r\n";
        socket->write(head);
        socket->write(m_bytes.mid(start));
        // Closes only after the queued bytes are written.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_bytes;
    QHash<QTcpSocket *, QByteArray> m_pending;
    int m_requests = 0;
};
