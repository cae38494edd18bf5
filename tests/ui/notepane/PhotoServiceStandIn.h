#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace mirvo::test {

// The photo service played on 127.0.0.1: each GET path answers from a table (404 otherwise), one
// request per connection. An answer can be held back (the connection stays open and silent), carry
// extra header lines (a redirect's Location), or announce more bytes than it sends and hang up.
// The request heads seen are kept.
class PhotoServiceStandIn : public QObject
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray headers; // extra lines, each ending in "\r\n"
        bool silent = false; // never answer
        bool cutShort = false; // announce twice the body's length, send the body, close
    };

    PhotoServiceStandIn()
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
    // `path` is matched without its query.
    void answer(const QByteArray &path, Answer a) { m_answers.insert(path, a); }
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
        const Answer a
            = m_answers.value(path, Answer { 404, "{\"errors\":[\"Not found\"]}", {}, false, false });
        if (a.silent)
            return;
        const qsizetype announced = a.cutShort ? 2 * a.body.size() : a.body.size();
        socket->write("HTTP/1.1 " + QByteArray::number(a.status)
            + " Answer\r\nContent-Length: " + QByteArray::number(announced)
            + "\r\nContent-Type: application/json\r\n" + a.headers + "Connection: close\r\n\r\n" + a.body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QByteArray> m_requests;
};

} // namespace mirvo::test
