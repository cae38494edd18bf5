#pragma once

#include "support/TestEnv.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace mirvo::test {

// A PulseAudio daemon of the test's own: its own runtime folder, HOME and socket, no default
// modules, anonymous access. While it lives PULSE_SERVER points at it, so the code under test and
// the tools (pactl, pacat) talk to it alone; tests running side by side each start their own.
class PulseDaemon
{
public:
    PulseDaemon();
    ~PulseDaemon();
    PulseDaemon(const PulseDaemon &) = delete;
    PulseDaemon &operator=(const PulseDaemon &) = delete;

    // Whether the daemon and its tools are installed; a test skips without them.
    static bool installed();
    // Empty when the daemon answers; otherwise why it did not start.
    QString error() const { return m_error; }
    QByteArray server() const { return m_server; }
    QString folder() const { return m_dir.path(); }

    // Runs pactl against the daemon; its standard output, none when it failed.
    std::optional<QString> pactl(const QStringList &arguments);
    // A sink that plays into nothing; its monitor is a source. The module's index.
    std::optional<int> loadNullSink(const QString &name, int rate, int channels);
    // A source fed from a FIFO (`pipePath(name)`) with 32-bit float samples. The module's index.
    std::optional<int> loadPipeSource(const QString &name, int rate, int channels);
    QString pipePath(const QString &name) const;
    bool unload(int module);
    bool setDefaultSource(const QString &name);

    // Plays 32-bit float samples into the sink with pacat until the daemon ends or the samples run
    // out; the samples are written to a file first.
    bool play(const QString &sink, const std::vector<float> &samples, int rate, int channels);

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QByteArray m_server;
    QString m_error;
    std::unique_ptr<ScopedEnv> m_serverEnv;
    std::vector<std::unique_ptr<QProcess>> m_players;
};

} // namespace mirvo::test

// Starts a daemon of the test's own as `daemon`, or skips the test where PulseAudio is not installed.
#define MIRVO_START_PULSE_DAEMON(daemon)                                                                     \
    if (!mirvo::test::PulseDaemon::installed())                                                              \
        GTEST_SKIP() << "pulseaudio is not installed (scripts/install-deps installs it)";                    \
    mirvo::test::PulseDaemon daemon;                                                                         \
    ASSERT_TRUE(daemon.error().isEmpty()) << daemon.error().toStdString()
