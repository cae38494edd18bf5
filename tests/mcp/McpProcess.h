#pragma once

#include "QtPrinters.h"
#include "support/TestEnv.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace mirvo::test {

// What one run of `mirvo mcp` left behind.
struct McpRun
{
    QByteArray out;
    QByteArray err;
    int exitCode = -1;
};

// A temporary HOME with a configuration folder, and the real binary started in it the way an
// assistant client starts it.
class McpFixture
{
public:
    McpFixture() { m_configDir = m_home.filePath(QStringLiteral("cfg")); }

    const TempHome &home() const { return m_home; }
    QString configFile() const { return m_configDir + QStringLiteral("/config.json"); }

    // A folder below HOME, created, returned as an absolute path.
    QString makeVault(const QString &name) const
    {
        m_home.write(name + QStringLiteral("/.keep"), QByteArray());
        return m_home.filePath(name);
    }

    void writeConfig(const QByteArray &json) const { writeFile(configFile(), json); }
    // The smallest valid configuration: one vault at the given path.
    void writeConfigFor(const QString &vaultPath, const QByteArray &extra = QByteArray()) const
    {
        writeConfig("{\"vaultPath\":\"" + vaultPath.toUtf8()
            + "\",\"targetCalendarName\":\"Arbeit\",\"defaultDurationMinutes\":60" + extra + "}");
    }

    McpRun run(const QByteArray &input, const QStringList &args = { QStringLiteral("mcp") }) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MIRVO_CONFIG_DIR"), m_configDir);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(MIRVO_BINARY), args);
        EXPECT_TRUE(p.waitForStarted(10000));
        p.write(input);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        return McpRun { p.readAllStandardOutput(), p.readAllStandardError(),
            p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1 };
    }

private:
    TempHome m_home;
    QString m_configDir;
};

} // namespace mirvo::test
