// The automatic blocking pass of TimeBlocking: which tasks it blocks, and the writing of their
// blocks and lines a few at a time.
#include "core/appstate/AutoBlockScan.h"
#include "core/appstate/BlockingConsent.h"
#include "core/appstate/NoteFile.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/PlanningRefresh.h"
#include "core/appstate/StateContext.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskLineEdits.h"
#include "core/appstate/TaskModel.h"
#include "core/appstate/TimeBlocking.h"
#include "core/calendar/CalendarService.h"
#include "core/git/Git.h"
#include "core/i18n/Localization.h"
#include "core/perf/PerfSpan.h"
#include "core/tasks/TaskLine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QThreadPool>

#include <limits>

namespace mirvo {

struct TimeBlocking::Pass
{
    // Tells the findings of this pass's worker from those of a pass that was dropped.
    quint64 id = 0;
    // A pass over every task of a large vault works in steps; one over a few notes, or a small
    // vault, has few events to push and blocks to write and does it at once.
    bool inSteps = false;
    // The linked tasks whose times are still to be pushed (a pass in steps over all of them).
    std::optional<TaskModel::TrackedMap> pushing;
    std::optional<TaskModel::TrackedMap::const_iterator> pushAt;
    qint64 pushed = 0;
    // The look at the tasks is done; until then there is nothing to write.
    bool scanned = false;
    QList<AutoBlockScan::Candidate> candidates;
    qsizetype next = 0;
    platform::CalendarInfo calendar;
    qint64 count = 0;
    // The notes whose lines the pass wrote: the refresh after it reads these again.
    QSet<QString> written;
    // What rewriting one note has cost in this pass so far: a step stops taking tasks while its
    // notes' writes still fit in its time.
    qint64 noteWriteNs = 1'000'000;
};

namespace {

quint64 g_passIds = 0;

} // namespace

TimeBlocking::TimeBlocking(
    StateContext &context, TaskLineEdits &taskEdits, BlockEdits &blockEdits, const BlockingConsent &consent)
    : m_context(context)
    , m_taskEdits(taskEdits)
    , m_blockEdits(blockEdits)
    , m_consent(consent)
    , m_home(std::make_unique<QObject>())
    , m_worker(std::make_unique<QThreadPool>())
{
    m_worker->setMaxThreadCount(1);
}

TimeBlocking::~TimeBlocking()
{
    // The worker goes first: a look going on ends before what it reports to.
    m_worker.reset();
}

void TimeBlocking::autoBlockScheduledTasks()
{
    if (m_pass) {
        m_passAgain = true;
        return;
    }
    OpenNote &note = m_context.note();
    if (note.isDirty())
        return;
    const QDateTime now = m_context.scheduler().now();
    const qint64 sinceTyping = note.lastTypingAt().isValid() ? note.lastTypingAt().msecsTo(now)
                                                             : std::numeric_limits<qint64>::max();
    if (note.openedFile() && sinceTyping < kTypingRestMs) {
        m_autoBlockRetry
            = m_context.scheduler().after(kTypingRestMs - sinceTyping, [this] { autoBlockScheduledTasks(); });
        return;
    }
    m_autoBlockRetry.cancel();
    // Until the user answered, the changes stay gathered for the pass after the answer.
    const bool blocking = m_context.config().autoBlockTasks.value_or(true);
    if (blocking && !m_consent.settled())
        return;

    TaskChanges &changes = m_context.planning().taskChanges();
    const std::optional<TaskChanges::ByNote> notes = changes.take();
    const std::optional<int> caretLine = caretLineIndexInOpenFile();
    m_pass = std::make_unique<Pass>();
    m_pass->id = ++g_passIds;
    const TaskModel::TrackedMap &tracked = m_context.tasks().tracked();
    if (!notes && tracked.size() > m_pacing.scanHereUpTo) {
        // The published map is a snapshot that no later publication changes.
        m_pass->inSteps = true;
        m_pass->pushing = tracked;
        m_pass->pushAt = m_pass->pushing->begin();
    } else {
        pushEditedTimesToCalendar(caretLine, notes);
    }
    if (!blocking) {
        // Switched on again, the blocking looks at every task it passed over meanwhile.
        m_blockEverything = true;
        m_pass->scanned = true;
        step();
        return;
    }

    const auto &opened = note.openedFile();
    AutoBlockScan::Inputs inputs { now, opened && caretLine ? QDir::cleanPath(*opened) : QString(), caretLine,
        m_consent.passedOverNow() };
    const bool everything = m_blockEverything || !notes;
    m_blockEverything = false;
    if (!everything) {
        AutoBlockScan scan(std::move(inputs));
        for (const QList<VaultTask> &tasks : *notes)
            for (const VaultTask &t : tasks)
                if (t.isOpen())
                    scan.visit(t);
        scanned(scan);
        if (m_pass && m_pass->pushing)
            step();
        return;
    }
    // Each published task is built as it is visited: a list of them all would be a copy of every
    // open task of the vaults. The published list is a snapshot that no later publication changes.
    const TaskModel::TaskList open = m_context.tasks().allOpen();
    if (open.size() <= m_pacing.scanHereUpTo) {
        AutoBlockScan scan(std::move(inputs));
        for (const VaultTask &t : open)
            scan.visit(t);
        scanned(scan);
        if (m_pass && m_pass->pushing)
            step();
        return;
    }
    m_pass->inSteps = true;
    const quint64 id = m_pass->id;
    QObject *home = m_home.get();
    m_worker->start([this, home, id, open, inputs = std::move(inputs)]() mutable {
        auto scan = std::make_shared<AutoBlockScan>(std::move(inputs));
        {
            PerfSpan span("autoBlockScan", open.size());
            for (const VaultTask &t : open)
                scan->visit(t);
        }
        QMetaObject::invokeMethod(
            home,
            [this, id, scan] {
                // A pass dropped meanwhile wrote nothing of it.
                if (m_pass && m_pass->id == id)
                    scanned(*scan);
            },
            Qt::QueuedConnection);
    });
    // The pushing goes on meanwhile.
    if (m_pass->pushing)
        step();
}

void TimeBlocking::scanned(const AutoBlockScan &scan)
{
    for (const VaultTask &t : scan.atCaret())
        keepForNextPass(t);
    m_pass->scanned = true;
    if (scan.any()) {
        CalendarService *service = m_context.calendarService();
        const Result<platform::CalendarInfo> calendar = service
            ? service->targetCalendar(m_context.config())
            : Result<platform::CalendarInfo>(
                Failure { L("Calendar not available — task lines left unchanged.") });
        if (calendar.ok()) {
            m_pass->calendar = calendar.value();
            m_pass->candidates = scan.candidates();
        } else {
            m_context.status().setText(L("Auto-block failed: %@", calendar.error()));
            m_blockEverything = true;
        }
    }
    // A pass still pushing writes after it.
    if (!m_pass->pushing)
        step();
}

bool TimeBlocking::stillWritten(const VaultTask &task)
{
    // A task note's values are compared by its writer, which refuses a note changed meanwhile.
    if (task.source != VaultTask::Source::line)
        return true;
    const std::optional<QString> text = NoteFile::read(task.file);
    if (!text)
        return false;
    // Lines inserted above it since move it; its writer looks for it by its text then, too.
    for (QStringView line : QStringView(*text).split(u'\n'))
        if (line == task.rawLine || (line.endsWith(u'\r') && line.chopped(1) == task.rawLine))
            return true;
    return false;
}

void TimeBlocking::step()
{
    // Between the steps the user may have started typing: the rest waits for the typing to rest.
    OpenNote &note = m_context.note();
    const QDateTime now = m_context.scheduler().now();
    const qint64 sinceTyping = note.lastTypingAt().isValid() ? note.lastTypingAt().msecsTo(now)
                                                             : std::numeric_limits<qint64>::max();
    if (m_pass->inSteps && (note.isDirty() || (note.openedFile() && sinceTyping < kTypingRestMs))) {
        const qint64 rest = note.isDirty() ? kTypingRestMs : std::max<qint64>(kTypingRestMs - sinceTyping, 1);
        m_step = m_context.scheduler().after(rest, [this] { step(); });
        return;
    }
    if (m_pass->pushing) {
        pushStep();
        if (m_pass->pushing) {
            m_step = m_context.scheduler().after(0, [this] { step(); });
            return;
        }
        // The look at the tasks goes on: it takes the next step when it is done.
        if (!m_pass->scanned)
            return;
    }
    writeBlocks();
}

void TimeBlocking::pushStep()
{
    Pass &pass = *m_pass;
    PerfSpan span("autoBlockPush");
    CalendarService *service = m_context.calendarService();
    if (service)
        service->beginBatch();
    const std::optional<int> caretLine = caretLineIndexInOpenFile();
    QElapsedTimer clock;
    clock.start();
    auto &at = *pass.pushAt;
    for (int n = 0; at != pass.pushing->end()
         && (n == 0 || (n < m_pacing.pushesPerStep && !clock.hasExpired(m_pacing.stepMs)));
         ++at, ++n)
        pass.pushed += pushEditedTimes(*at, caretLine, service) ? 1 : 0;
    if (service)
        service->endBatch();
    if (at != pass.pushing->end())
        return;
    pass.pushAt.reset();
    pass.pushing.reset();
    reportPushed(pass.pushed);
}

void TimeBlocking::writeBlocks()
{
    Pass &pass = *m_pass;
    // Between the steps the user may have switched the blocking off or chosen another calendar or
    // vault: the rest goes, and the next pass looks at everything.
    if (pass.next < pass.candidates.size()
        && (!m_context.config().autoBlockTasks.value_or(true) || !m_consent.settled())) {
        m_blockEverything = true;
        endPass();
        return;
    }

    if (pass.candidates.isEmpty()) {
        endPass();
        return;
    }
    PerfSpan span("autoBlock");
    const std::optional<int> caretLine = caretLineIndexInOpenFile();
    QElapsedTimer clock;
    clock.start();
    // The lines of a step are written together, each note once, after its blocks were made.
    QList<TaskLineEdits::LineEdit> edits;
    QSet<QString> notes;
    const auto stepDone = [&](int written) {
        return pass.inSteps && written > 0
            && (written >= m_pacing.blocksPerStep
                || clock.nsecsElapsed() + qint64(notes.size()) * pass.noteWriteNs
                    >= m_pacing.stepMs * 1'000'000);
    };
    std::optional<QString> failure;
    for (int written = 0; pass.next < pass.candidates.size() && !stepDone(written);) {
        const AutoBlockScan::Candidate &c = pass.candidates.at(pass.next++);
        const VaultTask &t = c.task;
        if (isCaretLine(t, caretLine)) {
            keepForNextPass(t);
            continue;
        }
        if (!stillWritten(t))
            continue;
        const QDateTime &start = c.start;
        QDateTime end;
        if (const auto to = t.end ? time(*t.date, *t.end) : std::nullopt; to && *to > start)
            end = *to;
        else
            end = start.addSecs(m_context.config().blockDurationMinutes() * 60);
        const Result<QString> id = makeOrReuseBlock(t, start, end, pass.calendar);
        if (!id.ok()) {
            failure = id.error();
            break;
        }
        TaskLine line = TaskLine::of(t);
        if (!line.end)
            line.end = CalendarService::formatTime(end);
        line.eventID = id.value();
        edits.append({ t, line.rebuilt() });
        notes.insert(t.file);
        ++written;
    }
    // A line not written leaves its block unlinked until the next pass finds it again.
    const qint64 writesFrom = clock.nsecsElapsed();
    const QList<TaskLineEdits::LineResult> results = m_taskEdits.writeUpdatedLines(edits);
    if (!notes.isEmpty())
        pass.noteWriteNs = (pass.noteWriteNs + (clock.nsecsElapsed() - writesFrom) / notes.size()) / 2;
    pass.written.unite(notes);
    for (const TaskLineEdits::LineResult &result : results) {
        if (result.ok())
            ++pass.count;
        else if (!failure)
            failure = result.message;
    }
    if (failure) {
        m_context.status().setText(L("Auto-block failed: %@", *failure));
        m_blockEverything = true;
        endPass();
        return;
    }
    if (pass.next < pass.candidates.size()) {
        m_step = m_context.scheduler().after(0, [this] { step(); });
        return;
    }
    const qint64 count = pass.count;
    QSet<QString> written = std::move(pass.written);
    endPass();
    if (count == 0)
        return;
    m_context.status().setText(
        count == 1 ? L("1 task added to the calendar") : L("%lld tasks added to the calendar", count));
    commit(QStringLiteral("quorvel: ") + QString::number(count)
        + QStringLiteral(" Aufgabe(n) automatisch geblockt"));
    // The notes it wrote are named: a pass in steps can take longer than the refresh's own memory
    // of recent line writes, and the whole vault would be looked at again.
    m_context.refreshPlanning({}, std::move(written));
}

void TimeBlocking::endPass()
{
    m_pass.reset();
    m_step.cancel();
    if (std::exchange(m_passAgain, false))
        m_step = m_context.scheduler().after(0, [this] { autoBlockScheduledTasks(); });
}

} // namespace mirvo
