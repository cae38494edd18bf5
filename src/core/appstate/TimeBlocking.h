#pragma once

#include "core/appstate/TaskChanges.h"
#include "core/tasks/VaultTask.h"
#include "core/work/WorkItem.h"
#include "platform/calendarstore/CalendarEvent.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace mirvo {

class BlockEdits;
class BlockingConsent;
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

    TimeBlocking(StateContext &context, TaskLineEdits &taskEdits, BlockEdits &blockEdits,
        const BlockingConsent &consent);

    // The plain text a task travels as between views.
    static QString dragToken(const VaultTask &task);
    // The task a token names; none unless it names a Markdown note inside an open vault whose
    // line still reads as the token's line.
    std::optional<VaultTask> task(const QString &token) const;

    void blockTask(const QString &token, const QDateTime &start);
    void scheduleTask(const QString &token, QDate day);
    void unscheduleTask(const VaultTask &task);
    // Looks at the tasks of the notes changed since its last pass (at first, and after a change of
    // the calendar from outside, at every task): pushes their edited times to their blocks and
    // blocks the dated and timed ones without a block. Writes nothing while the question about the
    // tasks already in the vaults is open; those the user passed over are left alone.
    void autoBlockScheduledTasks();
    // True when at least one event was moved to the times edited in its line. Looks at every
    // linked task, or at those of the given notes.
    bool pushEditedTimesToCalendar(
        std::optional<int> skippingLine, const std::optional<TaskChanges::ByNote> &notes = std::nullopt);
    std::optional<int> caretLineIndexInOpenFile() const;

    // Title, notes and alarm of a new time block; an existing block with the same title starting
    // less than a minute away is linked instead. Returns the identifier the marker stores; the
    // block made here, none for a reused one, goes to `made`. Throws QuorvelError.
    QString makeOrReuseBlock(const VaultTask &task, const QDateTime &start, const QDateTime &end,
        const platform::CalendarInfo &calendar, std::optional<platform::CalendarEvent> *made = nullptr);

    // The local instant of a stored date and time; none when they do not read as one.
    static std::optional<QDateTime> time(const QString &date, const QString &clock);

private:
    // Calls `visit` with each open task of the given notes, or of all.
    void forOpenTasks(const std::optional<TaskChanges::ByNote> &notes,
        const std::function<void(const VaultTask &)> &visit) const;
    bool isCaretLine(const VaultTask &task, std::optional<int> caretLine) const;
    // Hands a task passed over at the caret to the next pass.
    void keepForNextPass(const VaultTask &task) const;
    QString sourceReference(const VaultTask &task) const;
    void commit(const QString &message) const;

    StateContext &m_context;
    TaskLineEdits &m_taskEdits;
    BlockEdits &m_blockEdits;
    const BlockingConsent &m_consent;
    WorkItem m_autoBlockRetry;
    // The next pass looks at every open task: the last one failed, or blocking was off.
    bool m_blockEverything = false;
};

} // namespace mirvo
