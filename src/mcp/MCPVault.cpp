#include "mcp/MCPVault.h"

#include "core/config/QuorvelError.h"
#include "core/config/VaultConfig.h"
#include "core/vault/Vault.h"

#include <QDir>
#include <QFileInfo>

namespace mirvo {

namespace {

QString standardized(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

QList<MCPVault> mcpVaults(const Config &config, const JSONValue *argument)
{
    QList<MCPVault> kept;
    for (const VaultConfig &v : config.resolvedVaults()) {
        MCPVault vault { v.name, QFileInfo(expandTilde(v.path)).absoluteFilePath() };
        if (Vault::isReachableDirectory(vault.root, kVaultTimeoutSeconds))
            kept << vault;
    }

    const QString *wanted = argument ? argument->asString() : nullptr;
    if (wanted && !wanted->isEmpty()) {
        QStringList names;
        for (const MCPVault &vault : kept) {
            if (vault.name.compare(*wanted, Qt::CaseInsensitive) == 0)
                return { vault };
            names << vault.name;
        }
        throw QuorvelError(QStringLiteral("Vault „") + *wanted
            + QStringLiteral("“ gibt es nicht. Vorhanden: ") + names.join(QStringLiteral(", ")));
    }
    if (kept.isEmpty())
        throw QuorvelError(QStringLiteral("Kein Vault auf diesem Gerät vorhanden."));
    return kept;
}

JSONValue describe(const VaultTask &task, const MCPVault &vault)
{
    const bool isNote = task.source == VaultTask::Source::frontmatter;
    JSONValue::Object o {
        { QStringLiteral("title"), task.title },
        { QStringLiteral("status"), task.status.rawValue() },
        { QStringLiteral("priority"), task.priority.displayName() },
        { QStringLiteral("note"), relativePath(task.file, vault) },
        { QStringLiteral("line"), isNote ? 0 : task.lineIndex + 1 },
        { QStringLiteral("isNote"), isNote },
        { QStringLiteral("vault"), vault.name },
    };
    if (task.date)
        o.insert(QStringLiteral("date"), *task.date);
    if (task.start)
        o.insert(QStringLiteral("start"), *task.start);
    if (task.end)
        o.insert(QStringLiteral("end"), *task.end);
    o.insert(QStringLiteral("scheduledInCalendar"), task.eventID.has_value());
    return o;
}

QString relativePath(const QString &file, const MCPVault &vault)
{
    return Vault(standardized(vault.root)).relativePath(standardized(file));
}

} // namespace mirvo
