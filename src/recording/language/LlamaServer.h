#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;
class QProcess;
class QTimer;

namespace mirvo {

// One run of the helper program `llama-server`: its launch on a loopback port with the key in its
// environment, the wait until it answers "/health", and its end. Reports the start's outcome once,
// through `ready` or `failed`, and an end the helper took on its own through `ended`. Main thread,
// whose life the helper's is tied to: it gets SIGTERM when the program dies.
class LlamaServer : public QObject
{
    Q_OBJECT

public:
    struct Launch
    {
        QString program;
        QString model; // the model file's path
        quint16 port = 0;
        QString apiKey;
        QString outputPath; // standard output and error of the helper, emptied at the start
        std::chrono::milliseconds readinessPause { 300 };
        int readinessAttempts = 300;
    };

    LlamaServer(Launch launch, QNetworkAccessManager *network, QObject *parent = nullptr);
    ~LlamaServer() override;

    // The helper's arguments. The key is not among them: a command line is visible to every user
    // of the machine, so it goes through the environment variable LLAMA_API_KEY.
    static QStringList arguments(const QString &model, quint16 port);

    // Launches the helper and waits for it to answer; `ready` or `failed` follows.
    void start();
    // Ends the helper without reporting `ended`; a start still waiting fails first, as a helper
    // that ended before it was ready.
    void stop();

    bool running() const;
    bool waitingForReady() const { return m_waiting; }
    qint64 processId() const;

signals:
    void ready(double seconds);
    void failed(const QString &message);
    void ended(int status);

private:
    void pollHealth();
    void healthAnswered(QNetworkReply *reply);
    void processFinished(int status);
    void fail(const QString &message);
    QString terminatedMessage() const;

    Launch m_launch;
    QNetworkAccessManager *m_network;
    QProcess *m_process = nullptr;
    QTimer *m_pause = nullptr;
    QPointer<QNetworkReply> m_health;
    QElapsedTimer m_launched;
    int m_attempts = 0;
    bool m_waiting = false;
    bool m_stopped = false;
};

} // namespace mirvo
