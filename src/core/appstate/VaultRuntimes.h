#pragma once

#include "core/appstate/FileNode.h"
#include "core/appstate/VaultRuntime.h"
#include "core/config/Config.h"

#include <QList>
#include <QObject>

#include <functional>

namespace mirvo {

// The vaults the window shows and indexes. The list is built from the configuration and holds
// only the vaults that answered then; it is rebuilt only when the configuration is applied again.
// The folder trees are not held here: whoever shows a folder reads its listing when it is shown,
// and reads it again when the tree is said to have changed.
class VaultRuntimes : public QObject
{
    Q_OBJECT
public:
    static constexpr double kReachTimeoutSeconds = 2.0;

    explicit VaultRuntimes(QObject *parent = nullptr);

    // The vaults of the list whose folders answer within two seconds, in list order.
    static QList<VaultRuntime> build(const QList<VaultConfig> &vaults);

    const QList<VaultRuntime> &list() const { return m_vaults; }
    void setList(QList<VaultRuntime> vaults);
    QList<Vault> roots() const;

    // Says that items were added, removed or renamed in the vaults' folders.
    void reloadTree();

    // The items at the top of a vault: its listing without "Templates", and without "Archiv"
    // while that holds no note.
    static QList<FileNode> topLevelOf(const Vault &vault);

    // The primary vault: the first runtime; else the configured vaultPath as stored; else a
    // folder in the temporary folder that is not created.
    Vault primary(const Config &config) const;
    // The top level of the primary vault.
    QList<FileNode> rootChildren() const;

signals:
    void vaultsChanged();
    void treeChanged();

private:
    QList<VaultRuntime> m_vaults;
};

} // namespace mirvo
