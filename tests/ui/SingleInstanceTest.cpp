// One window app per user session: a second start of the real program, as the desktop entry makes
// it for a Markdown file ("mirvo app FILE"), hands its file to the running window app and ends.
#include "UiRig.h"

#include "core/appstate/OpenNote.h"
#include "ui/shell/AppLauncher.h"
#include "ui/shell/SingleInstance.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

using namespace mirvo;

namespace {

// The program in the test's own HOME and runtime folder (TempHome sets both), without a display.
void startMirvo(QProcess &process, const QStringList &arguments, const QString &folder = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(QStringLiteral(MIRVO_BINARY), arguments);
    ASSERT_TRUE(process.waitForStarted(10000));
}

bool ended(const QProcess &process)
{
    return process.state() == QProcess::NotRunning;
}

TEST(SingleInstance, ASecondStartHandsItsFileToTheRunningWindowAppAndEnds)
{
    test::UiRig rig;
    const QString note = rig.put(QStringLiteral("Projekte/Angebot.md"), "# Angebot\n");
    AppState &state = rig.start();
    SingleInstance running;
    ASSERT_EQ(running.claim({}), SingleInstance::Role::first);
    AppLauncher::acceptHandOvers(running, state);

    // As a file manager starts it: a path relative to the folder it runs in.
    QProcess second;
    startMirvo(second, { QStringLiteral("app"), QStringLiteral("Angebot.md") }, rig.vault + "/Projekte");
    ASSERT_TRUE(test::waitUntil([&] { return ended(second); }, 60000)) << "the second start runs on";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(state.note().openedFile(), note);
    second.kill();
    second.waitForFinished();
}

// Two real window apps over one vault: the second ends at once; one killed with SIGKILL leaves its
// socket file behind, which keeps no later start from becoming the window app.
TEST(SingleInstance, TwoRealStartsLeaveOneWindowAppAndADeadOneBlocksNothing)
{
    test::TempHome home;
    const QString vault = home.filePath(QStringLiteral("Vault"));
    const QString note = home.write(QStringLiteral("Vault/Note.md"), "# Note\n");
    const QString config = home.filePath(QStringLiteral(".config/mirvo/config.json"));
    // The window app writes the vault list into the file once its state is built: the sign it runs.
    const auto writeConfig = [&] {
        test::writeFile(config,
            QStringLiteral(R"({"vaultPath":"%1","targetCalendarName":"Mirvo","defaultDurationMinutes":60,)"
                           R"("updateFeed":"file:///dev/null"})")
                .arg(vault)
                .toUtf8());
    };
    const auto upAndRunning = [&](QProcess &app) {
        QDeadlineTimer deadline(60000);
        while (!test::readFile(config).contains("\"vaults\"") && !deadline.hasExpired() && !ended(app))
            app.waitForFinished(50);
        return !ended(app) && !deadline.hasExpired();
    };

    writeConfig();
    QProcess first;
    startMirvo(first, { QStringLiteral("app") });
    ASSERT_TRUE(upAndRunning(first)) << "the first window app did not come up";

    QProcess second;
    startMirvo(second, { QStringLiteral("app"), note });
    ASSERT_TRUE(second.waitForFinished(60000)) << "a second window app runs beside the first";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(ended(first));

    ::kill(pid_t(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(30000));
    ASSERT_TRUE(QFileInfo::exists(SingleInstance::socketPath())) << "no stale socket to test with";

    writeConfig();
    QProcess third;
    startMirvo(third, { QStringLiteral("app") });
    EXPECT_TRUE(upAndRunning(third)) << "the stale socket kept the next start from running";
    third.terminate();
    EXPECT_TRUE(third.waitForFinished(30000));
    if (!ended(third)) {
        third.kill();
        third.waitForFinished();
    }
}

} // namespace
