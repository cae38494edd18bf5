#pragma once

#include <QStringView>

#include <optional>

namespace mirvo {

// Where the prefix of a task line lies: the indent runs from the line's start to `indentEnd`,
// bullet, status box and the blanks after it from there to `prefixEnd`.
struct TaskPrefix
{
    qsizetype indentEnd = 0;
    qsizetype prefixEnd = 0;

    // The prefix of `line`, in positions counted from `lineStart`; none when it is no task line.
    static std::optional<TaskPrefix> of(QStringView line, qsizetype lineStart);
};

} // namespace mirvo
