/*
 * Adds the match's lengths to the line's start, which relies on the match beginning at the line's
 * first character.
 */
#include "core/markdown/TaskPrefix.h"

#include "core/markdown/LinePatterns.h"

namespace mirvo {

std::optional<TaskPrefix> TaskPrefix::of(QStringView line, qsizetype lineStart)
{
    const QRegularExpressionMatch m = LinePatterns::taskLinePrefix().match(line);
    if (!m.hasMatch())
        return std::nullopt;
    return TaskPrefix { lineStart + m.capturedLength(1), lineStart + m.capturedLength(0) };
}

} // namespace mirvo
