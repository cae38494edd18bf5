#include "recording/language/LlamaServer.h"

#include "core/i18n/Localization.h"
#include "platform/network/BoundedRead.h"
#include "platform/process/HelperLifetime.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <QUrl>

namespace mirvo {

namespace {

// The helper answers "/health" at once once it listens; a helper that accepts the connection and
// then says nothing is asked again after this long.
constexpr int healthTimeoutMs = 60'000;
// Its answer is a line of JSON, never read; a helper that sends on and on is cut off here.
constexpr qint64 maxHealthBytes = 64 * 1024;

} // namespace

LlamaServer::LlamaServer(Launch launch, QNetworkAccessManager *network, QObject *parent)
    : QObject(parent)
    , m_launch(std::move(launch))
    , m_network(network)
    , m_pause(new QTimer(this))
{
    m_pause->setSingleShot(true);
    connect(m_pause, &QTimer::timeout, this, [this] {
        if (!m_waiting)
            return;
        if (m_attempts >= m_launch.readinessAttempts)
            fail(L("llama-server did not become ready (90 s) — see %@", m_launch.outputPath));
        else
            pollHealth();
    });
}

LlamaServer::~LlamaServer()
{
    if (QNetworkReply *reply = m_health) {
        reply->disconnect(this);
        reply->abort();
    }
    // A helper still running here belongs to an owner that is going away; it goes with it.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(2000);
    }
}

QStringList LlamaServer::arguments(const QString &model, quint16 port)
{
    return { QStringLiteral("-m"), model, QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
        QStringLiteral("--port"), QString::number(port), QStringLiteral("--ctx-size"), QStringLiteral("8192"),
        QStringLiteral("--jinja") };
}

void LlamaServer::start()
{
    m_process = new QProcess(this);
    m_process->setProgram(m_launch.program);
    m_process->setArguments(arguments(m_launch.model, m_launch.port));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LLAMA_API_KEY"), m_launch.apiKey);
    m_process->setProcessEnvironment(environment);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // Started on the main thread, which lives as long as the program: the helper ends with it.
    platform::HelperLifetime::bind(*m_process);
    // The helper's own output is the only clue when it fails to load a model; a log that cannot be
    // written must not keep it from running.
    QFile output(m_launch.outputPath);
    if (output.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        output.close();
        m_process->setStandardOutputFile(m_launch.outputPath, QIODevice::Append);
    } else {
        m_process->setStandardOutputFile(QProcess::nullDevice());
    }
    // In place from the launch on, so that an end while waiting for readiness counts as well.
    connect(m_process, &QProcess::finished, this, [this](int status) { processFinished(status); });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        if (m_waiting)
            fail(m_process->errorString());
        deleteLater();
    });
    m_waiting = true;
    m_attempts = 0;
    m_launched.start();
    m_process->start();
    if (m_waiting)
        pollHealth();
}

void LlamaServer::stop()
{
    if (m_stopped)
        return;
    m_stopped = true;
    if (m_waiting)
        fail(terminatedMessage());
    if (m_process && m_process->state() != QProcess::NotRunning) {
        connect(m_process, &QProcess::finished, this, &QObject::deleteLater);
        m_process->terminate();
    } else {
        deleteLater();
    }
}

bool LlamaServer::running() const
{
    return !m_stopped && m_process && m_process->state() != QProcess::NotRunning;
}

qint64 LlamaServer::processId() const
{
    return m_process ? m_process->processId() : 0;
}

void LlamaServer::pollHealth()
{
    if (!running()) {
        fail(terminatedMessage());
        return;
    }
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/health").arg(m_launch.port)));
    request.setTransferTimeout(healthTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_health = m_network->get(request);
    QNetworkReply *reply = m_health;
    new platform::BoundedRead(reply, maxHealthBytes);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { healthAnswered(reply); });
}

void LlamaServer::healthAnswered(QNetworkReply *reply)
{
    reply->deleteLater();
    if (!m_waiting || reply != m_health)
        return;
    m_health.clear();
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200) {
        m_waiting = false;
        emit ready(double(m_launched.nsecsElapsed()) / 1e9);
        return;
    }
    ++m_attempts;
    m_pause->start(m_launch.readinessPause);
}

void LlamaServer::processFinished(int status)
{
    deleteLater();
    if (m_stopped)
        return;
    m_stopped = true;
    emit ended(status);
    if (m_waiting)
        fail(terminatedMessage());
}

void LlamaServer::fail(const QString &message)
{
    m_waiting = false;
    m_pause->stop();
    if (QNetworkReply *reply = m_health) {
        m_health.clear();
        reply->abort();
    }
    emit failed(message);
}

QString LlamaServer::terminatedMessage() const
{
    return L("llama-server terminated immediately — reason in %@", m_launch.outputPath);
}

} // namespace mirvo
