#pragma once

#include "core/tasks/VaultTask.h"

#include <QString>

namespace mirvo {

// A task the clean-up puts up for review: why (the text on its card) and how old it is thought to
// be, in whole days.
struct CleanupCandidate
{
    VaultTask task;
    QString reason;
    int age = 0;

    // The task's identity.
    QString id() const { return task.id(); }
};

} // namespace mirvo
