#include "ui/editor/input/TaskPrefix.h"

#include "core/markdown/LinePatterns.h"

#include <QTextBlock>

namespace mirvo {

std::optional<TaskPrefix> TaskPrefix::of(const QTextBlock &block)
{
    if (!block.isValid())
        return std::nullopt;
    const QRegularExpressionMatch m = LinePatterns::taskLinePrefix().match(block.text());
    if (!m.hasMatch())
        return std::nullopt;
    const qsizetype start = block.position();
    return TaskPrefix { start + m.capturedLength(1), start + m.capturedLength(0) };
}

} // namespace mirvo
