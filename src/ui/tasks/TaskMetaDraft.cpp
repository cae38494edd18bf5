#include "ui/tasks/TaskMetaDraft.h"

#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"
#include "ui/kit/DurationRow.h"
#include "ui/tasks/TaskDatePill.h"

namespace mirvo {

namespace {

constexpr int kDaySeconds = 24 * 60 * 60;

} // namespace

TaskMetaDraft::TaskMetaDraft(const TaskMeta &meta)
    : m_meta(meta)
    , m_withTime(meta.hasTime())
    , m_duration(initialDuration(meta))
{ }

int TaskMetaDraft::initialDuration(const TaskMeta &meta)
{
    if (!meta.start || !meta.end)
        return kDefaultDuration;
    // Counted on the clock face: the tail holds hours and minutes only, and reading an overnight
    // range as five minutes would cut it short on the first Apply.
    const QTime start(meta.start->hour(), meta.start->minute());
    const QTime end(meta.end->hour(), meta.end->minute());
    int seconds = start.secsTo(end);
    if (seconds <= 0)
        seconds += kDaySeconds;
    return std::max(seconds / 60, kMinDuration);
}

QTime TaskMetaDraft::start() const
{
    return m_meta.start.value_or(defaultStart());
}

TaskMeta TaskMetaDraft::resolved() const
{
    TaskMeta out = m_meta;
    out.start.reset();
    out.end.reset();
    if (m_withTime && m_meta.date) {
        const QTime from = start();
        out.start = from;
        out.end = from.addSecs(qint64(m_duration) * 60);
    }
    return out;
}

void TaskMetaDraft::setDate(QDate day)
{
    m_meta.unread.clear();
    m_meta.date = day;
}

void TaskMetaDraft::clearDate()
{
    m_meta.date.reset();
    clearTime();
}

void TaskMetaDraft::clearTime()
{
    m_meta.unread.clear();
    m_withTime = false;
    m_meta.start.reset();
    m_meta.end.reset();
}

void TaskMetaDraft::setStart(QTime start)
{
    m_meta.unread.clear();
    m_withTime = true;
    m_meta.start = QTime(start.hour(), start.minute());
}

void TaskMetaDraft::setDuration(int minutes)
{
    m_meta.unread.clear();
    m_duration = minutes;
}

void TaskMetaDraft::setPriority(TaskPriority priority)
{
    m_meta.priority = priority;
}

TaskMeta TaskMetaDraft::withoutDate() const
{
    TaskMeta out = m_meta;
    out.date.reset();
    out.start.reset();
    out.end.reset();
    out.unread.clear();
    return out;
}

QString TaskMetaDraft::dateLabel(QDate today) const
{
    // A tag whose day does not read is shown as written: it stays in the line unless a day is set.
    if (!m_meta.date && !m_meta.unread.isEmpty())
        return m_meta.unread.mid(1).trimmed();
    if (!m_meta.date)
        return L("+ Date");
    return TaskDatePill::describe(CalendarService::formatDate(*m_meta.date), today).label;
}

QString TaskMetaDraft::timeLabel() const
{
    if (!m_withTime || !m_meta.date)
        return L("+ Time");
    return DurationRow::startAndLength(start(), m_duration);
}

} // namespace mirvo
