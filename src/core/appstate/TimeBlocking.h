#pragma once

#include "core/appstate/TaskChanges.h"
#include "core/config/Result.h"
#include "core/tasks/VaultTask.h"
#include "core/work/WorkItem.h"
#include "platform/calendarstore/CalendarEvent.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class QThreadPool;

namespace mirvo {

class AutoBlockScan;
class BlockEdits;
class CalendarService;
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

    // How a pass over many tasks leaves the window free: a look at every open task goes to a
    // worker thread when there are more than `scanHereUpTo`, and such a pass works in steps, each
    // a turn of the event loop of its own, no longer than `stepMs` past its first task: it pushes
    // edited times of up to `pushesPerStep` linked tasks a step (when there are more than
    // `scanHereUpTo`), then writes up to `blocksPerStep` blocks a step (a block and its line are
    // files written and synced). A pass over a few notes, or a small vault, does it all at once.
    struct Pacing
    {
        qsizetype scanHereUpTo = 4000;
        int blocksPerStep = 64;
        qint64 stepMs = 8;
        int pushesPerStep = 4096;
    };

    TimeBlocking(StateContext &context, TaskLineEdits &taskEdits, BlockEdits &blockEdits,
        const BlockingConsent &consent);
    ~TimeBlocking();
    void setPacing(Pacing pacing) { m_pacing = pacing; }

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
    // tasks already in the vaults is open; those the user passed over are left alone. A pass over
    // many tasks goes on after the call returns (see Pacing); a call meanwhile is one more pass
    // after it.
    void autoBlockScheduledTasks();
    // A pass is looking for its tasks or writing their blocks.
    bool passRunning() const { return m_pass != nullptr; }
    // True when at least one event was moved to the times edited in its line. Looks at every
    // linked task, or at those of the given notes.
    bool pushEditedTimesToCalendar(
        std::optional<int> skippingLine, const std::optional<TaskChanges::ByNote> &notes = std::nullopt);
    std::optional<int> caretLineIndexInOpenFile() const;

    // Title, notes and alarm of a new time block; an existing block with the same title starting
    // less than a minute away is linked instead. Returns the identifier the marker stores; the
    // block made here, none for a reused one, goes to `made`.
    Result<QString> makeOrReuseBlock(const VaultTask &task, const QDateTime &start, const QDateTime &end,
        const platform::CalendarInfo &calendar, std::optional<platform::CalendarEvent> *made = nullptr);

    // The local instant of a stored date and time; none when they do not read as one.
    static std::optional<QDateTime> time(const QString &date, const QString &clock);

private:
    struct Pass;

    // Makes or links the block of a task without one and writes its line; a block made for a line
    // that could not be written goes again.
    Done blockUnlinked(const VaultTask &task, const QDateTime &start);
    // The pass's look at the tasks is done: hands the caret's tasks on, then writes.
    void scanned(const AutoBlockScan &scan);
    // Writes the next few blocks of the pass; the last step reports and commits.
    void writeBlocks();
    // Ends the pass; a call that came meanwhile starts the next one.
    void endPass();
    // One turn of a pass: pushes edited times to their events, then writes blocks.
    void step();
    // Pushes the next linked tasks of a pass over all of them.
    void pushStep();
    // Pushes one linked task's edited times to its event (the caller holds the service's batch);
    // true when the event was moved.
    bool pushEditedTimes(const VaultTask &task, std::optional<int> skippingLine, CalendarService *service);
    void reportPushed(qint64 count) const;
    // Whether the task's line still reads as the pass saw it: a note changed since is left to the
    // pass after its publication.
    static bool stillWritten(const VaultTask &task);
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
    Pacing m_pacing;
    std::unique_ptr<Pass> m_pass;
    bool m_passAgain = false;
    WorkItem m_step;
    // Receives the worker's findings on the main thread; they are dropped once it is gone.
    std::unique_ptr<QObject> m_home;
    // One thread; destroyed first, it waits for a look that is going on.
    std::unique_ptr<QThreadPool> m_worker;
};

} // namespace mirvo
