#include "ui/shell/SingleInstance.h"

#include "core/config/QuorvelError.h"
#include "core/i18n/Localization.h"
#include "ui/support/PrivateFolder.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mirvo {

namespace {

constexpr quint32 kMagic = 0x4d49'5256; // "MIRV"
// A running window app answers from its event loop; at its start that may be busy for a while.
constexpr int kAnswerMs = 30000;
// Nothing a later start sends comes near this; more is not a start of ours.
constexpr qint64 kMaxRequestBytes = 4 * 1024 * 1024;

bool peerIsThisUser(const QLocalSocket &socket)
{
    struct ucred credentials
    {
    };
    socklen_t size = sizeof credentials;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0
        && credentials.uid == ::getuid();
}

QByteArray requestFor(const QStringList &files)
{
    QStringList absolute;
    for (const QString &file : files)
        absolute << QFileInfo(file).absoluteFilePath();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << kMagic << absolute;
    return bytes;
}

// True when the running instance took the request and said so.
bool deliver(const QByteArray &request, QDeadlineTimer deadline)
{
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(SingleInstance::socketPath());
        if (socket.waitForConnected(int(deadline.remainingTime()))) {
            socket.write(request);
            while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(int(deadline.remainingTime()))) { }
            return socket.waitForReadyRead(int(deadline.remainingTime())) && socket.read(1) == "1";
        }
        if (deadline.hasExpired())
            return false;
        // The running instance holds the lock from its first moment but listens a little later.
        QThread::msleep(50);
    }
}

} // namespace

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{ }

SingleInstance::~SingleInstance()
{
    // The socket goes before the lock, so that a start that takes the lock finds no listener of ours.
    delete m_server;
    if (m_lock >= 0)
        ::close(m_lock);
}

QString SingleInstance::folder()
{
    return PrivateFolder::inRuntimeFolder(QStringLiteral("mirvo"), QStringLiteral("mirvo-laufzeit"));
}

SingleInstance::Role SingleInstance::claim(const QStringList &files, QString *warning)
{
    QString error;
    const QString dir = folder();
    if (PrivateFolder::prepare(dir, &error)) {
        const QString lockPath = dir + QStringLiteral("/fenster.lock");
        m_lock = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_lock < 0) {
            error = PrivateFolder::systemError(lockPath);
        } else if (::flock(m_lock, LOCK_EX | LOCK_NB) == 0) {
            // Without a socket the lock still keeps a second window app away; it only cannot take
            // files then.
            if (!listen(&error) && warning)
                *warning = error;
            return Role::first;
        } else if (errno == EWOULDBLOCK) {
            ::close(m_lock);
            m_lock = -1;
            if (!deliver(requestFor(files), QDeadlineTimer(kAnswerMs)))
                throw QuorvelError(L("Mirvo is already running but does not answer."));
            return Role::handedOver;
        } else {
            error = PrivateFolder::systemError(lockPath);
            ::close(m_lock);
            m_lock = -1;
        }
    }
    if (warning)
        *warning = error;
    return Role::alone;
}

bool SingleInstance::listen(QString *error)
{
    m_server = new QLocalServer;
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, no live instance listens there: a socket file left is that of one that died.
    QLocalServer::removeServer(socketPath());
    if (!m_server->listen(socketPath())) {
        *error = socketPath() + QStringLiteral(": ") + m_server->errorString();
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        readRequest(socket);
    }
}

void SingleInstance::readRequest(QLocalSocket *socket)
{
    if (socket->bytesAvailable() > kMaxRequestBytes) {
        socket->abort();
        return;
    }
    QDataStream in(socket);
    in.setVersion(QDataStream::Qt_6_4);
    in.startTransaction();
    quint32 magic = 0;
    QStringList files;
    in >> magic >> files;
    if (!in.commitTransaction())
        return;
    if (magic != kMagic) {
        socket->abort();
        return;
    }
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    emit requested(files);
    socket->write("1");
    socket->disconnectFromServer();
}

} // namespace mirvo
