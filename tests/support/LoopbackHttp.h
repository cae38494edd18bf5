#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

namespace mirvo::test {

// A tiny HTTP server on 127.0.0.1: answers each GET from a table of paths, matched without their
// query (404 otherwise), one request per connection, and keeps the request heads it saw. An answer
// can carry extra header lines (a redirect's Location), be held back (the connection stays open
// and silent), or announce more bytes than it sends and hang up.
class LoopbackHttp : public QObject
{
public:
    struct Route
    {
        int status = 200;
        QByteArray body;
        QByteArray headers; // extra lines, each ending in "\r\n"
        bool silent = false; // never answer
        bool cutShort = false; // announce twice the body's length, send the body, close
    };

    LoopbackHttp()
    {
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
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        m_requests.append(head);
        const QByteArray target = head.split(' ').value(1);
        const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
        const Route r = m_routes.value(path, Route { 404, "{\"errors\":[\"Not found\"]}", {}, false, false });
        if (r.silent)
            return;
        const qsizetype announced = r.cutShort ? 2 * r.body.size() : r.body.size();
        socket->write("HTTP/1.1 " + QByteArray::number(r.status) + (r.status < 400 ? " OK" : " Error")
            + "\r\nContent-Length: " + QByteArray::number(announced) + "\r\n" + r.headers
            + "Connection: close\r\n\r\n" + r.body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, Route> m_routes;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QByteArray> m_requests;
};

} // namespace mirvo::test
