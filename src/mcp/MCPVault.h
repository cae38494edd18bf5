#pragma once

#include "core/config/Config.h"
#include "core/tasks/VaultTask.h"
#include "mcp/JSONValue.h"

#include <QList>
#include <QString>

namespace mirvo {

// How long a vault folder may take to answer before a tool call passes it over.
inline constexpr double kVaultTimeoutSeconds = 2.0;

// One vault as the tools see it on one call. Never stored: every call decides its vaults anew.
struct MCPVault
{
    QString name;
    QString root; // absolute folder path, "~" expanded, symbolic links not resolved

    bool operator==(const MCPVault &) const = default;
};

// The vaults a tool call works on, never empty: the configured vaults whose folders answer, or
// the one the "vault" argument names (a non-empty string, compared ignoring case). Throws
// QuorvelError when none answers or the name matches none of those that do.
QList<MCPVault> mcpVaults(const Config &config, const JSONValue *argument);

// The task object the assistant reads.
JSONValue describe(const VaultTask &task, const MCPVault &vault);

// The file's path below the vault folder, or its full path when it lies outside. Paths are
// cleaned of "." and ".." but symbolic links are not followed.
QString relativePath(const QString &file, const MCPVault &vault);

} // namespace mirvo
