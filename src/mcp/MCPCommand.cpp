#include "mcp/MCPCommand.h"

#include "core/config/QuorvelError.h"
#include "core/vault/Vault.h"
#include "mcp/MCPIndexCache.h"
#include "mcp/MCPLog.h"
#include "mcp/MCPSession.h"
#include "mcp/MCPStdio.h"
#include "mcp/MCPVault.h"
#include "mcp/tools/EventsTodayTool.h"
#include "mcp/tools/NoteReadTool.h"
#include "mcp/tools/TaskCreateTool.h"
#include "mcp/tools/TaskDetailsTool.h"
#include "mcp/tools/TasksListTool.h"
#include "mcp/tools/VaultInfoTool.h"
#include "mcp/tools/VaultSearchTool.h"
#include "mcp/tools/VaultStructureTool.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace mirvo {

namespace {

// Qt's own warnings (from the file watchers of the calendar store, say) go to standard error like
// every other diagnostic of the server: with its prefix, never on standard output.
void logQtMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    MCPLog::write(message);
}

} // namespace

Config MCPCommand::readConfig()
{
    const auto config = Config::read();
    if (!config)
        throw QuorvelError(QStringLiteral("Keine Konfiguration in ") + Config::path()
            + QStringLiteral(" gefunden. Bitte zuerst Mirvo starten "
                             "und die Einrichtung durchlaufen (oder `quorvel setup` ausführen)."));
    return *config;
}

int MCPCommand::logUnreachableVaults(const Config &config)
{
    int missing = 0;
    for (const VaultConfig &vault : config.resolvedVaults()) {
        if (Vault::isReachableDirectory(vault.path, kVaultTimeoutSeconds))
            continue;
        MCPLog::write(
            QStringLiteral("Vault „") + vault.name + QStringLiteral("“ nicht gefunden: ") + vault.path);
        ++missing;
    }
    return missing;
}

MCPToolRegistry MCPCommand::registry(const Config &config)
{
    // The order is what the assistant sees in tools/list.
    MCPToolRegistry tools;
    tools.add(std::make_shared<VaultInfoTool>(config));
    tools.add(std::make_shared<VaultStructureTool>(config));
    tools.add(std::make_shared<VaultSearchTool>(config));
    tools.add(std::make_shared<NoteReadTool>(config));
    tools.add(std::make_shared<TasksListTool>(config));
    tools.add(std::make_shared<TaskDetailsTool>(config));
    tools.add(std::make_shared<EventsTodayTool>(config));
    // The set of tools is fixed for the life of the server, so switching task creation on takes
    // effect with the next start; switching it off works at once, as the tool asks at every call.
    if (config.mcpTaskCreate == true)
        tools.add(std::make_shared<TaskCreateTool>(config));
    return tools;
}

void MCPCommand::run()
{
    qInstallMessageHandler(&logQtMessage);
    // The calendar store keeps Qt objects (folder watchers) that need an application object, even
    // though the server never runs an event loop.
    static int argc = 1;
    static char name[] = "mirvo";
    static char *argv[] = { name, nullptr };
    std::optional<QCoreApplication> application;
    if (!QCoreApplication::instance())
        application.emplace(argc, argv);

    const Config config = readConfig();
    if (config.resolvedVaults().isEmpty())
        throw QuorvelError(QStringLiteral("Die Konfiguration enthält keinen Vault."));
    logUnreachableVaults(config);

    MCPSession session(registry(config), &MCPLog::write);
    MCPStdio::run(session, [] { MCPIndexCache::shared().settle(); });

    // Every reply has gone straight to the descriptor and the input has ended: nothing the process
    // holds needs freeing or closing any more, and freeing a large vault's index and taking Qt down
    // would keep the client waiting for the end of the process about as long as a call takes.
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace mirvo
