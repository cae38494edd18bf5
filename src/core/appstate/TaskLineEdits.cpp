#include "core/appstate/TaskLineEdits.h"

#include "core/appstate/AppState.h"
#include "core/appstate/BlockEdits.h"
#include "core/appstate/NoteFile.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskNotes.h"
#include "core/appstate/WatcherPause.h"
#include "core/calendar/CalendarService.h"
#include "core/config/QuorvelError.h"
#include "core/i18n/Localization.h"
#include "core/tasks/NoteRewrite.h"
#include "core/tasks/TaskParser.h"
#include "core/text/Text.h"
#include "core/vault/Vault.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <map>

namespace mirvo {

TaskLineEdits::TaskLineEdits(AppState &state)
    : m_state(state)
{ }

const QHash<TaskStatus::Value, QString> &TaskLineEdits::eventMarks()
{
    static const QHash<TaskStatus::Value, QString> marks {
        { TaskStatus::done, QStringLiteral("✓ ") },
        { TaskStatus::cancelled, QStringLiteral("✕ ") },
    };
    return marks;
}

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

bool isOpenNote(AppState &state, const QString &file)
{
    const auto &opened = state.note().openedFile();
    return opened && NoteFile::standardized(*opened) == NoteFile::standardized(file);
}

} // namespace

void TaskLineEdits::writeUpdatedLine(const VaultTask &task, const QString &newLine)
{
    m_state.watcherPause().hold();
    m_state.planning().recordLineWrite(task.file);

    if (task.source == VaultTask::Source::frontmatter) {
        writeTaskNote(task, newLine);
        return;
    }

    try {
        Vault::updateLine(task, newLine);
    } catch (const QuorvelError &stale) {
        // The line may have moved (lines inserted or removed above it since the index was built):
        // the first line that still reads as the task's raw line is the one.
        bool found = false;
        const auto result = NoteRewrite::apply(task.file, [&](const std::optional<QString> &current) {
            found = false;
            if (!current)
                return std::optional<QString>();
            QStringList lines = current->split(u'\n');
            const qsizetype at = lines.indexOf(task.rawLine);
            if (at < 0)
                return std::optional<QString>();
            found = true;
            lines[at] = withLineEndingOf(lines[at], newLine);
            return std::optional(lines.join(u'\n'));
        });
        if (result.error)
            throw QuorvelError(*result.error);
        if (!found)
            throw;
    }
    m_state.watcherPause().noteWrite(task.file);
    updateEditorAfterLineWrite(task, newLine);
}

void TaskLineEdits::writeTaskNote(const VaultTask &task, const QString &newLine)
{
    const auto parsed = TaskParser::parse(newLine, task.file, 0);
    if (!parsed)
        throw QuorvelError(L("Task values not readable: %@", newLine));
    const QString today = CalendarService::formatDate(m_state.scheduler().now());
    bool unreadable = false;
    const auto result = NoteRewrite::apply(task.file, [&](const std::optional<QString> &current) {
        unreadable = !current;
        if (!current)
            return std::optional<QString>();
        QString next = TaskNotes::withTaskFields(*current, TaskLine::of(*parsed), today);
        if (next == *current)
            return std::optional<QString>();
        return std::optional(next);
    });
    if (result.error)
        throw QuorvelError(*result.error);
    if (unreadable)
        throw QuorvelError(L("The file “%1$@” couldn’t be read: %2$@", QFileInfo(task.file).fileName(),
            L("The note no longer exists.")));
    if (!result.written)
        return;
    m_state.watcherPause().noteWrite(task.file);
    if (isOpenNote(m_state, task.file) && !m_state.note().isDirty())
        m_state.note().loadIntoEditor(result.text);
}

void TaskLineEdits::updateEditorAfterLineWrite(const VaultTask &task, const QString &newLine)
{
    OpenNote &note = m_state.note();
    if (!isOpenNote(m_state, task.file) || note.isDirty())
        return;
    const auto text = NoteFile::read(task.file);
    if (!text)
        return;
    if (EditorView *view = m_state.activeEditor().get();
        view && view->replaceLine(task.lineIndex, newLine, task.rawLine)) {
        note.adoptWrittenText(*text);
        return;
    }
    note.setPendingCaretShift(caretShift(task, newLine));
    note.loadIntoEditor(*text);
}

int TaskLineEdits::caretShift(const VaultTask &task, const QString &newLine) const
{
    EditorView *view = m_state.activeEditor().get();
    if (!view)
        return 0;
    const QString text = view->currentText();
    const qsizetype length = text.size();
    const auto lineEnd = [&](qsizetype pos) {
        const qsizetype feed = text.indexOf(u'\n', pos);
        return feed < 0 ? length : feed + 1;
    };
    qsizetype start = 0;
    for (int i = 0; i < task.lineIndex && start < length; ++i)
        start = lineEnd(start);
    const qsizetype probe = std::min(start, std::max<qsizetype>(length - 1, 0));
    const qsizetype lineStart = probe == 0 ? 0 : text.lastIndexOf(u'\n', probe - 1) + 1;
    const qsizetype end = lineEnd(lineStart);
    if (std::min(view->selectionLocation(), length) < end)
        return 0;
    return int(newLine.size() - task.rawLine.size());
}

QString TaskLineEdits::statusLine(const VaultTask &task, TaskStatus status, bool dropEvent)
{
    TaskLine line = TaskLine::of(task);
    line.status = status;
    if (dropEvent)
        line.eventID.reset();
    return line.rebuilt();
}

bool TaskLineEdits::dropsEvent(TaskStatus status) const
{
    // Without access the event cannot be removed, so its marker is kept too: nothing is unlinked
    // from a calendar that cannot be reached.
    const auto dropping
        = [&](const std::optional<bool> &key) { return key.value_or(false) && m_state.calendarUsable(); };
    if (status == TaskStatus::done)
        return dropping(m_state.config().deleteEventOnTaskDone);
    if (status == TaskStatus::cancelled)
        return dropping(m_state.config().deleteEventOnTaskCancelled);
    return false;
}

std::optional<QString> TaskLineEdits::removeEvent(const QString &eventID)
{
    CalendarService *service = m_state.calendarService();
    if (!service)
        return std::nullopt;
    const auto event = service->findEvent(eventID);
    if (!event)
        return std::nullopt;
    m_state.watcherPause().hold();
    try {
        service->deleteEvent(*event, CalendarSpan::ThisEvent);
    } catch (const QuorvelError &e) {
        return e.message();
    }
    return std::nullopt;
}

void TaskLineEdits::syncEventTitle(const QString &eventID, TaskStatus status)
{
    CalendarService *service = m_state.calendarService();
    if (!service)
        return;
    auto event = service->findEvent(eventID);
    if (!event)
        return;
    m_state.watcherPause().hold();
    const QString title = eventTitle(event->title, status);
    if (title == event->title)
        return;
    event->title = title;
    try {
        service->saveEvent(*event, CalendarSpan::ThisEvent);
    } catch (const QuorvelError &) {
        // Only the title mark is lost; the task line is what counts.
    }
}

bool TaskLineEdits::setTaskStatus(const VaultTask &task, TaskStatus status)
{
    std::optional<QString> removalError;
    return changeStatus(task, status, removalError);
}

bool TaskLineEdits::changeStatus(
    const VaultTask &task, TaskStatus status, std::optional<QString> &removalError)
{
    if (status == task.status)
        return false;
    const bool drop = dropsEvent(status) && task.eventID;
    try {
        writeUpdatedLine(task, statusLine(task, status, drop));
    } catch (const QuorvelError &e) {
        m_state.status().setText(L("Status change failed: %@", e.message()));
        return false;
    }
    if (task.eventID) {
        if (drop)
            removalError = removeEvent(*task.eventID);
        else
            syncEventTitle(*task.eventID, status);
    }
    // A removal that failed is said, never passed over: the event stays in the calendar, unlinked.
    m_state.status().setText(removalError
            ? L("Delete event failed: %@", *removalError)
            : L("%1$@: %2$@", task.displayTitle(), m_state.taskNotes().laneTitle(status)));
    m_state.refreshPlanning();
    return true;
}

void TaskLineEdits::toggleTaskDone(const VaultTask &task)
{
    if (task.status == TaskStatus::done) {
        if (setTaskStatus(task, TaskStatus::open))
            m_state.status().setText(L("Reopened: %@", task.displayTitle()));
        return;
    }
    const bool deleting = dropsEvent(TaskStatus::done) && task.eventID;
    std::optional<QString> removalError;
    if (!changeStatus(task, TaskStatus::done, removalError) || removalError)
        return;
    m_state.status().setText(
        deleting ? L("Done (event deleted): %@", task.displayTitle()) : L("Done: %@", task.displayTitle()));
}

TaskLineEdits::BulkResult TaskLineEdits::applyTaskBulk(const QList<BulkItem> &items)
{
    BulkResult result;
    if (items.isEmpty())
        return result;

    std::map<QString, QList<const BulkItem *>> byFile;
    QStringList order;
    for (const BulkItem &item : items) {
        if (!byFile.count(item.task.file))
            order.append(item.task.file);
        byFile[item.task.file].append(&item);
    }

    QStringList removals;
    QList<std::pair<QString, TaskStatus>> retitles;
    QSet<QString> written;
    const auto queueEvent = [&](const VaultTask &task, std::optional<TaskStatus> status, bool drop,
                                QStringList &toRemove, QList<std::pair<QString, TaskStatus>> &toRetitle) {
        if (!task.eventID)
            return;
        if (!status || drop)
            toRemove.append(*task.eventID);
        else
            toRetitle.append({ *task.eventID, *status });
    };

    for (const QString &file : order) {
        const QList<const BulkItem *> &pairs = byFile[file];
        const QString name = QFileInfo(file).fileName();

        // The note's lines are claimed against the text as read, and the changes are made again on
        // that text should another program save the note before it is replaced.
        int changed = 0, deleted = 0, skipped = 0;
        QStringList fileRemovals;
        QList<std::pair<QString, TaskStatus>> fileRetitles;
        bool unreadable = false;
        bool hasLineChanges = false;

        // Task notes first go through the writer on their own.
        for (const BulkItem *item : pairs) {
            const VaultTask &task = item->task;
            if (task.source != VaultTask::Source::frontmatter)
                continue;
            if (!item->action.status) {
                if (const auto &trash = m_state.hooks().trashFile)
                    trash(task.file);
                queueEvent(task, std::nullopt, true, removals, retitles);
                ++result.deleted;
                written.insert(file);
                continue;
            }
            const TaskStatus s = *item->action.status;
            if (s == task.status)
                continue;
            const bool drop = dropsEvent(s) && task.eventID;
            try {
                writeUpdatedLine(task, statusLine(task, s, drop));
            } catch (const QuorvelError &) {
                ++result.skipped;
                continue;
            }
            queueEvent(task, s, drop, removals, retitles);
            ++result.changed;
            written.insert(file);
        }

        const auto rewrite = NoteRewrite::apply(file, [&](const std::optional<QString> &current) {
            changed = deleted = skipped = 0;
            fileRemovals.clear();
            fileRetitles.clear();
            unreadable = !current;
            hasLineChanges = false;
            if (!current)
                return std::optional<QString>();
            QStringList lines = current->split(u'\n');
            QHash<qsizetype, QString> replacements;
            QSet<qsizetype> deletions;
            QSet<qsizetype> claimed;
            for (const BulkItem *item : pairs) {
                const VaultTask &task = item->task;
                if (task.source != VaultTask::Source::line)
                    continue;
                qsizetype at = -1;
                if (task.lineIndex >= 0 && task.lineIndex < lines.size()
                    && lines[task.lineIndex] == task.rawLine && !claimed.contains(task.lineIndex)) {
                    at = task.lineIndex;
                } else {
                    for (qsizetype i = 0; i < lines.size(); ++i) {
                        if (!claimed.contains(i) && lines[i] == task.rawLine) {
                            at = i;
                            break;
                        }
                    }
                }
                if (at < 0) {
                    ++skipped;
                    continue;
                }
                claimed.insert(at);
                if (!item->action.status) {
                    deletions.insert(at);
                    queueEvent(task, std::nullopt, true, fileRemovals, fileRetitles);
                    ++deleted;
                    continue;
                }
                const TaskStatus s = *item->action.status;
                if (s == task.status)
                    continue;
                const bool drop = dropsEvent(s) && task.eventID;
                replacements.insert(at, statusLine(task, s, drop));
                queueEvent(task, s, drop, fileRemovals, fileRetitles);
                ++changed;
            }
            if (replacements.isEmpty() && deletions.isEmpty())
                return std::optional<QString>();
            hasLineChanges = true;
            QStringList out;
            out.reserve(lines.size());
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (deletions.contains(i))
                    continue;
                out.append(
                    replacements.contains(i) ? withLineEndingOf(lines[i], replacements.value(i)) : lines[i]);
            }
            m_state.watcherPause().hold();
            return std::optional(out.join(u'\n'));
        });

        const int linePairs = int(std::count_if(pairs.begin(), pairs.end(),
            [](const BulkItem *item) { return item->task.source == VaultTask::Source::line; }));
        if (unreadable || (rewrite.error && !hasLineChanges)) {
            if (linePairs > 0) {
                result.failedFiles.append(name);
                result.skipped += linePairs;
            }
            continue;
        }
        result.skipped += skipped;
        if (rewrite.error) {
            result.failedFiles.append(name);
            result.skipped += changed + deleted;
            continue;
        }
        result.changed += changed;
        result.deleted += deleted;
        removals += fileRemovals;
        retitles += fileRetitles;
        if (rewrite.written) {
            m_state.watcherPause().noteWrite(file);
            written.insert(file);
        }
    }

    m_state.watcherPause().hold();
    for (const QString &id : removals)
        removeEvent(id);
    for (const auto &[id, status] : retitles)
        syncEventTitle(id, status);

    OpenNote &note = m_state.note();
    if (note.openedFile() && !note.isDirty()) {
        for (const QString &file : written) {
            if (!isOpenNote(m_state, file))
                continue;
            if (const auto text = NoteFile::read(file)) {
                note.adoptWrittenText(*text);
                note.loadIntoEditor(*text);
            }
            break;
        }
    }
    m_state.refreshPlanning();
    return result;
}

void TaskLineEdits::setTaskPriority(const VaultTask &task, TaskPriority priority)
{
    if (priority == task.priority)
        return;
    TaskLine line = TaskLine::of(task);
    line.priority = priority;
    try {
        writeUpdatedLine(task, line.rebuilt());
    } catch (const QuorvelError &e) {
        m_state.status().setText(L("Set priority failed: %@", e.message()));
        return;
    }
    m_state.status().setText(L("%1$@: priority %2$@", task.displayTitle(), priority.displayName()));
    m_state.refreshPlanning();
}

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
    try {
        writeUpdatedLine(task, line.rebuilt());
    } catch (const QuorvelError &e) {
        m_state.status().setText(L("Set date failed: %@", e.message()));
        return;
    }
    if (date && task.eventID) {
        if (CalendarService *service = m_state.calendarService()) {
            if (auto event = service->findEvent(*task.eventID))
                m_state.blockEdits().moveEvent(*event, *date);
        }
    }
    m_state.status().setText(date ? L("%1$@: due %2$@", task.displayTitle(), *line.date)
                                  : L("%@: date removed", task.displayTitle()));
    m_state.refreshPlanning();
}

} // namespace mirvo
