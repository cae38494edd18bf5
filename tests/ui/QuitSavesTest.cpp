#include "support/TestEnv.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// A signal from the session or a service manager ends `mirvo` through the normal quit path: the
// process exits cleanly and its quit work (here visible as the stored window frame) has run.
class QuitOnSignal : public ::testing::TestWithParam<int>
{
};

TEST_P(QuitOnSignal, RunsTheQuitPath)
{
    mirvo::test::TempHome home;
    home.write("Vault/Note.md", "# Note\n");
    mirvo::test::ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
    const QString config = home.filePath(".config/mirvo/config.json");
    home.write(".config/mirvo/config.json",
        QStringLiteral(
            R"({"vaultPath":"%1","targetCalendarName":"Mirvo","defaultDurationMinutes":60,"updateFeed":"file:///dev/null"})")
            .arg(home.filePath("Vault"))
            .toUtf8());

    QProcess app;
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(QStringLiteral(MIRVO_BINARY), {});
    ASSERT_TRUE(app.waitForStarted());
    // The state writes the vault list into the configuration once it is built.
    QDeadlineTimer deadline(30000);
    while (!mirvo::test::readFile(config).contains("\"vaults\"") && !deadline.hasExpired())
        app.waitForFinished(50);
    ASSERT_FALSE(deadline.hasExpired()) << "the window app did not come up";

    ::kill(pid_t(app.processId()), GetParam());
    ASSERT_TRUE(app.waitForFinished(30000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    QSettings defaults(home.filePath(".config/mirvo/defaults.ini"), QSettings::IniFormat);
    EXPECT_TRUE(defaults.contains("QuorvelMainWindow"));
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitOnSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT));

} // namespace
