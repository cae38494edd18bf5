#include "support/PulseDaemon.h"

#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>

namespace mirvo::test {

PulseDaemon::PulseDaemon()
    // Short, since the socket's path must fit a Unix socket address.
    : m_dir(QDir::tempPath() + "/mirvo-pa-XXXXXX")
{
    if (!installed()) {
        m_error = "pulseaudio, pactl or pacat is not installed";
        return;
    }
    QDir(m_dir.path()).mkpath("run");
    QDir(m_dir.path()).mkpath("home");
    const QString socket = m_dir.filePath("native");
    m_server = "unix:" + socket.toUtf8();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", m_dir.filePath("run"));
    environment.insert("HOME", m_dir.filePath("home"));
    environment.remove("PULSE_SERVER");
    m_daemon.setProcessEnvironment(environment);
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.setStandardOutputFile(QProcess::nullDevice());
    // A test that dies must not leave its daemon behind (it would hold the test runner's pipes).
    m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // As root (CI) the daemon warns that it is not meant to run so, but serves all the same. No
    // default modules: the test loads what it needs. Anonymous access, since the test's HOME (and
    // so the cookie it would look for) is not the daemon's.
    m_daemon.start("pulseaudio",
        { "-n", "--daemonize=no", "--exit-idle-time=-1", "--system=false", "--log-level=error",
            "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket });
    if (!m_daemon.waitForStarted(5000)) {
        m_error = "pulseaudio did not start: " + m_daemon.errorString();
        return;
    }
    m_serverEnv = std::make_unique<ScopedEnv>("PULSE_SERVER", m_server);
    const bool answers = waitUntil(
        [this] {
            return m_daemon.state() != QProcess::Running
                || (QFile::exists(m_dir.filePath("native")) && pactl({ "info" }).has_value());
        },
        10000);
    if (!answers || m_daemon.state() != QProcess::Running)
        m_error = "pulseaudio did not answer on " + socket;
}

PulseDaemon::~PulseDaemon()
{
    for (auto &player : m_players) {
        player->kill();
        player->waitForFinished(5000);
    }
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }
}

bool PulseDaemon::installed()
{
    for (const char *tool : { "pulseaudio", "pactl", "pacat" }) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return false;
    }
    return true;
}

std::optional<QString> PulseDaemon::pactl(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PULSE_SERVER", QString::fromUtf8(m_server));
    process.setProcessEnvironment(environment);
    process.start("pactl", arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::optional<int> PulseDaemon::loadNullSink(const QString &name, int rate, int channels)
{
    const auto out = pactl({ "load-module", "module-null-sink", "sink_name=" + name,
        QString("rate=%1").arg(rate), QString("channels=%1").arg(channels), "format=float32le" });
    if (!out)
        return std::nullopt;
    return out->trimmed().toInt();
}

std::optional<int> PulseDaemon::loadPipeSource(const QString &name, int rate, int channels)
{
    const auto out
        = pactl({ "load-module", "module-pipe-source", "source_name=" + name, "file=" + pipePath(name),
            QString("rate=%1").arg(rate), QString("channels=%1").arg(channels), "format=float32le" });
    if (!out)
        return std::nullopt;
    return out->trimmed().toInt();
}

QString PulseDaemon::pipePath(const QString &name) const
{
    return m_dir.filePath(name + ".fifo");
}

bool PulseDaemon::unload(int module)
{
    return pactl({ "unload-module", QString::number(module) }).has_value();
}

bool PulseDaemon::setDefaultSource(const QString &name)
{
    return pactl({ "set-default-source", name }).has_value();
}

bool PulseDaemon::play(const QString &sink, const std::vector<float> &samples, int rate, int channels)
{
    const QString file = m_dir.filePath(QString("play-%1.raw").arg(m_players.size()));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)
        || out.write(reinterpret_cast<const char *>(samples.data()), qint64(samples.size() * sizeof(float)))
            != qint64(samples.size() * sizeof(float)))
        return false;
    out.close();
    auto player = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PULSE_SERVER", QString::fromUtf8(m_server));
    player->setProcessEnvironment(environment);
    player->setStandardOutputFile(QProcess::nullDevice());
    // A quarter second of the player's own buffer: with less, a loaded machine starves it and the
    // speakers play gaps of silence that a recording of their monitor then faithfully contains.
    player->start("pacat",
        { "--playback", "-d", sink, "--raw", "--latency-msec=250", "--format=float32le",
            QString("--rate=%1").arg(rate), QString("--channels=%1").arg(channels), file });
    const bool started = player->waitForStarted(5000);
    m_players.push_back(std::move(player));
    return started;
}

} // namespace mirvo::test
