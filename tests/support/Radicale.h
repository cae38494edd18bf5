#pragma once

#include "support/TestEnv.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace mirvo::test {

// A CalDAV server (Debian package "radicale") on a free loopback port, storing below a temporary
// HOME, without authentication, with one empty calendar collection "/mirvo/blocks/". Stopped when
// the object goes.
class Radicale
{
public:
    explicit Radicale(const TempHome &home)
        : m_program(QStandardPaths::findExecutable("radicale"))
        , m_storage(home.filePath("radicale"))
    {
        if (installed())
            start(home);
    }
    ~Radicale()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(10000);
    }
    Radicale(const Radicale &) = delete;
    Radicale &operator=(const Radicale &) = delete;

    bool installed() const { return !m_program.isEmpty(); }
    bool running() const { return m_process.state() == QProcess::Running && m_port != 0; }
    // The calendar collection's address.
    QString calendarUrl() const { return QStringLiteral("http://127.0.0.1:%1/mirvo/blocks/").arg(m_port); }

private:
    void start(const TempHome &home)
    {
        // The collection is made on disk, so no client has to ask for one.
        writeFile(m_storage + "/collection-root/mirvo/blocks/.Radicale.props", "{\"tag\": \"VCALENDAR\"}");
        // A port that was free a moment ago; another process taking it in between shows as an early exit.
        for (int attempt = 0; attempt < 3 && !running(); ++attempt) {
            QTcpServer probe;
            if (!probe.listen(QHostAddress::LocalHost))
                return;
            const quint16 port = probe.serverPort();
            probe.close();
            const QString config = home.write("radicale.conf",
                QStringLiteral(
                    "[server]\nhosts = 127.0.0.1:%1\n[auth]\ntype = none\n[rights]\ntype = owner_only\n"
                    "[storage]\nfilesystem_folder = %2\n[web]\ntype = none\n[logging]\nlevel = warning\n")
                    .arg(port)
                    .arg(m_storage)
                    .toUtf8());
            m_process.setProgram(m_program);
            m_process.setArguments({ "--config", config });
            m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            m_process.start();
            if (!m_process.waitForStarted(10000))
                return;
            if (waitForPort(port))
                m_port = port;
            else if (m_process.state() != QProcess::NotRunning)
                return;
        }
    }

    // True once the server accepts connections; false when it exits or the deadline passes.
    bool waitForPort(quint16 port)
    {
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            if (socket.waitForConnected(500))
                return true;
            m_process.waitForFinished(100);
        }
        return false;
    }

    QString m_program;
    QString m_storage;
    QProcess m_process;
    quint16 m_port = 0;
};

} // namespace mirvo::test
