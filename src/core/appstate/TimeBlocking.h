#pragma once

#include "core/tasks/VaultTask.h"
#include "core/work/WorkItem.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace mirvo {

class BlockEdits;
class StateContext;
class TaskLineEdits;
namespace platform {
struct CalendarInfo;
}

// Links tasks to time blocks of the target calendar: by dragging a task onto a timeline or a day,
// automatically for every dated and timed task once the note rests, and back out again. The link is
// the event marker in the task's line (or the `termin` key of a task note).
class TimeBlocking
{
public:
    static constexpr qint64 kTypingRestMs = 2500;
    static constexpr qint64 kPushToleranceSecs = 30;

    TimeBlocking(StateContext &context, TaskLineEdits &taskEdits, BlockEdits &blockEdits);

    // The plain text a task travels as between views.
    static QString dragToken(const VaultTask &task);
    // The task a token names; none unless it names a Markdown note inside an open vault whose
    // line still reads as the token's line.
    std::optional<VaultTask> task(const QString &token) const;

    void blockTask(const QString &token, const QDateTime &start);
    void scheduleTask(const QString &token, QDate day);
    void unscheduleTask(const VaultTask &task);
    void autoBlockScheduledTasks();
    // True when at least one event was moved to the times edited in its line.
    bool pushEditedTimesToCalendar(std::optional<int> skippingLine);
    std::optional<int> caretLineIndexInOpenFile() const;

    // Title, notes and alarm of a new time block; an existing block with the same title starting
    // less than a minute away is linked instead. Returns the identifier the marker stores. Throws
    // QuorvelError.
    QString makeOrReuseBlock(const VaultTask &task, const QDateTime &start, const QDateTime &end,
        const platform::CalendarInfo &calendar);

    // The local instant of a stored date and time; none when they do not read as one.
    static std::optional<QDateTime> time(const QString &date, const QString &clock);

private:
    QString sourceReference(const VaultTask &task) const;
    void commit(const QString &message) const;

    StateContext &m_context;
    TaskLineEdits &m_taskEdits;
    BlockEdits &m_blockEdits;
    WorkItem m_autoBlockRetry;
};

} // namespace mirvo
