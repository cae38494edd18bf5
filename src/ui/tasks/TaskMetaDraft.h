#pragma once

#include "core/tasks/TaskMeta.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace mirvo {

// What the task meta editor holds while it is open: the tail being edited, whether it gets a time
// range and how long that range is. Nothing reaches the note until the editor hands `resolved()`
// to its caller, so every popover edits only this.
class TaskMetaDraft
{
public:
    static constexpr int kMinDuration = 5;
    static constexpr int kMaxDuration = 600;
    static constexpr int kDefaultDuration = 60;

    explicit TaskMetaDraft(const TaskMeta &meta);

    // The length a tail opens with: from its start to its end in whole minutes, at least 5; an end
    // not after the start lies on the next day, as the calendar block reads it; 60 without a range.
    static int initialDuration(const TaskMeta &meta);
    // The start offered to a task without one.
    static QTime defaultStart() { return QTime(9, 0); }

    const TaskMeta &meta() const { return m_meta; }
    bool withTime() const { return m_withTime; }
    int duration() const { return m_duration; }
    // The task's own start, else the default one.
    QTime start() const;

    // The tail Apply writes: with a date and a time range, the start and an end `duration` later;
    // otherwise no times at all, so that no time is ever written without a date.
    TaskMeta resolved() const;

    // The due day. The time of day stays, so a timed task keeps its hours on the new day.
    void setDate(QDate day);
    // No date and no times.
    void clearDate();
    // The date stays; the times go.
    void clearTime();
    // A time range from the hour and minute of `start`.
    void setStart(QTime start);
    void setDuration(int minutes);
    void setPriority(TaskPriority priority);
    // The tail Remove date hands back: the priority as edited, nothing else.
    TaskMeta withoutDate() const;

    // A date tag that did not read stays as written until a date or a time is set (or the date is
    // removed): the setters below drop it.

    // The chips' texts: the day as the date pill names it, a tag whose day does not read as it is
    // written, "+ Date" without either; "09:00 · 60 min"
    // with a time range, "+ Time" without.
    QString dateLabel(QDate today = QDate::currentDate()) const;
    QString timeLabel() const;

private:
    TaskMeta m_meta;
    bool m_withTime;
    int m_duration;
};

} // namespace mirvo
