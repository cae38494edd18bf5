/*
 * Converts a task status to and from two text forms, the checkbox mark and the raw word; all five
 * cases survive the round trip in both. Reading differs in strictness: an unknown raw word gives
 * no value, while an unknown mark counts as open.
 */
#include "core/tasks/TaskStatus.h"

namespace mirvo {

QString TaskStatus::rawValue() const
{
    switch (m_value) {
    case open:
        return QStringLiteral("open");
    case inProgress:
        return QStringLiteral("inProgress");
    case onHold:
        return QStringLiteral("onHold");
    case done:
        return QStringLiteral("done");
    case cancelled:
        return QStringLiteral("cancelled");
    }
    return QStringLiteral("open");
}

std::optional<TaskStatus> TaskStatus::fromRaw(QStringView raw)
{
    // The comparison is exact, case included: "inprogress" finds nothing.
    for (TaskStatus s : allCases()) {
        if (raw == s.rawValue())
            return s;
    }
    return std::nullopt;
}

TaskStatus TaskStatus::from(QStringView mark)
{
    // Lower-casing lets "X" count as done; the other marks are unaffected.
    const QString m = mark.toString().toLower();
    if (m == u"x")
        return done;
    if (m == u"-")
        return cancelled;
    if (m == u"/")
        return inProgress;
    if (m == u">")
        return onHold;
    return open;
}

QString TaskStatus::mark() const
{
    switch (m_value) {
    case open:
        return QStringLiteral(" ");
    case inProgress:
        return QStringLiteral("/");
    case onHold:
        return QStringLiteral(">");
    case done:
        return QStringLiteral("x");
    case cancelled:
        return QStringLiteral("-");
    }
    return QStringLiteral(" ");
}

} // namespace mirvo
