/*
 * Edits the configured vault list by copying it, changing the copy and handing a whole new
 * configuration to the context. Additions and removals also realign the older single-vault
 * settings, while edits of one entry go through changeEntry() and leave those alone. The lookups
 * at the end read the running vaults instead of the configuration.
 */
#include "core/appstate/VaultList.h"

#include "core/appstate/NoteFile.h"
#include "core/appstate/StateContext.h"
#include "core/appstate/VaultRuntimes.h"
#include "core/text/Text.h"
#include "core/vault/Vault.h"
#include "core/vault/VaultFileCache.h"

#include <QUuid>

namespace mirvo {

VaultList::VaultList(StateContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{ }

void VaultList::storeList(const QList<VaultConfig> &list, bool resetPrimary)
{
    Config next = m_context.config();
    next.vaults = list;
    // Set when entries come or go, because the first entry may then be a different one; vaultPath
    // has to follow it.
    if (resetPrimary) {
        // The shared vault and the manual list now live in the list itself.
        next.vaultPath = list.isEmpty() ? QString() : list.first().path;
        next.sharedVaultPath.reset();
        next.manualSharedPaths.reset();
    }
    m_context.updateConfig(next);
}

void VaultList::addVault(const QString &path)
{
    const QString expanded = expandTilde(path);
    QList<VaultConfig> list = m_context.config().resolvedVaults();
    for (const VaultConfig &entry : list) {
        if (entry.path == expanded)
            return;
    }
    VaultConfig entry;
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    entry.path = expanded;
    // The suggested name comes from the expanded path, the same string that is stored and compared
    // for duplicates.
    entry.name = VaultConfig::recommendedName(expanded);
    list.append(entry);
    storeList(list, true);
}

void VaultList::removeVault(const QString &id)
{
    QList<VaultConfig> list = m_context.config().resolvedVaults();
    // An unknown id gets past this check, matches nothing below and merely stores the resolved
    // list again.
    if (list.size() < 2)
        return;
    for (const VaultConfig &entry : list) {
        if (entry.id != id)
            continue;
        // The key has to be worked out while the entry is still in the list, as only the entry
        // knows its path. The lambda holds its own copy, so it does not depend on this scope, and
        // the cache is touched on the index queue.
        const QString key = VaultFileCache::standardized(expandTilde(entry.path));
        m_context.planning().onIndexQueue([key] { VaultFileCache::take(key); });
        break;
    }
    list.removeIf([&](const VaultConfig &entry) { return entry.id == id; });
    storeList(list, true);
}

void VaultList::changeEntry(const QString &id, const std::function<void(VaultConfig &)> &change)
{
    QList<VaultConfig> list = m_context.config().resolvedVaults();
    for (VaultConfig &entry : list) {
        if (entry.id == id) {
            change(entry);
            // Stored only on a match, so an unknown id writes nothing. Leaving right away also
            // means that just the first entry with the id is changed.
            storeList(list, false);
            return;
        }
    }
}

void VaultList::renameVault(const QString &id, const QString &name)
{
    const QString trimmed = trimBlanks(name);
    if (trimmed.isEmpty())
        return;
    changeEntry(id, [&](VaultConfig &entry) { entry.name = trimmed; });
}

void VaultList::setVaultIcon(const QString &id, const std::optional<QString> &symbol)
{
    changeEntry(id, [&](VaultConfig &entry) { entry.icon = symbol; });
}

void VaultList::setVaultColor(const QString &id, const std::optional<QString> &hex)
{
    changeEntry(id, [&](VaultConfig &entry) { entry.color = hex; });
}

std::optional<QString> VaultList::vaultIcon(const QString &id) const
{
    for (const VaultRuntime &runtime : m_context.vaults().list()) {
        if (runtime.id == id)
            return runtime.icon;
    }
    return std::nullopt;
}

Vault VaultList::vaultContaining(const QString &file) const
{
    const QString path = NoteFile::standardized(file);
    for (const VaultRuntime &runtime : m_context.vaults().list()) {
        // The added slash makes the prefix end at a folder boundary: /notes holds /notes/a.md but
        // not /notes-old/a.md. Both sides are standardized first so that they compare in the same
        // form.
        const QString root = NoteFile::standardized(expandTilde(runtime.vault.root())) + u'/';
        if (path.startsWith(root))
            return runtime.vault;
    }
    return m_context.vault();
}

} // namespace mirvo
