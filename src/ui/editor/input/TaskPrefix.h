#pragma once

#include <QtGlobal>

#include <optional>

class QTextBlock;

namespace mirvo {

// Where the prefix of a task line lies, in document positions: the indent runs from the line's
// start to `indentEnd`, bullet, status box and the blanks after it from there to `prefixEnd`.
struct TaskPrefix
{
    qsizetype indentEnd = 0;
    qsizetype prefixEnd = 0;

    // The prefix of the line a block holds; none when it is no task line.
    static std::optional<TaskPrefix> of(const QTextBlock &block);
};

} // namespace mirvo
