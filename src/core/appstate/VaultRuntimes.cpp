/*
 * Holds the vaults in use and answers from that list. build() turns configuration entries into
 * runtimes without touching the object, and setList() puts such a list in place and announces it.
 * Folder contents are read from disk on each topLevelOf() call, so reloadTree() has nothing to
 * refresh here and just signals.
 */
#include "core/appstate/VaultRuntimes.h"

#include "core/perf/PerfSpan.h"

#include <QDir>

namespace mirvo {

VaultRuntimes::VaultRuntimes(QObject *parent)
    : QObject(parent)
{ }

QList<VaultRuntime> VaultRuntimes::build(const QList<VaultConfig> &vaults)
{
    QList<VaultRuntime> out;
    for (const VaultConfig &entry : vaults) {
        // A skipped entry leaves no gap: if the first of two vaults does not answer, the second
        // heads the list and becomes the primary one.
        if (!Vault::isReachableDirectory(entry.path, kReachTimeoutSeconds))
            continue;
        out.append(VaultRuntime {
            entry.id, Vault(entry.path), entry.name, entry.manualShared, entry.icon, entry.color });
    }
    return out;
}

void VaultRuntimes::setList(QList<VaultRuntime> vaults)
{
    m_vaults = std::move(vaults);
    emit vaultsChanged();
}

QList<Vault> VaultRuntimes::roots() const
{
    QList<Vault> out;
    out.reserve(m_vaults.size());
    for (const VaultRuntime &r : m_vaults)
        out.append(r.vault);
    return out;
}

void VaultRuntimes::reloadTree()
{
    PerfSpan span("treeReload");
    emit treeChanged();
}

QList<FileNode> VaultRuntimes::topLevelOf(const Vault &vault)
{
    QList<FileNode> top = FileNode::listingOf(vault.root());
    // holdsNote() is asked just for names in the while-empty set, so other folders are not
    // searched.
    top.removeIf([](const FileNode &n) {
        return FileNode::hiddenAtRoot().contains(n.name)
            || (FileNode::hiddenWhileEmpty().contains(n.name) && !FileNode::holdsNote(n.path));
    });
    return top;
}

Vault VaultRuntimes::primary(const Config &config) const
{
    if (!m_vaults.isEmpty())
        return m_vaults.first().vault;
    if (!config.vaultPath.isEmpty())
        return Vault(config.vaultPath);
    return Vault(QDir(QDir::tempPath()).filePath(QStringLiteral("mirvo-ohne-vault")));
}

QList<FileNode> VaultRuntimes::rootChildren() const
{
    return m_vaults.isEmpty() ? QList<FileNode>() : topLevelOf(m_vaults.first().vault);
}

} // namespace mirvo
