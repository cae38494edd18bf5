/*
 * Lets download code run against canned answers without leaving the machine. The work is driven by
 * Qt signals, so the thread that owns the object must run its event loop while a test waits for an
 * answer. Set the routes before the first request goes out.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

namespace mirvo::test {

// A tiny HTTP server on 127.0.0.1: answers each GET from a table of paths (404 otherwise), one
// request per connection, and keeps the request heads it saw.
class LoopbackHttp : public QObject
{
public:
    struct Route
    {
        int status = 200;
        QByteArray body;
    };

    LoopbackHttp()
    {
        // No port is given, so the system picks a free one and base() reads it back.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    QString url(const QString &path) const { return base() + path; }
    void route(const QByteArray &path, Route r) { m_routes.insert(path, r); }
    // Every request head received so far ("GET /path HTTP/1.1\r\nHeader: value…").
    const QList<QByteArray> &requests() const { return m_requests; }

private:
    void serve(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        // An empty line ends the head. It may arrive in pieces; until then the bytes stay in the
        // socket's buffer and the next readyRead goes on from there.
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        m_requests.append(head);
        // "GET /photo.jpg HTTP/1.1" gives "/photo.jpg"; a head without blanks gives an empty path.
        const QByteArray path = head.split(' ').value(1);
        const Route r = m_routes.value(path, Route { 404, "missing" });
        const QByteArray reason = r.status == 200 ? "OK" : "Not Found";
        socket->write("HTTP/1.1 " + QByteArray::number(r.status) + " " + reason
            + "\r\nContent-Length: " + QByteArray::number(r.body.size())
            + "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n" + r.body);
        // Closes only after the pending bytes are written.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, Route> m_routes;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QByteArray> m_requests;
};

} // namespace mirvo::test
