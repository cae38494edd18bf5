#pragma once

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace mirvo::test {

// A loopback HTTP server for model downloads. Beside whole answers it can stream a body: in
// chunked encoding (no length), in small pieces on a timer (slow), broken off before its end
// (cut), or half sent and then silent (stalled), so that a download can be watched while it runs.
// It can also answer without a length and end the body by closing (closing, or closingCut for half
// the body), send one byte at a time with long pauses (drip), or send a head that announces a
// length and nothing after it (headOnly).
class ModelServer : public QObject
{
public:
    enum class Delivery {
        whole,
        chunked,
        slow,
        cut,
        chunkedCut,
        stalled,
        closing,
        closingCut,
        drip,
        headOnly
    };

    struct Answer
    {
        int status = 200;
        QByteArray body;
        Delivery delivery = Delivery::whole;
        QByteArray headers; // extra lines, each ending in "\r\n"
        qint64 announced = -1; // the length to announce instead of the body's
    };

    ModelServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { take(socket); });
            }
        });
    }

    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    void answer(const QByteArray &path, const Answer &a) { m_answers.insert(path, a); }
    int hits(const QByteArray &path) const { return m_hits.value(path); }

private:
    void take(QTcpSocket *socket)
    {
        QByteArray &head = m_heads[socket];
        head += socket->readAll();
        if (!head.contains("\r\n\r\n") || head.startsWith("done"))
            return;
        const QByteArray path = head.split(' ').value(1);
        head = "done";
        ++m_hits[path];
        const Answer a = m_answers.value(path, Answer { 404, "not here", Delivery::whole, {} });
        const bool chunked = a.delivery == Delivery::chunked || a.delivery == Delivery::chunkedCut;
        QByteArray start = "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\n" + a.headers;
        const bool closing = a.delivery == Delivery::closing || a.delivery == Delivery::closingCut;
        if (chunked)
            start += "Transfer-Encoding: chunked\r\n";
        else if (!closing)
            start += "Content-Length: " + QByteArray::number(a.announced >= 0 ? a.announced : a.body.size())
                + "\r\n";
        socket->write(start + "Connection: close\r\n\r\n");
        const qsizetype half = a.body.size() / 2;
        switch (a.delivery) {
        case Delivery::whole:
            socket->write(a.body);
            socket->disconnectFromHost();
            break;
        case Delivery::chunked:
        case Delivery::chunkedCut:
            for (qsizetype at = 0; at < a.body.size(); at += 4096) {
                const QByteArray piece = a.body.mid(at, 4096);
                if (a.delivery == Delivery::chunkedCut && at >= half)
                    break;
                socket->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
            }
            if (a.delivery == Delivery::chunked)
                socket->write("0\r\n\r\n");
            socket->disconnectFromHost();
            break;
        case Delivery::cut:
            socket->write(a.body.left(half));
            socket->disconnectFromHost();
            break;
        case Delivery::stalled:
            socket->write(a.body.left(half));
            break;
        case Delivery::slow:
            trickle(socket, a.body, 0);
            break;
        case Delivery::closing:
            socket->write(a.body);
            socket->disconnectFromHost();
            break;
        case Delivery::closingCut:
            socket->write(a.body.left(half));
            socket->disconnectFromHost();
            break;
        case Delivery::drip:
            drip(socket, a.body, 0);
            break;
        case Delivery::headOnly:
            break;
        }
    }

    // One piece of a fortieth of the body every few milliseconds, then the end.
    void trickle(QTcpSocket *socket, const QByteArray &body, qsizetype at)
    {
        const qsizetype piece = std::max<qsizetype>(1, body.size() / 40);
        socket->write(body.mid(at, piece));
        if (at + piece >= body.size()) {
            socket->disconnectFromHost();
            return;
        }
        QPointer<QTcpSocket> alive(socket);
        QTimer::singleShot(3, this, [this, alive, body, at, piece] {
            if (alive)
                trickle(alive, body, at + piece);
        });
    }

    // One byte every 20 milliseconds: the transfer never stands still, yet hardly moves.
    void drip(QTcpSocket *socket, const QByteArray &body, qsizetype at)
    {
        if (at >= body.size())
            return;
        socket->write(body.mid(at, 1));
        QPointer<QTcpSocket> alive(socket);
        QTimer::singleShot(20, this, [this, alive, body, at] {
            if (alive && alive->state() == QAbstractSocket::ConnectedState)
                drip(alive, body, at + 1);
        });
    }

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
    QHash<QTcpSocket *, QByteArray> m_heads;
    QHash<QByteArray, int> m_hits;
};

} // namespace mirvo::test
