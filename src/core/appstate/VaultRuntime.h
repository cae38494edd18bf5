#pragma once

#include "core/appstate/FileNode.h"
#include "core/vault/Vault.h"

#include <QList>
#include <QString>

#include <optional>

namespace mirvo {

// A configured vault that answered when the list was built, with its sidebar tree.
struct VaultRuntime
{
    QString id; // the same as its configuration entry's
    Vault vault;
    QString name;
    bool manualShared = false;
    std::optional<QString> icon;
    std::optional<QString> color;
    QList<FileNode> children; // empty until the tree is loaded
};

} // namespace mirvo
