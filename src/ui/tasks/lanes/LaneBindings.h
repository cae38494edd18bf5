#pragma once

#include "core/tasks/TaskStatus.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace mirvo {

// What the lane menus read and change of the task overview's own state: the lane order text (kept
// in the user defaults by its owner), the collapsed lanes and the rename dialog's lane and draft.
struct LaneBindings
{
    std::function<QString()> laneOrder;
    std::function<void(const QString &)> setLaneOrder;
    std::function<void(const QList<TaskStatus> &)> setCollapsed;
    // Setting a lane opens the overview's rename dialog for it.
    std::function<void(std::optional<TaskStatus>)> setRenaming;
    std::function<void(const QString &)> setDraftName;
};

} // namespace mirvo
