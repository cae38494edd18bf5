#pragma once

#include "core/config/Result.h"
#include "core/tasks/TaskLine.h"
#include "core/tasks/TaskStatus.h"
#include "core/tasks/VaultTask.h"
#include "core/vault/TaskLineWriter.h"
#include "platform/calendarstore/CalendarEvent.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace mirvo {

class StateContext;
class TaskNotes;

// Every change of an existing task made in the window app, through the one writer that replaces a
// task's line (or a task note's frontmatter) and then brings the open editor up to date without
// losing its caret or unsaved work.
class TaskLineEdits
{
public:
    struct BulkAction
    {
        std::optional<TaskStatus> status; // none: delete the task
        static BulkAction setStatus(TaskStatus s) { return { s }; }
        static BulkAction remove() { return {}; }
        bool operator==(const BulkAction &) const = default;
    };
    struct BulkItem
    {
        VaultTask task;
        BulkAction action;
    };
    struct BulkResult
    {
        int changed = 0;
        int deleted = 0;
        int skipped = 0;
        QStringList failedFiles;
        // The tasks (by display title) whose event the calendar would not remove: they keep their
        // marker, and a task to be deleted keeps its line or note (counted as skipped).
        QStringList failedEvents;
        // Why the first of those removals failed.
        QString eventError;
        bool operator==(const BulkResult &) const = default;
    };

    struct Hooks
    {
        // Moves a linked event to another day at its old time of day (the block edits, which sit
        // above this writer). Absent: the event stays where it is.
        std::function<void(const platform::CalendarEvent &event, QDate toDay)> moveEvent;
    };

    TaskLineEdits(StateContext &context, TaskNotes &taskNotes);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // The prefixes a linked event's title carries while its task is done or cancelled.
    static const QHash<TaskStatus::Value, QString> &eventMarks();
    // The title with any done/cancelled mark taken off and the status's own put in front.
    static QString eventTitle(const QString &title, TaskStatus status);

    using LineEdit = TaskLineWriter::Edit;
    using LineResult = TaskLineWriter::LineResult;
    // Writes each new line over its task's line (found again by its text when it moved), or the
    // task's fields into a task note's frontmatter. Each note is rewritten once, with all its
    // changed lines; the open note's unsaved edits reach its file first, and the editor then takes
    // the text just written. One result per edit, in the order given; nothing is thrown.
    QList<LineResult> writeUpdatedLines(const QList<LineEdit> &edits);
    // The same for one task; fails with the reason when the line was not written.
    Done writeUpdatedLine(const VaultTask &task, const QString &newLine);

    void toggleTaskDone(const VaultTask &task);
    // True when the line was written.
    bool setTaskStatus(const VaultTask &task, TaskStatus status);
    bool dropsEvent(TaskStatus status) const;
    // Many tasks at once, each note read and written once (see TaskBulk). A removal the calendar
    // refuses is named in the result and the status.
    BulkResult applyTaskBulk(const QList<BulkItem> &items);
    void setTaskPriority(const VaultTask &task, TaskPriority priority);
    void setTaskDate(const VaultTask &task, const std::optional<QDate> &date);

private:
    // The bulk change follows the same line and event rules as a single task.
    friend class TaskBulk;

    // The task's line with another status, without its event marker when the event goes.
    static QString statusLine(const VaultTask &task, TaskStatus status, bool dropEvent);
    void syncEventTitle(const QString &eventID, TaskStatus status);
    // The removal's error, none when the event is gone (removed now or not there).
    std::optional<QString> removeEvent(const QString &eventID);
    // Writes the status; the event's removal error goes to `removalError`, and why the marker of a
    // removed event stayed to `markerKept`.
    bool changeStatus(const VaultTask &task, TaskStatus status, std::optional<QString> &removalError,
        std::optional<QString> *markerKept = nullptr);
    // Writes the task with the status; when its event is to go, removes it and only then takes
    // the marker off. The removal's error, none when the event went. Fails when the status could
    // not be written; why the marker could not be taken off goes to `markerKept`.
    Result<std::optional<QString>> writeStatus(const VaultTask &task, TaskStatus status, bool dropEvent,
        std::optional<QString> *markerKept = nullptr);
    // How far the caret moves when line `lineIndex` changes from `rawLine` to `newLine`.
    int caretShift(int lineIndex, const QString &rawLine, const QString &newLine) const;
    // The open note was rewritten with `written`'s edits: the editor takes them in place, or the
    // written text.
    void updateEditorAfterLineWrites(const TaskLineWriter::NoteWritten &written, const QList<LineEdit> &edits,
        const QList<LineResult> &results);
    Done writeTaskNote(const VaultTask &task, const QString &newLine);

    StateContext &m_context;
    TaskNotes &m_taskNotes;
    Hooks m_hooks;
};

} // namespace mirvo
