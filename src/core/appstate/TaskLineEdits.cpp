/*
 * Turns a wanted task change into the text of a new line, writes that to the note's file and then
 * brings the open editor, the linked calendar event and the status text up to date. The setters
 * for one task build the line from the task's fields and pass it through writeUpdatedLine() to
 * writeUpdatedLines(), which sends frontmatter tasks to writeTaskNote() and hands all other lines
 * to TaskLineWriter in one call. The file is written before the calendar is touched, so a failed
 * write leaves the event as it was. The planning is refreshed last, and only after a successful
 * write.
 */
#include "core/appstate/TaskLineEdits.h"
#include "core/vault/TaskLineWriter.h"

#include "core/appstate/NoteFile.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StateContext.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskBulk.h"
#include "core/appstate/TaskNotes.h"
#include "core/appstate/WatcherPause.h"
#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"
#include "core/tasks/NoteRewrite.h"
#include "core/tasks/TaskFrontmatter.h"
#include "core/tasks/TaskParser.h"
#include "core/text/Text.h"
#include "core/vault/Vault.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace mirvo {

// Both arguments are held as references and must outlive this object.
TaskLineEdits::TaskLineEdits(StateContext &context, TaskNotes &taskNotes)
    : m_context(context)
    , m_taskNotes(taskNotes)
{ }

const QHash<TaskStatus::Value, QString> &TaskLineEdits::eventMarks()
{
    static const QHash<TaskStatus::Value, QString> marks {
        { TaskStatus::done, QStringLiteral("✓ ") },
        { TaskStatus::cancelled, QStringLiteral("✕ ") },
    };
    return marks;
}

// Taking the old mark off first keeps marks from piling up: "✓ Call" becomes "✕ Call" for
// cancelled and plain "Call" for open, since a status without an entry yields an empty prefix.
QString TaskLineEdits::eventTitle(const QString &title, TaskStatus status)
{
    QString bare = title;
    for (const TaskStatus::Value s : { TaskStatus::done, TaskStatus::cancelled }) {
        const QString &mark = eventMarks()[s];
        if (bare.startsWith(mark))
            bare.remove(0, mark.size());
    }
    return eventMarks().value(status) + bare;
}

namespace {

// Both paths are standardized before the comparison, so two spellings of one path still match.
// With no note opened the answer is false.
bool isOpenNote(StateContext &context, const QString &file)
{
    const auto &opened = context.note().openedFile();
    return opened && NoteFile::standardized(*opened) == NoteFile::standardized(file);
}

// What a task note holds of a task: what an action was chosen on must still be there.
bool sameValues(const VaultTask &a, const VaultTask &b)
{
    // Only these six values decide; a difference elsewhere in the task does not stop the write.
    return a.status == b.status && a.priority == b.priority && a.date == b.date && a.start == b.start
        && a.end == b.end && a.eventID == b.eventID;
}

} // namespace

QList<TaskLineEdits::LineResult> TaskLineEdits::writeUpdatedLines(const QList<LineEdit> &edits)
{
    // Sized up front because results arrive out of order: task notes fill their places inside the
    // loop, plain lines only after it.
    QList<LineResult> results(edits.size());
    QList<LineEdit> lines;
    // For edits of line A, task note B and line C, `lines` holds A and C and this holds 0 and 2,
    // so the writer's second result lands in results[2].
    QList<qsizetype> linePlaces; // where each of `lines` is in `edits`
    QSet<QString> files;
    for (qsizetype i = 0; i < edits.size(); ++i) {
        const VaultTask &task = edits.at(i).task;
        // Done once for each file, however many of its tasks are edited, and before anything of
        // that file is written.
        if (!files.contains(task.file)) {
            files.insert(task.file);
            // The user's unsaved edits of the note reach the file first, so that the lines are
            // changed in their text and the editor takes the result instead of saving its older
            // text over it.
            m_context.note().saveBeforeRewrite(task.file);
            m_context.planning().recordLineWrite(task.file);
        }
        // A task note has no line to find, so it is written here on its own; its result carries
        // index 0 on success and -1 on failure.
        if (task.source == VaultTask::Source::frontmatter) {
            if (const Done written = writeTaskNote(task, edits.at(i).newLine); written.ok())
                results[i] = { TaskLineWriter::Outcome::written, {}, 0 };
            else
                results[i] = { TaskLineWriter::Outcome::writeFailed, written.error(), -1 };
            continue;
        }
        lines.append(edits.at(i));
        linePlaces.append(i);
    }
    if (lines.isEmpty())
        return results;

    const TaskLineWriter::Result written
        = TaskLineWriter::updateLines(lines, TaskLineWriter::Reader::window, TaskLineWriter::Find::orByText);
    for (qsizetype n = 0; n < lines.size(); ++n)
        results[linePlaces.at(n)] = written.lines.at(n);
    // The edit numbers in each written note count within `lines`, not within `edits`, so the
    // editor update gets `lines` and the writer's own results.
    for (const TaskLineWriter::NoteWritten &note : written.notes) {
        m_context.watcherPause().noteWrite(note.file);
        updateEditorAfterLineWrites(note, lines, written.lines);
    }
    return results;
}

Done TaskLineEdits::writeUpdatedLine(const VaultTask &task, const QString &newLine)
{
    // One edit always gives one result, so first() is never called on an empty list.
    const LineResult result = writeUpdatedLines({ LineEdit { task, newLine } }).first();
    if (!result.ok())
        return Failure { result.message };
    return {};
}

// The new line is parsed back into fields, so callers can pass the same line text for both kinds
// of task. Returning an empty optional from the callback leaves the file untouched, and the
// variables captured by reference tell afterwards why.
Done TaskLineEdits::writeTaskNote(const VaultTask &task, const QString &newLine)
{
    const auto parsed = TaskParser::parse(newLine, task.file, 0);
    if (!parsed)
        return Failure { L("Task values not readable: %@", newLine) };
    const QString today = CalendarService::formatDate(m_context.scheduler().now());
    bool unreadable = false;
    std::optional<QString> refused;
    const auto result = NoteRewrite::apply(task.file, [&](const std::optional<QString> &current) {
        // Both variables are set anew on each call, so they describe the last text seen even if
        // the callback runs more than once.
        unreadable = !current;
        refused.reset();
        if (!current)
            return std::optional<QString>();
        // A block whose values this writer would lose, or values another program changed since
        // the task was read, are the user's: the note stays as it is and the action says why.
        if (const auto problem = TaskFrontmatter::rewriteProblem(*current)) {
            refused = *problem;
            return std::optional<QString>();
        }
        // The check runs on the text about to be rewritten, not on an earlier read, which keeps
        // the gap in which another program could change the values small.
        if (const auto onDisk = TaskFrontmatter::task(*current, task.file);
            !onDisk || !sameValues(*onDisk, task)) {
            refused = L("%@ was changed in the meantime — skipped.", QFileInfo(task.file).fileName());
            return std::optional<QString>();
        }
        QString next = TaskNotes::withTaskFields(*current, TaskLine::of(*parsed), today);
        if (next == *current)
            return std::optional<QString>();
        return std::optional(next);
    });
    // A refusal comes first because it names the exact reason. A run that wrote nothing without
    // any of these three failures means the note already had the wanted values, which counts as
    // success.
    if (refused)
        return Failure { *refused };
    if (result.error)
        return Failure { *result.error };
    if (unreadable)
        return Failure { L("The file “%1$@” couldn’t be read: %2$@", QFileInfo(task.file).fileName(),
            L("The note no longer exists.")) };
    if (!result.written)
        return {};
    m_context.watcherPause().noteWrite(task.file);
    // An editor with unsaved changes keeps its text; loading the result would throw those changes
    // away.
    if (isOpenNote(m_context, task.file) && !m_context.note().isDirty())
        m_context.note().loadIntoEditor(result.text);
    return {};
}

void TaskLineEdits::updateEditorAfterLineWrites(const TaskLineWriter::NoteWritten &written,
    const QList<LineEdit> &edits, const QList<LineResult> &results)
{
    OpenNote &note = m_context.note();
    if (!isOpenNote(m_context, written.file) || note.isDirty())
        return;
    // Each line is changed in place while the view still shows it as it was; the first one it
    // refuses makes it take the whole text, the caret moved by the lines changed above it.
    EditorView *view = m_context.activeEditor().get();
    // Counts only lines not replaced in place. If the first of three lines is replaced and the
    // second refused, the second and third add to the shift; the third is not tried in place,
    // because the whole text is loaded anyway.
    int shift = 0;
    bool inPlace = view != nullptr;
    for (const qsizetype i : written.edits) {
        const VaultTask &task = edits.at(i).task;
        const int at = results.at(i).lineIndex;
        if (inPlace && view->replaceLine(at, edits.at(i).newLine, task.rawLine))
            continue;
        inPlace = false;
        shift += caretShift(at, task.rawLine, edits.at(i).newLine);
    }
    if (inPlace) {
        note.adoptWrittenText(written.text);
        return;
    }
    // Set before the load, which is what the waiting shift is meant for.
    note.setPendingCaretShift(shift);
    note.loadIntoEditor(written.text);
}

int TaskLineEdits::caretShift(int lineIndex, const QString &rawLine, const QString &newLine) const
{
    EditorView *view = m_context.activeEditor().get();
    if (!view)
        return 0;
    const QString text = view->currentText();
    const qsizetype length = text.size();
    // Gives the position just after the next newline, or the text's length when none follows.
    const auto lineEnd = [&](qsizetype pos) {
        const qsizetype feed = text.indexOf(u'\n', pos);
        return feed < 0 ? length : feed + 1;
    };
    qsizetype start = 0;
    for (int i = 0; i < lineIndex && start < length; ++i)
        start = lineEnd(start);
    // A line number past the end is brought back to the last character, so the last line is used.
    // Position 0 is handled apart because lastIndexOf() takes -1 as a search from the end.
    const qsizetype probe = std::min(start, std::max<qsizetype>(length - 1, 0));
    const qsizetype lineStart = probe == 0 ? 0 : text.lastIndexOf(u'\n', probe - 1) + 1;
    const qsizetype end = lineEnd(lineStart);
    // A caret before or inside the changed line does not move. At the very end of a last line
    // without a newline it counts as behind the line.
    if (std::min(view->selectionLocation(), length) < end)
        return 0;
    return int(newLine.size() - rawLine.size());
}

QString TaskLineEdits::statusLine(const VaultTask &task, TaskStatus status, bool dropEvent)
{
    TaskLine line = TaskLine::of(task);
    line.status = status;
    if (dropEvent)
        line.eventID.reset();
    return line.rebuilt();
}

// A setting that is not there counts as false, and any status other than done or cancelled keeps
// the event.
bool TaskLineEdits::dropsEvent(TaskStatus status) const
{
    // Without access the event cannot be removed, so its marker is kept too: nothing is unlinked
    // from a calendar that cannot be reached.
    const auto dropping
        = [&](const std::optional<bool> &key) { return key.value_or(false) && m_context.calendarUsable(); };
    if (status == TaskStatus::done)
        return dropping(m_context.config().deleteEventOnTaskDone);
    if (status == TaskStatus::cancelled)
        return dropping(m_context.config().deleteEventOnTaskCancelled);
    return false;
}

// No calendar service and an event that is not found both count as no error, so the caller goes on
// to take the marker off. Only this occurrence of a repeating event is deleted.
std::optional<QString> TaskLineEdits::removeEvent(const QString &eventID)
{
    CalendarService *service = m_context.calendarService();
    if (!service)
        return std::nullopt;
    const auto event = service->findEvent(eventID);
    if (!event)
        return std::nullopt;
    if (const Done deleted = service->deleteEvent(*event, CalendarSpan::ThisEvent); !deleted.ok())
        return deleted.error();
    return std::nullopt;
}

void TaskLineEdits::syncEventTitle(const QString &eventID, TaskStatus status)
{
    CalendarService *service = m_context.calendarService();
    if (!service)
        return;
    auto event = service->findEvent(eventID);
    if (!event)
        return;
    const QString title = eventTitle(event->title, status);
    // Many changes leave the title alone, such as one between two statuses without a mark; the
    // calendar is then not written.
    if (title == event->title)
        return;
    event->title = title;
    // Only the title mark is lost when this fails; the task line is what counts.
    (void)service->saveEvent(*event, CalendarSpan::ThisEvent);
}

bool TaskLineEdits::setTaskStatus(const VaultTask &task, TaskStatus status)
{
    std::optional<QString> removalError;
    return changeStatus(task, status, removalError);
}

// The result has two levels: a Failure means the status was not written, while a value holding an
// error means it was written but the event could not be removed.
Result<std::optional<QString>> TaskLineEdits::writeStatus(
    const VaultTask &task, TaskStatus status, bool dropEvent, std::optional<QString> *markerKept)
{
    // The marker goes only once its event is gone, so that a task never loses track of an event
    // that is still in the calendar.
    const QString withMarker = statusLine(task, status, false);
    if (const Done written = writeUpdatedLine(task, withMarker); !written.ok())
        return Failure { written.error() };
    if (!dropEvent || !task.eventID)
        return std::optional<QString>();
    if (auto error = removeEvent(*task.eventID))
        return error;
    // The second write must describe the task as the first one left it. With the old line text the
    // line might not be found again, and with the old status writeTaskNote() would take its own
    // write for a change by someone else.
    VaultTask written = task;
    written.rawLine = withMarker;
    written.status = status;
    // The status is written and the event gone; a marker left behind names no event and is
    // dropped by the next calendar pull.
    const LineResult unlinked
        = writeUpdatedLines({ LineEdit { written, statusLine(task, status, true) } }).first();
    if (!unlinked.ok() && markerKept)
        *markerKept = unlinked.message;
    return std::optional<QString>();
}

bool TaskLineEdits::changeStatus(const VaultTask &task, TaskStatus status,
    std::optional<QString> &removalError, std::optional<QString> *markerKeptOut)
{
    // Nothing is written for an unchanged status, and false keeps callers from announcing a
    // change.
    if (status == task.status)
        return false;
    const bool drop = dropsEvent(status) && task.eventID;
    std::optional<QString> markerKept;
    const Result<std::optional<QString>> written = writeStatus(task, status, drop, &markerKept);
    if (!written.ok()) {
        m_context.status().setText(L("Status change failed: %@", written.error()));
        return false;
    }
    removalError = written.value();
    // The title is marked only when the event is meant to stay; after a removal, failed or not, it
    // is left alone.
    if (task.eventID && !drop)
        syncEventTitle(*task.eventID, status);
    // A removal that failed is said, never passed over: the event stays, and so does its marker.
    if (removalError)
        m_context.status().setText(L("Delete event failed: %@", *removalError));
    else if (markerKept)
        m_context.status().setText(L("Update task line failed: %@", *markerKept));
    if (markerKeptOut)
        *markerKeptOut = markerKept;
    else
        m_context.status().setText(L("%1$@: %2$@", task.displayTitle(), m_taskNotes.laneTitle(status)));
    m_context.refreshPlanning();
    return true;
}

void TaskLineEdits::toggleTaskDone(const VaultTask &task)
{
    // Reopening never drops the event, so changeStatus() takes the done mark off its title
    // instead.
    if (task.status == TaskStatus::done) {
        if (setTaskStatus(task, TaskStatus::open))
            m_context.status().setText(L("Reopened: %@", task.displayTitle()));
        return;
    }
    const bool deleting = dropsEvent(TaskStatus::done) && task.eventID;
    std::optional<QString> removalError;
    std::optional<QString> markerKept;
    // Passing `markerKept` leaves the closing text to this method. It returns early on either
    // problem so that the message already shown is not replaced by a plain success.
    if (!changeStatus(task, TaskStatus::done, removalError, &markerKept) || removalError || markerKept)
        return;
    m_context.status().setText(
        deleting ? L("Done (event deleted): %@", task.displayTitle()) : L("Done: %@", task.displayTitle()));
}

TaskLineEdits::BulkResult TaskLineEdits::applyTaskBulk(const QList<BulkItem> &items)
{
    return TaskBulk(m_context, *this).apply(items);
}

void TaskLineEdits::setTaskPriority(const VaultTask &task, TaskPriority priority)
{
    if (priority == task.priority)
        return;
    // All other fields are carried over from the task, and the linked event is not touched.
    TaskLine line = TaskLine::of(task);
    line.priority = priority;
    if (const Done written = writeUpdatedLine(task, line.rebuilt()); !written.ok()) {
        m_context.status().setText(L("Set priority failed: %@", written.error()));
        return;
    }
    m_context.status().setText(L("%1$@: priority %2$@", task.displayTitle(), priority.displayName()));
    m_context.refreshPlanning();
}

// A new date keeps the start and end times. Removing the date clears them too, as they would have
// no day to belong to, but leaves the linked event and its marker in place.
void TaskLineEdits::setTaskDate(const VaultTask &task, const std::optional<QDate> &date)
{
    TaskLine line = TaskLine::of(task);
    if (date) {
        line.date = CalendarService::formatDate(*date);
    } else {
        line.date.reset();
        line.start.reset();
        line.end.reset();
    }
    if (const Done written = writeUpdatedLine(task, line.rebuilt()); !written.ok()) {
        m_context.status().setText(L("Set date failed: %@", written.error()));
        return;
    }
    // An empty std::function tests as false; calling it would throw. The event moves only after
    // the line has been written.
    if (date && task.eventID && m_hooks.moveEvent) {
        if (CalendarService *service = m_context.calendarService()) {
            if (auto event = service->findEvent(*task.eventID))
                m_hooks.moveEvent(*event, *date);
        }
    }
    // The line's date is read only when `date` is set, the one case in which it was surely filled
    // above.
    m_context.status().setText(date ? L("%1$@: due %2$@", task.displayTitle(), *line.date)
                                    : L("%@: date removed", task.displayTitle()));
    m_context.refreshPlanning();
}

} // namespace mirvo
