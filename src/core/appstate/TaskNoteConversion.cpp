#include "core/appstate/TaskNoteConversion.h"

#include "core/appstate/IndexResults.h"
#include "core/appstate/NoteFile.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/PendingConversion.h"
#include "core/appstate/StateContext.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskLineEdits.h"
#include "core/appstate/TaskModel.h"
#include "core/appstate/TaskNotes.h"
#include "core/config/VaultConfig.h"
#include "core/i18n/Counted.h"
#include "core/i18n/Localization.h"
#include "core/tasks/TaskLine.h"
#include "core/vault/NoteMeta.h"
#include "core/vault/Vault.h"

#include <QDir>

#include <algorithm>

namespace mirvo {

TaskNoteConversion::TaskNoteConversion(StateContext &context, TaskNotes &taskNotes, TaskLineEdits &taskEdits)
    : m_context(context)
    , m_taskNotes(taskNotes)
    , m_taskEdits(taskEdits)
{ }

std::optional<QString> TaskNoteConversion::noteURL(const VaultTask &task) const
{
    if (task.source == VaultTask::Source::frontmatter)
        return task.file;
    const auto name = task.linkedNoteName();
    if (!name)
        return std::nullopt;
    for (const NoteMeta &note : m_context.index().allNotes()) {
        if (note.name.compare(*name, Qt::CaseInsensitive) == 0)
            return note.url;
    }
    return std::nullopt;
}

std::optional<QString> TaskNoteConversion::convertToNote(const VaultTask &task, bool open)
{
    if (task.source == VaultTask::Source::frontmatter)
        return task.file;
    TaskLine fields = TaskLine::of(task);
    fields.title = task.displayTitle();
    // Noted before anything is made, so that a crash before the line links the note leaves
    // nothing behind at the next start.
    PendingConversion pending(task.file);
    TaskNotes::Made made;
    made.announce = [&pending](const TaskNotes::Made &now) { pending.note(now); };
    const auto name = m_taskNotes.createTaskNote(fields, task.file, &made);
    if (!name) {
        TaskNotes::takeBack(made);
        return std::nullopt;
    }
    const QString url = QDir(m_taskNotes.taskNotesDir()).filePath(*name + QStringLiteral(".md"));
    PendingConversion::stopHereForTesting("beforeLine");
    // A plain list item: the task itself now lives in the note's frontmatter.
    if (const Done written = m_taskEdits.writeUpdatedLine(
            task, task.indent + QStringLiteral("- [[") + *name + QStringLiteral("]]"));
        !written.ok()) {
        // The task stays a line, so the note made for it goes again, and with it the folder and
        // files that came for it: kept, the note would show the task a second time. What was
        // changed meanwhile is someone's work and stays.
        TaskNotes::takeBack(made);
        m_context.status().setText(L("Task line not replaced: %@", written.error()));
        return std::nullopt;
    }
    PendingConversion::stopHereForTesting("afterLine");
    m_context.reloadTree();
    m_context.refreshPlanning({}, QSet<QString> { task.file, url });
    if (open)
        m_context.note().open(url);
    m_context.status().setText(L("Converted to note: %@", *name));
    return url;
}

void TaskNoteConversion::convertAllTasksToNotes(const QString &file, const Confirm &confirm)
{
    const QString wanted = NoteFile::standardized(file);
    QList<VaultTask> lines;
    for (const VaultTask &task : m_context.tasks().all()) {
        if (task.source == VaultTask::Source::line && NoteFile::standardized(task.file) == wanted)
            lines << task;
    }
    // From the bottom up: a replaced line never moves the lines above it.
    std::stable_sort(lines.begin(), lines.end(),
        [](const VaultTask &a, const VaultTask &b) { return a.lineIndex > b.lineIndex; });
    if (lines.isEmpty()) {
        m_context.status().setText(L("No task lines in this note."));
        return;
    }
    const QString folder = Vault::relativePath(
        QDir::cleanPath(expandTilde(m_context.vault().root())), QDir::cleanPath(m_taskNotes.taskNotesDir()));
    if (!confirm || !confirm(int(lines.size()), folder))
        return;
    qint64 converted = 0;
    for (const VaultTask &task : lines) {
        if (convertToNote(task, false))
            ++converted;
    }
    m_context.status().setText(
        Lcount(converted, "%lld task converted to a note.", "%lld tasks converted to notes."));
}

} // namespace mirvo
