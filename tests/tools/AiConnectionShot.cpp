// Photographs the settings window's "AI Connection" pane on a real X server (run under Xvfb), in
// German, after a self-test of the real server over a temporary vault and a calendar with two of
// today's events: registered in Claude Desktop, an outdated entry in Claude Code.
// Writes OUT_DIR/settings-ai-connection.png and prints its size.
//   mirvo_ai_connection_shot OUT_DIR
#include "ShotState.h"
#include "core/assistant/MCPClientConfig.h"
#include "mcp/MCPToolLister.h"
#include "support/TestEnv.h"
#include "ui/settings/MCPSettingsPane.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/shell/SettingsPortsOf.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QIcon>

#include <cstdio>

using namespace mirvo;

int main(int argc, char **argv)
{
    const shot::GermanShotApp app(argc, argv);
    const auto &folder = app.target();
    if (!folder)
        return 2;

    test::TempHome home;
    const QString vault = home.filePath(QStringLiteral("Notizen"));
    test::writeFile(vault + QStringLiteral("/Start.md"), "# Start\n");
    // The server reads the configuration file, as it does when an assistant starts it.
    const QString configDir = home.filePath(QStringLiteral("cfg"));
    test::writeFile(configDir + QStringLiteral("/config.json"),
        "{\"vaultPath\":\"" + vault.toUtf8()
            + "\",\"targetCalendarName\":\"Arbeit\",\"defaultDurationMinutes\":60}");
    test::ScopedEnv config("MIRVO_CONFIG_DIR", configDir.toUtf8());
    const QByteArray today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toUtf8();
    for (const char *uid : { "standup", "review" })
        home.write(QStringLiteral("kalender/Arbeit/") + uid + QStringLiteral(".ics"),
            "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:shot\nBEGIN:VEVENT\nUID:" + QByteArray(uid)
                + "\nSUMMARY:Termin\nDTSTART:" + today + "T090000\nDTEND:" + today
                + "T093000\nEND:VEVENT\nEND:VCALENDAR\n");
    test::ScopedEnv calendar("MIRVO_CALENDAR_DIR", home.filePath(QStringLiteral("kalender")).toUtf8());

    MCPClientConfig::setExecutableForTesting(QStringLiteral(MIRVO_BINARY));
    MCPToolLister::install();
    (void)MCPClientConfig::registerInClaudeDesktop();
    home.write(QStringLiteral(".claude.json"),
        R"({"mcpServers": {"mirvo": {"command": "/usr/local/bin/quorvel", "args": ["mcp"]}}})");

    shot::ShotState shotState(vault);
    SettingsWindow *window
        = SettingsWindow::open(settingsPortsOf(shotState.state()), SettingsWindow::aiConnection);
    shot::showAtOrigin(*window, QSize(900, 1000));
    auto *pane = qobject_cast<MCPSettingsPane *>(window->pane(SettingsWindow::aiConnection));
    pane->runTest();
    shot::turnUntil([pane] { return !pane->testing(); }, 60000);
    shot::settle(1000);
    const QString size = shot::shootNow(*window, *folder + QStringLiteral("/settings-ai-connection.png"));
    std::printf("%s\n", qPrintable(size));
    const bool ok = pane->test() && pane->test()->serverOK;
    delete window;
    return size.isEmpty() || !ok ? 1 : 0;
}
