#pragma once

#include <QString>

namespace mirvo {

// The tabs of the planning panel's task list.
enum class TaskTab { inbox, today };

inline QString rawValue(TaskTab t)
{
    return t == TaskTab::inbox ? QStringLiteral("Inbox") : QStringLiteral("Heute");
}

} // namespace mirvo
