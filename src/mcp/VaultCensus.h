#pragma once

#include "core/tasks/VaultTask.h"

#include <QList>
#include <QString>

namespace mirvo {

// What vault_info counts of one vault: its notes and the tasks they hold, read by the same
// rules the vault index uses. When the index is available in this library, vault_info reads it
// instead and this goes.
struct VaultCensus
{
    int notes = 0;
    QList<VaultTask> tasks;

    static VaultCensus of(const QString &root);
};

} // namespace mirvo
