#pragma once

#include "core/appstate/VaultRuntime.h"
#include "core/config/Config.h"

#include <QList>
#include <QObject>

#include <functional>

namespace mirvo {

// The vaults the window shows and indexes, with their folder trees. The list is built from the
// configuration and holds only the vaults that answered then; it is rebuilt only when the
// configuration is applied again.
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

    // Reads every vault's folder tree again; the top level leaves out "Templates", and "Archiv"
    // while it holds no note.
    void reloadTree();

    // The primary vault: the first runtime; else the configured vaultPath as stored; else a
    // folder in the temporary folder that is not created.
    Vault primary(const Config &config) const;
    // The primary vault's tree.
    QList<FileNode> rootChildren() const;

signals:
    void vaultsChanged();

private:
    QList<VaultRuntime> m_vaults;
};

} // namespace mirvo
