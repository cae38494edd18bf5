/*
 * Answers with one JSON object: an entry for each configured vault, then the folders for new tasks
 * and daily notes. Each vault is first tested for reachability; one that fails gets a short entry
 * with a hint, and the others are counted from the index in the shared cache. The folder settings
 * belong to the configuration as a whole, so they stand beside the vault list and are given even
 * when no vault can be reached.
 */
#include "mcp/tools/VaultInfoTool.h"

#include "core/config/ConfiguredFolder.h"
#include "core/config/VaultConfig.h"
#include "core/vault/Vault.h"
#include "mcp/MCPIndexCache.h"
#include "mcp/MCPVault.h"

namespace mirvo {

namespace {

// The folder the tools use: one that would lead out of the vault is read as the default.
QString inside(const std::optional<QString> &value, const QString &fallback)
{
    // A setting that is absent takes the fallback too; the value is tested first, so the
    // dereference is valid.
    return value && ConfiguredFolder::staysInside(*value) ? *value : fallback;
}

} // namespace

VaultInfoTool::VaultInfoTool(const Config &config)
    : MCPToolRecord(config, QStringLiteral("vault_info"),
        QStringLiteral("Überblick über die Mirvo-Vaults: Namen und Pfade, Anzahl der Notizen, Anzahl der "
                       "Aufgaben nach Status sowie die Ordner für neue Aufgaben und Tagesnotizen. Guter "
                       "erster Aufruf, um zu sehen, welche Vaults es gibt und wie groß sie sind."),
        objectSchema({}))
{ }

QString VaultInfoTool::call(const JSONValue::Object &)
{
    JSONValue::Array vaults;
    for (const VaultConfig &vault : config().resolvedVaults())
        vaults.append(describe(vault));
    const JSONValue::Object result {
        { QStringLiteral("vaults"), vaults },
        { QStringLiteral("taskFolder"), inside(config().taskFolder, QString()) },
        { QStringLiteral("dailyNotesFolder"),
            inside(config().dailyNotesFolder, ConfiguredFolder::dailyNotesDefault()) },
    };
    return JSONValue(result).prettyPrinted();
}

JSONValue VaultInfoTool::describe(const VaultConfig &vault) const
{
    const QString path = expandTilde(vault.path);
    // This has to come before the index is asked for, so that a drive that does not answer ends
    // here with a hint. The entry leaves the counts out instead of giving zeros, which would look
    // like an empty vault.
    if (!Vault::isReachableDirectory(path, kVaultTimeoutSeconds)) {
        return JSONValue::Object {
            { QStringLiteral("name"), vault.name },
            { QStringLiteral("path"), path },
            { QStringLiteral("available"), false },
            { QStringLiteral("hint"),
                QStringLiteral("Ordner ist auf diesem Gerät nicht vorhanden oder das Laufwerk "
                               "antwortet nicht (Zeitlimit 2 s).") },
        };
    }

    const VaultIndex index = MCPIndexCache::shared().index(path);
    JSONValue::Object byStatus;
    // Every status starts at 0, so one without tasks still appears in the answer. The loop below
    // also needs this: it dereferences asInt(), which requires an integer under the key already.
    for (TaskStatus status : TaskStatus::allCases())
        byStatus.insert(status.rawValue(), 0);
    int scheduled = 0;
    int withTime = 0;
    for (const VaultTask &task : index.tasks()) {
        JSONValue &count = byStatus[task.status.rawValue()];
        count = *count.asInt() + 1;
        // The two counts overlap: a task with both a date and a start adds 1 to each, so they need
        // not sum to the total.
        scheduled += task.date ? 1 : 0;
        withTime += task.start ? 1 : 0;
    }
    const JSONValue::Object tasks {
        { QStringLiteral("total"), index.taskCount() },
        { QStringLiteral("byStatus"), byStatus },
        { QStringLiteral("scheduled"), scheduled },
        { QStringLiteral("withTime"), withTime },
    };
    return JSONValue::Object {
        { QStringLiteral("name"), vault.name },
        { QStringLiteral("path"), path },
        { QStringLiteral("available"), true },
        { QStringLiteral("shared"), vault.manualShared },
        { QStringLiteral("notes"), index.entries.size() },
        { QStringLiteral("tasks"), tasks },
    };
}

} // namespace mirvo
