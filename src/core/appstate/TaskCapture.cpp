/*
 * Works out which note a new task belongs in, creates daily notes on demand and writes the task
 * line. addTask checks its input, may create a task note, prepares the target, saves pending
 * editor text, rewrites the file and then refreshes the tree, index and events. Target paths are
 * rebuilt from the configuration at each call, so a changed folder applies to the next task.
 */
#include "core/appstate/TaskCapture.h"

#include "core/appstate/MeetingNotes.h"
#include "core/appstate/NoteFile.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StateContext.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskNotes.h"
#include "core/appstate/TimeBlocking.h"
#include "core/appstate/VaultRuntimes.h"
#include "core/appstate/WatcherPause.h"
#include "core/calendar/CalendarService.h"
#include "core/config/ConfiguredFolder.h"
#include "core/i18n/Localization.h"
#include "core/perf/Perf.h"
#include "core/tasks/NoteRewrite.h"
#include "core/tasks/TaskLine.h"
#include "core/text/Text.h"

#include <QDir>
#include <QFileInfo>

namespace mirvo {

TaskCapture::TaskCapture(
    StateContext &context, TaskNotes &taskNotes, TimeBlocking &timeBlocking, const MeetingNotes &meetingNotes)
    : m_context(context)
    , m_taskNotes(taskNotes)
    , m_timeBlocking(timeBlocking)
    , m_meetingNotes(meetingNotes)
{ }

QString TaskCapture::vaultRoot() const
{
    return expandTilde(m_context.vault().root());
}

bool TaskCapture::capturesToInbox() const
{
    // Any value other than "inbox" selects the daily note.
    return m_context.config().taskCapture == QStringLiteral("inbox");
}

QString TaskCapture::inboxURL() const
{
    // A folder that would lead out of the vault is read as the vault's root.
    return ConfiguredFolder::resolve(vaultRoot(), m_context.config().taskFolder, QString())
        + QStringLiteral("/Inbox.md");
}

QString TaskCapture::defaultTaskInbox() const
{
    // The day comes from the scheduler, as it does in addTask where the daily note is created, so
    // both work out the path alike.
    return capturesToInbox() ? inboxURL() : dailyNoteURL(m_context.scheduler().now().date());
}

QString TaskCapture::defaultTaskTargetLabel() const
{
    return capturesToInbox() ? QFileInfo(inboxURL()).completeBaseName() : L("Daily Note");
}

QString TaskCapture::dailyNoteURL(QDate day) const
{
    const QString folder = ConfiguredFolder::resolve(
        vaultRoot(), m_context.config().dailyNotesFolder, ConfiguredFolder::dailyNotesDefault());
    return folder + u'/' + CalendarService::formatDate(day) + QStringLiteral(".md");
}

QString TaskCapture::ensureDailyNote(QDate day)
{
    const QString path = dailyNoteURL(day);
    // An existing note is returned untouched, without a tree reload.
    if (QFileInfo::exists(path))
        return path;
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString date = CalendarService::formatDate(day);
    std::optional<QString> body;
    // With no template, or one that cannot be read, body stays empty and the built-in text is
    // used.
    if (const auto templ = m_meetingNotes.dailyNoteTemplateURL())
        body = NoteFile::read(*templ);
    const QString text = body ? QString(*body).replace(QStringLiteral("{{date}}"), date)
                              : L("# %@\n\n## Tasks\n\n## Notes\n\n", date);
    // Written only while still missing: a daily note that another program made meanwhile stays.
    const auto result = NoteRewrite::apply(path,
        [&](const std::optional<QString> &current) { return current ? std::nullopt : std::optional(text); });
    // Not written when the note appeared after the check above or the write failed; the watcher is
    // then not told of a write.
    if (result.written)
        m_context.watcherPause().noteWrite(path);
    m_context.reloadTree();
    // Returned after a failed write too, so the path alone does not prove that the file exists.
    return path;
}

void TaskCapture::openDailyNote(QDate day)
{
    m_context.note().open(ensureDailyNote(day));
}

void TaskCapture::addTask(const QString &rawTitle, TaskStatus status, const std::optional<QString> &date,
    const std::optional<QString> &start, const std::optional<QString> &end, TaskPriority priority,
    const std::optional<QString> &target, bool withNote)
{
    const QString title = trimBlanks(rawTitle);
    // A title of blanks only ends the call without a status text.
    if (title.isEmpty())
        return;
    if (m_context.vaults().list().isEmpty()) {
        m_context.status().setText(L("Choose a folder for notes first."));
        return;
    }
    // A target comes from outside (the new-task sheet): only a note inside an open vault.
    if (target && !m_context.isVaultNote(*target)) {
        m_context.status().setText(L("Create task failed: %@", L("The note lies outside the vaults.")));
        return;
    }
    // Cleaned because it is compared as text with the open note's cleaned path further down.
    const QString destination = target ? QDir::cleanPath(*target) : defaultTaskInbox();

    TaskLine fields;
    fields.status = status;
    fields.title = title;
    fields.date = date;
    fields.start = start;
    fields.end = end;
    fields.priority = priority;

    std::optional<QString> line;
    std::optional<QString> taskNote;
    if (withNote) {
        // When no task note can be made, line stays unset and the task is captured as an ordinary
        // line below.
        if (const auto name = m_taskNotes.createTaskNote(fields, destination)) {
            // A note named Report gives "- [[Report]]": the status, dates and priority were handed
            // to the task note and are not repeated in the link.
            line = QStringLiteral("- [[") + *name + QStringLiteral("]]");
            taskNote = QDir(m_taskNotes.taskNotesDir()).filePath(*name + QStringLiteral(".md"));
        }
    }
    QDir().mkpath(QFileInfo(destination).absolutePath());
    // Must come before the rewrite, so that a new daily note starts from its template; otherwise
    // the rewrite would find no file and begin with the bare heading.
    if (!target && !capturesToInbox())
        ensureDailyNote(m_context.scheduler().now().date());

    if (!line)
        line = fields.captured();

    // Unsaved edits of the target reach the file first: the line goes into the user's text, and
    // the editor takes the result instead of saving its older text over it.
    m_context.note().saveBeforeRewrite(destination);
    // Starting text when the target has none yet: for Inbox.md it is "# Inbox" and a blank line.
    const QString heading
        = QStringLiteral("# ") + QFileInfo(destination).completeBaseName() + QStringLiteral("\n\n");
    const auto result = NoteRewrite::apply(destination, [&](const std::optional<QString> &current) {
        // Works only from the text passed in, since the function can run again if another program
        // saves the note in the meantime.
        return std::optional(insertTaskLine(*line, current.value_or(heading)));
    });
    if (!result.written) {
        m_context.status().setText(L("Create task failed: %@", result.error.value_or(QString())));
    } else {
        m_context.watcherPause().noteWrite(destination);
        m_context.status().setText(L("Task created: %@", title));
        // The editor takes the new text only if it shows this very note and has no unsaved edits,
        // which loading would overwrite.
        OpenNote &note = m_context.note();
        if (note.openedFile() && QDir::cleanPath(*note.openedFile()) == destination && !note.isDirty())
            note.loadIntoEditor(result.text);
    }
    // From here on the steps run after a failed write as well, because a task note may already
    // have been created and still has to be shown and indexed.
    m_context.reloadTree();
    if (taskNote)
        m_context.note().open(*taskNote);

    m_context.planning().clearLineWrites();
    Perf::spanUntilIdle("planningRefresh");
    // Names the notes touched here: the target, plus the task note if one was made.
    QSet<QString> files { destination };
    if (taskNote)
        files.insert(*taskNote);
    // The callback captures this object, which must still exist when it runs.
    m_context.planning().reindexVault([this] { m_timeBlocking.autoBlockScheduledTasks(); }, files);
    m_context.refreshEvents();
}

} // namespace mirvo
