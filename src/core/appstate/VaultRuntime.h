#pragma once

#include "core/vault/Vault.h"

#include <QList>
#include <QString>

#include <optional>

namespace mirvo {

// A configured vault that answered when the list was built.
struct VaultRuntime
{
    QString id; // the same as its configuration entry's
    Vault vault;
    QString name;
    bool manualShared = false;
    std::optional<QString> icon;
    std::optional<QString> color;
};

} // namespace mirvo
