#pragma once

#include "core/config/VaultConfig.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace mirvo {

class StateContext;
class Vault;

// The list of vaults in the configuration: adding, removing, renaming, icons and colours. Every
// change starts from the resolved list, writes it back as an explicit list and is applied at once
// through the state's updateConfig (file, runtimes, watcher, trees, planning). Nothing is reported.
class VaultList : public QObject
{
    Q_OBJECT
public:
    explicit VaultList(StateContext &context, QObject *parent = nullptr);

    // Appends the folder (a leading "~" expanded) unless exactly that path is listed.
    void addVault(const QString &path);
    // Removes the vault and forgets its index cache; the last vault always stays.
    void removeVault(const QString &id);
    // Blanks around the name are dropped; an empty name changes nothing.
    void renameVault(const QString &id, const QString &name);
    void setVaultIcon(const QString &id, const std::optional<QString> &symbol);
    void setVaultColor(const QString &id, const std::optional<QString> &hex);

    // The icon of the shown vault with the id.
    std::optional<QString> vaultIcon(const QString &id) const;
    // The first shown vault whose folder holds the file, else the primary vault.
    Vault vaultContaining(const QString &file) const;

private:
    void changeEntry(const QString &id, const std::function<void(VaultConfig &)> &change);
    void storeList(const QList<VaultConfig> &list, bool resetPrimary);

    StateContext &m_context;
};

} // namespace mirvo
