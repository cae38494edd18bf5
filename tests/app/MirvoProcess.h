/*
 * Runs the program in a temporary home and hands back its exit status and decoded output. The
 * constructor builds the environment; a test then writes its files under the paths given here,
 * changes the environment or program if it needs to, and calls `run`. Each run is a new process,
 * but files and environment last as long as the object, so a later run sees what an earlier one
 * left.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mirvo::test {

// The real binary in a machine of its own: a private HOME, configuration folder and calendar
// store, the time zone and the locale fixed.
class MirvoProcess
{
public:
    struct Result
    {
        int status = -1;
        QString out;
        QString err;
    };

    MirvoProcess()
    {
        EXPECT_TRUE(m_home.isValid());
        m_env = QProcessEnvironment::systemEnvironment();
        const QString home = m_home.path();
        m_env.insert(QStringLiteral("HOME"), home);
        // Set one by one because values inherited from the developer's session would take
        // precedence over the defaults below HOME.
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        m_env.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state"));
        m_env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        m_env.insert(QStringLiteral("MIRVO_CONFIG_DIR"), configDir());
        m_env.insert(QStringLiteral("MIRVO_CALENDAR_DIR"), calendarDir());
        m_env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        m_env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        m_env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        // Lets window roles start without a display; a test about a missing display has to remove
        // it again.
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Git then ignores the machine's configuration, and the private HOME hides the user's, so
        // the identity a commit needs comes from the variables below.
        m_env.insert(QStringLiteral("GIT_CONFIG_NOSYSTEM"), QStringLiteral("1"));
        m_env.insert(QStringLiteral("GIT_AUTHOR_NAME"), QStringLiteral("Test"));
        m_env.insert(QStringLiteral("GIT_AUTHOR_EMAIL"), QStringLiteral("test@example.invalid"));
        m_env.insert(QStringLiteral("GIT_COMMITTER_NAME"), QStringLiteral("Test"));
        m_env.insert(QStringLiteral("GIT_COMMITTER_EMAIL"), QStringLiteral("test@example.invalid"));
        m_env.remove(QStringLiteral("LANGUAGE"));
        // Qt wants a private runtime folder and says so on standard error otherwise.
        const QString runtime = home + QStringLiteral("/runtime");
        QDir().mkpath(runtime);
        // `mkpath` leaves the mode to the umask, so it is narrowed to the owner here.
        QFile::setPermissions(
            runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    }

    QString home() const { return m_home.path(); }
    QString configDir() const { return m_home.filePath(QStringLiteral("config")); }
    QString configFile() const { return configDir() + QStringLiteral("/config.json"); }
    QString calendarDir() const { return m_home.filePath(QStringLiteral("calendars")); }
    // A live reference: a change holds for all later runs of this object.
    QProcessEnvironment &environment() { return m_env; }
    // Runs another copy of the program instead of the build's own.
    void setProgram(const QString &program) { m_program = program; }

    Result run(const QStringList &arguments, const QByteArray &input = {}) const
    {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start(m_program, arguments);
        EXPECT_TRUE(p.waitForStarted(10000));
        p.write(input);
        // The program sees the end of its input once `input` is written, at once if there is none;
        // a server reading standard input can then finish.
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        Result r;
        // A crash becomes -1, which no normal exit yields on Linux.
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

private:
    QTemporaryDir m_home;
    QProcessEnvironment m_env;
    QString m_program = QStringLiteral(MIRVO_BINARY);
};

} // namespace mirvo::test
