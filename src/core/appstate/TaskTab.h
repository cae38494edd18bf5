#pragma once

#include <QString>

#include <array>
#include <optional>

namespace mirvo {

// The tabs of the planning panel's task list.
enum class TaskTab { inbox, today };

inline constexpr std::array<TaskTab, 2> allTaskTabs()
{
    return { TaskTab::inbox, TaskTab::today };
}

inline QString rawValue(TaskTab t)
{
    return t == TaskTab::inbox ? QStringLiteral("Inbox") : QStringLiteral("Heute");
}

// The tab written exactly as its raw value (case counts); none for any other text.
inline std::optional<TaskTab> taskTabFromRaw(const QString &raw)
{
    for (TaskTab t : allTaskTabs()) {
        if (rawValue(t) == raw)
            return t;
    }
    return std::nullopt;
}

} // namespace mirvo
