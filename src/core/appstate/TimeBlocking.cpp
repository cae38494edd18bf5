/*
 * Ties a task's note line to a calendar event through the event identifier stored with the task. A
 * drop arrives as a token, which is turned back into a task before an event is made or moved.
 * Blocking saves the event before the line, because the line needs its identifier; unscheduling
 * writes the line before deleting the event, so a refused write leaves the calendar as it was.
 * Times edited in a line are pushed to its event, except at the caret, where the task is held for
 * the next pass.
 */
#include "core/appstate/TimeBlocking.h"

#include "core/appstate/BlockEdits.h"
#include "core/appstate/BlockingConsent.h"
#include "core/appstate/NoteFile.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/PlanningRefresh.h"
#include "core/appstate/StateContext.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskLineEdits.h"
#include "core/appstate/TaskModel.h"
#include "core/calendar/CalendarService.h"
#include "core/git/Git.h"
#include "core/i18n/Localization.h"
#include "core/perf/PerfSpan.h"
#include "core/tasks/TaskLine.h"
#include "core/tasks/TaskParser.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <cstdlib>

namespace mirvo {

namespace {

const QString kTokenPrefix = QStringLiteral("quorvel-task");
// A control character, so ordinary paths and task lines do not hold it. A field that did would
// change the number of parts, and task() would refuse the token.
constexpr QChar kTokenSeparator = QChar(0x0001);

QString unreadableText(const EventLookup &found)
{
    return L("Calendar not fully readable — task line left unchanged: %@", found.unreadablePaths());
}

Failure calendarMissing()
{
    return Failure { L("Calendar not available — task lines left unchanged.") };
}

} // namespace

QString TimeBlocking::dragToken(const VaultTask &task)
{
    return QStringList { kTokenPrefix, task.file, QString::number(task.lineIndex), task.rawLine }.join(
        kTokenSeparator);
}

// Rebuilds the task from the token's own text and index, then checks that text against the note on
// disk. Each mismatch gives none, and the drop handlers then return without a message.
std::optional<VaultTask> TimeBlocking::task(const QString &token) const
{
    const QStringList parts = token.split(kTokenSeparator);
    if (parts.size() != 4 || parts[0] != kTokenPrefix)
        return std::nullopt;
    // toInt alone would also accept spaces around the digits.
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    if (!integer.match(parts[2]).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int index = parts[2].toInt(&ok);
    // Digits can still overflow: 2147483648 matches the pattern but does not fit an int.
    if (!ok)
        return std::nullopt;
    // Cleaned before the vault check, so that "/v/a/../b.md" is judged as "/v/b.md" and compares
    // equal to other spellings of the same path.
    const QString file = QDir::cleanPath(parts[1]);
    // The token is outside input (any program can drop text): only a note of an open vault.
    if (!m_context.isVaultNote(file))
        return std::nullopt;
    // A negative index means a task held in the note's frontmatter. It has no line to compare, so
    // the published task of that file is returned and the token's line text is ignored.
    if (index < 0) {
        for (const VaultTask &t : m_context.tasks().all())
            if (t.source == VaultTask::Source::frontmatter && QDir::cleanPath(t.file) == file)
                return t;
        return std::nullopt;
    }
    auto parsed = TaskParser::parse(parts[3], file, index);
    if (!parsed)
        return std::nullopt;
    // The text may stand anywhere in the note: a line moved by an insertion above is still
    // accepted, though the returned task keeps the token's index.
    const auto text = NoteFile::read(file);
    if (!text || !text->split(u'\n').contains(parts[3]))
        return std::nullopt;
    return parsed;
}

std::optional<QDateTime> TimeBlocking::time(const QString &date, const QString &clock)
{
    return CalendarService::parseDateTime(date + u' ' + clock);
}

QString TimeBlocking::sourceReference(const VaultTask &task) const
{
    // Stored indexes count from zero, the reference from one: index 11 reads as ":12". A
    // frontmatter task is named by its path alone.
    QString reference = m_context.vault().relativePath(task.file);
    if (task.source == VaultTask::Source::line)
        reference += u':' + QString::number(task.lineIndex + 1);
    return reference;
}

void TimeBlocking::commit(const QString &message) const
{
    Git::autoCommitInBackground(expandTilde(m_context.vault().root()), message);
}

// Looks for an existing block first, so a retry after a failed line write links the block already
// there instead of adding a second. `made` is left untouched on reuse, so the caller has to pass
// it in empty.
Result<QString> TimeBlocking::makeOrReuseBlock(const VaultTask &task, const QDateTime &start,
    const QDateTime &end, const platform::CalendarInfo &calendar,
    std::optional<platform::CalendarEvent> *made)
{
    CalendarService *service = m_context.calendarService();
    if (!service)
        return calendarMissing();
    const QString title = task.displayTitle();
    if (const auto existing = service->existingBlock(title, start, calendar))
        return CalendarService::identifier(*existing);
    CalendarEvent event;
    event.title = title;
    event.start = start;
    event.end = end;
    event.calendarIdentifier = calendar.identifier;
    event.notes = QStringLiteral("Zeitblock aus quorvel\nQuelle: ") + sourceReference(task);
    // In minutes before the start: unset gives 5 and an offset of -300 seconds, 0 gives an alarm
    // at the start, and a negative setting gives no alarm.
    const qint64 minutes = m_context.config().blockAlarmMinutes.value_or(5);
    if (minutes >= 0)
        event.alarmOffsets = { -60 * minutes };
    if (const Done saved = service->saveEvent(event, CalendarSpan::ThisEvent); !saved.ok())
        return Failure { saved.error() };
    const QString id = CalendarService::identifier(event);
    if (id.isEmpty())
        return Failure { L("The calendar gave the block no identifier.") };
    if (made)
        *made = event;
    return id;
}

// A task with an identifier has its event moved and gets no second one; one without goes through
// blockUnlinked().
void TimeBlocking::blockTask(const QString &token, const QDateTime &start)
{
    const auto found = task(token);
    if (!found)
        return;
    const VaultTask &t = *found;
    CalendarService *service = m_context.calendarService();
    if (t.eventID) {
        // The lookup below dereferences the service without a null test and relies on this check.
        if (!m_context.calendarUsable()) {
            m_context.status().setText(L("Calendar not available — task lines left unchanged."));
            return;
        }
        const EventLookup lookup = service->lookupEvent(*t.eventID);
        if (lookup.event) {
            m_blockEdits.moveEvent(*lookup.event, start);
            return;
        }
        // Unreadable and missing events are told apart in the message, but both leave the line and
        // its marker as they are, whereas scheduleTask() drops the marker of a missing event.
        m_context.status().setText(lookup.unknown()
                ? unreadableText(lookup)
                : L("Event not found — run `Sync` first, then drag again."));
        return;
    }
    if (const Done blocked = blockUnlinked(t, start); !blocked.ok()) {
        m_context.status().setText(L("Block failed: %@", blocked.error()));
        m_context.refreshPlanning();
        return;
    }
    m_context.status().setText(L("Blocked: %@", t.displayTitle()));
    commit(QStringLiteral("quorvel: Zeitblock ") + t.displayTitle());
    m_context.refreshPlanning();
}

Done TimeBlocking::blockUnlinked(const VaultTask &t, const QDateTime &start)
{
    CalendarService *service = m_context.calendarService();
    if (!service)
        return calendarMissing();
    const Result<platform::CalendarInfo> calendar = service->targetCalendar(m_context.config());
    if (!calendar.ok())
        return Failure { calendar.error() };
    // The task's own length wins over the configured one: a 09:00 to 10:30 task dropped at 14:00
    // lasts 5400 seconds and ends at 15:30. If a time is absent or unparsable, or the end is not
    // after the start, the configured length stays.
    qint64 seconds = m_context.config().blockDurationMinutes() * 60;
    if (t.date && t.start && t.end) {
        const auto from = time(*t.date, *t.start);
        const auto to = time(*t.date, *t.end);
        if (from && to && *to > *from)
            seconds = from->secsTo(*to);
    }
    const QDateTime end = start.addSecs(seconds);
    // Stays empty when an existing block is reused, which keeps the cleanup below from deleting an
    // event that was there before this call.
    std::optional<CalendarEvent> made;
    const Result<QString> id = makeOrReuseBlock(t, start, end, calendar.value(), &made);
    if (!id.ok())
        return Failure { id.error() };
    TaskLine line = TaskLine::of(t);
    // Other statuses are kept, so blocking a finished task does not reopen it.
    if (t.status == TaskStatus::open)
        line.status = TaskStatus::inProgress;
    line.date = CalendarService::formatDate(start);
    line.start = CalendarService::formatTime(start);
    line.end = CalendarService::formatTime(end);
    line.eventID = id.value();
    const Done written = m_taskEdits.writeUpdatedLine(t, line.rebuilt());
    // No line points to the new block: it goes again, rather than stay behind unlinked. The
    // line's failure is what the user reads.
    if (!written.ok() && made)
        (void)service->deleteEvent(*made, CalendarSpan::ThisEvent);
    return written;
}

// Gives the task a day, not a time. A linked event that is found is moved through the block edits;
// otherwise the line gets the new date here and loses its marker, while its start and end stay.
void TimeBlocking::scheduleTask(const QString &token, QDate day)
{
    const auto found = task(token);
    if (!found)
        return;
    const VaultTask &t = *found;
    const QString dayText = CalendarService::formatDate(day);
    if (t.eventID) {
        // Without access every marker would look stale and be dropped.
        if (!m_context.calendarUsable()) {
            m_context.status().setText(L("Calendar not available — task lines left unchanged."));
            return;
        }
        const EventLookup lookup = m_context.calendarService()->lookupEvent(*t.eventID);
        if (lookup.event) {
            m_blockEdits.moveEvent(*lookup.event, day);
            return;
        }
        // Only an event that is surely gone lets its marker go.
        if (lookup.unknown()) {
            m_context.status().setText(unreadableText(lookup));
            return;
        }
    }
    TaskLine line = TaskLine::of(t);
    line.date = dayText;
    line.eventID.reset();
    if (const Done written = m_taskEdits.writeUpdatedLine(t, line.rebuilt()); written.ok())
        m_context.status().setText(L("Scheduled: %1$@ → %2$@", t.displayTitle(), dayText));
    else
        m_context.status().setText(L("Schedule failed: %@", written.error()));
    m_context.refreshPlanning();
}

// Undoes a block: times and marker leave the line and a task in progress becomes open again, but
// the date stays, so the task is still planned for that day.
void TimeBlocking::unscheduleTask(const VaultTask &t)
{
    // A task without a marker has no event to remove, so it can be unscheduled with no calendar at
    // hand.
    if (t.eventID && !m_context.calendarUsable()) {
        m_context.status().setText(L("Calendar not available — task lines left unchanged."));
        return;
    }
    // An event that cannot be read cannot be removed either: unlinking its line would leave it in
    // the calendar for good.
    std::optional<platform::CalendarEvent> event;
    // Looked up before the line is rewritten, because the rewrite drops the identifier. An event
    // that is surely gone leaves `event` empty, and then just the line changes.
    if (t.eventID) {
        const EventLookup found = m_context.calendarService()->lookupEvent(*t.eventID);
        if (found.unknown()) {
            m_context.status().setText(unreadableText(found));
            return;
        }
        event = found.event;
    }
    TaskLine line = TaskLine::of(t);
    if (t.status == TaskStatus::inProgress)
        line.status = TaskStatus::open;
    line.start.reset();
    line.end.reset();
    line.eventID.reset();
    // Returns before the deletion: a line that still carries its marker keeps its event.
    if (const Done written = m_taskEdits.writeUpdatedLine(t, line.rebuilt()); !written.ok()) {
        m_context.status().setText(L("Unschedule failed: %@", written.error()));
        return;
    }
    std::optional<QString> removalError;
    if (event) {
        // The line is unlinked already; the event stays in the calendar, and we say so.
        if (const Done deleted = m_context.calendarService()->deleteEvent(*event, CalendarSpan::ThisEvent);
            !deleted.ok())
            removalError = deleted.error();
    }
    m_context.status().setText(removalError ? L("Delete event failed: %@", *removalError)
                                            : L("Removed from calendar: %@", t.displayTitle()));
    // Commits even if the deletion failed, since the line has changed by then.
    commit(QStringLiteral("quorvel: entplant ") + t.displayTitle());
    m_context.refreshPlanning();
}

std::optional<int> TimeBlocking::caretLineIndexInOpenFile() const
{
    if (!m_context.note().openedFile())
        return std::nullopt;
    EditorView *view = m_context.activeEditor().get();
    if (!view)
        return std::nullopt;
    const QString text = view->currentText();
    if (text.isEmpty())
        return std::nullopt;
    // Clamped, so a caret position past the end of the text counts as its last line.
    const qsizetype upTo = std::min(view->selectionLocation(), text.size());
    return int(QStringView(text).left(upTo).count(u'\n'));
}

// False when no note is open or no caret line is given, so nothing is held back then.
bool TimeBlocking::isCaretLine(const VaultTask &task, std::optional<int> caretLine) const
{
    const auto &opened = m_context.note().openedFile();
    return opened && caretLine && task.lineIndex == *caretLine
        && QDir::cleanPath(task.file) == QDir::cleanPath(*opened);
}

// A pass takes the gathered changes out before it works on them. Without handing the task back, a
// pass over changed notes would not see it until its note changed again.
void TimeBlocking::keepForNextPass(const VaultTask &task) const
{
    m_context.planning().taskChanges().giveBack(TaskChanges::ByNote { { task.file, { task } } });
}

bool TimeBlocking::pushEditedTimes(
    const VaultTask &t, std::optional<int> skippingLine, CalendarService *service)
{
    if (!t.date || !t.start)
        return false;
    // Tested before the service and the identifier, so an edit still under the caret is kept for
    // later even while there is no calendar.
    if (isCaretLine(t, skippingLine)) {
        keepForNextPass(t);
        return false;
    }
    if (!service || !t.eventID)
        return false;
    auto event = service->findEvent(*t.eventID);
    if (!event)
        return false;
    const auto start = time(*t.date, *t.start);
    if (!start)
        return false;
    QDateTime end;
    // An end that is absent, unparsable or not after the start keeps the event's present length. A
    // block from 23:30 to 00:30 is such a case: on one date the end reads as earlier, so the
    // event's 3600 seconds are added to the start.
    if (const auto to = t.end ? time(*t.date, *t.end) : std::nullopt; to && *to > *start)
        end = *to;
    else
        end = start->addSecs(event->start.secsTo(event->end));
    // Both ends must be less than 30 seconds off to count as unchanged. An equal start with an end
    // 60 seconds off is still saved; without the test each pass would save every linked event
    // again.
    if (std::abs(event->start.secsTo(*start)) < kPushToleranceSecs
        && std::abs(event->end.secsTo(end)) < kPushToleranceSecs)
        return false;
    event->start = *start;
    event->end = end;
    if (const Done saved = service->saveEvent(*event, CalendarSpan::ThisEvent); !saved.ok()) {
        m_context.status().setText(L("Update event failed: %@", saved.error()));
        // The changes were already taken, so a failed save has to be queued again to be retried.
        keepForNextPass(t);
        return false;
    }
    return true;
}

// A count of zero leaves the status text alone, so an earlier message stays readable.
void TimeBlocking::reportPushed(qint64 count) const
{
    if (count > 0)
        m_context.status().setText(
            count == 1 ? L("Event matched to the note") : L("%lld events matched to the note", count));
}

bool TimeBlocking::pushEditedTimesToCalendar(
    std::optional<int> skippingLine, const std::optional<TaskChanges::ByNote> &notes)
{
    PerfSpan span("autoBlockPush");
    CalendarService *service = m_context.calendarService();
    // The batch spans all saves of this call. No path returns before endBatch() below, and a new
    // early exit would have to close it too.
    if (service)
        service->beginBatch();
    qint64 count = 0;
    const TaskModel::TrackedMap &tracked = m_context.tasks().tracked();
    if (notes) {
        // Each event identifier stands for the one task the index lists under it.
        QSet<QString> seen;
        for (const QList<VaultTask> &tasks : *notes) {
            for (const VaultTask &t : tasks) {
                if (!t.eventID || seen.contains(*t.eventID))
                    continue;
                seen.insert(*t.eventID);
                // Pushes the task found in the tracked map, not the one from the note, so two
                // lines carrying the same identifier cannot pull one event to different times. An
                // identifier missing from the map is skipped.
                if (const auto found = tracked.find(*t.eventID))
                    count += pushEditedTimes(*found, skippingLine, service) ? 1 : 0;
            }
        }
    } else {
        // Each linked task is pushed as it is visited: on a pass over every one, a list of them
        // all would be a copy of every timed task the vaults link.
        for (const VaultTask &t : tracked)
            count += pushEditedTimes(t, skippingLine, service) ? 1 : 0;
    }
    if (service)
        service->endBatch();
    reportPushed(count);
    return count > 0;
}

} // namespace mirvo
