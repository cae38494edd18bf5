#pragma once

#include "core/tasks/TaskPriority.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace mirvo {

// The editable tail of a task line: the due day, the time range and the priority, as read from
// the text of a line's date chip (">2026-07-13 15:30-16:00 !hoch", in either order).
struct TaskMeta
{
    std::optional<QDate> date;
    std::optional<QTime> start;
    std::optional<QTime> end;
    TaskPriority priority;
    // The date tag exactly as written (">2026-13-45 09:00") when its day or one of its times does
    // not read; `tail` writes it back unchanged until a date or a time is set in its place.
    QString unread {};

    // The first date tag and the first priority token anywhere in the text; parts not found
    // stay absent (priority none). An unreadable date (month 13, digits of another script) leaves
    // the times readable. Times are kept as written, also one the clock skips on the due day.
    static TaskMeta parse(const QString &text);
    // "H:mm" or "HH:mm"; none for anything else.
    static std::optional<QTime> time(const QString &text);

    bool hasTime() const { return start.has_value(); }
    // The tail as written back: priority word, ">" date, then "HH:mm" or "HH:mm-HH:mm"; parts it
    // cannot express (times without a date, an end without a start) are left out.
    QString markdown() const;
    // The tail as an editor writes it back: the markdown, but with a tag that did not read left as
    // it was written in place of the date and times. An editor never removes what it cannot read.
    QString tail() const;
    // The due day at the hour and minute of `time`; none when either is missing.
    std::optional<QDateTime> combined(const std::optional<QTime> &time) const;
    // The end of the time range on the due day, a day later when it is not after the start.
    std::optional<QDateTime> endDate() const;

    bool operator==(const TaskMeta &) const = default;
};

} // namespace mirvo
