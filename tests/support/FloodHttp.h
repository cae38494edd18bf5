#pragma once

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <optional>

namespace mirvo::test {

// A loopback HTTP server whose answers can be larger than anything a client should keep: after an
// answer's own body it sends filler bytes up to a ceiling of its own (the flood), only as fast as
// the client takes them, and then holds the connection open without a word, so that a client that
// reads without a limit neither ends nor runs the machine out of memory. It counts what it sent
// and notices when the client hangs up.
class FloodHttp : public QObject
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body; // sent first
        qint64 flood = 0; // filler bytes after the body; 0 for a plain answer that closes
        std::optional<qint64> announced; // the Content-Length to announce, whatever is sent
        bool chunked = false; // chunked encoding instead of a length
        bool headOnly = false; // the head alone, then silence

        // A plain answer: the body with its length, then the end.
        static Answer plain(int status, const QByteArray &body)
        {
            Answer a;
            a.status = status;
            a.body = body;
            return a;
        }
    };

    FloodHttp()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                // Little in the kernel's buffers: what was sent is close to what the client took.
                socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 64 * 1024);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { take(socket); });
                QObject::connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { pump(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    if (m_paths.contains(socket))
                        m_hungUp.insert(m_paths.value(socket), true);
                });
            }
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    QString url(const QString &path) const { return base() + path; }
    void answer(const QByteArray &path, const Answer &a) { m_answers.insert(path, a); }
    // Body bytes sent for the path so far, over all its requests.
    qint64 sent(const QByteArray &path) const { return m_sent.value(path); }
    // Whether a client asking for the path hung up before the flood ran out.
    bool hungUp(const QByteArray &path) const { return m_hungUp.value(path); }

private:
    struct Stream
    {
        Answer answer;
        qint64 written = 0; // filler bytes so far
    };

    void take(QTcpSocket *socket)
    {
        if (m_paths.contains(socket))
            return;
        QByteArray &head = m_heads[socket];
        head += socket->readAll();
        if (!head.contains("\r\n\r\n"))
            return;
        const QByteArray target = head.split(' ').value(1);
        const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
        m_paths.insert(socket, path);
        const Answer a = m_answers.value(path, Answer::plain(404, "not here"));
        QByteArray start = "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\n";
        if (a.announced)
            start += "Content-Length: " + QByteArray::number(*a.announced) + "\r\n";
        else if (a.chunked)
            start += "Transfer-Encoding: chunked\r\n";
        else if (a.flood == 0)
            start += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
        socket->write(start + "Connection: close\r\n\r\n");
        if (a.headOnly)
            return;
        send(socket, path, a, a.body);
        if (a.flood == 0) {
            if (a.chunked)
                socket->write("0\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        m_streams.insert(socket, Stream { a, 0 });
        pump(socket);
    }

    void send(QTcpSocket *socket, const QByteArray &path, const Answer &a, const QByteArray &piece)
    {
        if (piece.isEmpty())
            return;
        socket->write(a.chunked ? QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n" : piece);
        m_sent[path] += piece.size();
    }

    // The next piece of filler once the last one has nearly gone out.
    void pump(QTcpSocket *socket)
    {
        const auto it = m_streams.find(socket);
        if (it == m_streams.end() || socket->bytesToWrite() > 16 * 1024)
            return;
        const qint64 left = it->answer.flood - it->written;
        if (left <= 0)
            return; // silent from here on, the connection held open
        static const QByteArray filler(64 * 1024, ' ');
        const QByteArray piece = filler.left(qsizetype(std::min<qint64>(left, filler.size())));
        it->written += piece.size();
        send(socket, m_paths.value(socket), it->answer, piece);
    }

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
    QHash<QTcpSocket *, QByteArray> m_heads;
    QHash<QTcpSocket *, QByteArray> m_paths;
    QHash<QTcpSocket *, Stream> m_streams;
    QHash<QByteArray, qint64> m_sent;
    QHash<QByteArray, bool> m_hungUp;
};

} // namespace mirvo::test
