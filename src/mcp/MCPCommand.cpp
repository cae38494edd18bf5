#include "mcp/MCPCommand.h"

#include "core/config/QuorvelError.h"
#include "mcp/MCPLog.h"
#include "mcp/MCPSession.h"
#include "mcp/MCPStdio.h"
#include "mcp/Reachability.h"

namespace mirvo {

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
        if (Reachability::isReachableDirectory(vault.path))
            continue;
        MCPLog::write(
            QStringLiteral("Vault „") + vault.name + QStringLiteral("“ nicht gefunden: ") + vault.path);
        ++missing;
    }
    return missing;
}

MCPToolRegistry MCPCommand::registry(const Config &)
{
    return MCPToolRegistry();
}

void MCPCommand::run()
{
    const Config config = readConfig();
    if (config.resolvedVaults().isEmpty())
        throw QuorvelError(QStringLiteral("Die Konfiguration enthält keinen Vault."));
    logUnreachableVaults(config);

    MCPSession session(registry(config), &MCPLog::write);
    MCPStdio::run(session);
}

} // namespace mirvo
