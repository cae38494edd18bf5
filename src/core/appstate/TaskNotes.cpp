/*
 * Turns a task into a Markdown note of its own and can undo that again. createTaskNote cleans the
 * title into a file name, makes the folder with its "Aufgaben.base", fills the template, sets the
 * task's frontmatter and writes under the first free name. Folders and files go into the caller's
 * Made record, and are announced, before they reach the disk; takeBack later works from that
 * record alone. Vault root, folder setting and lane names are read from StateContext at each call.
 */
#include "core/appstate/TaskNotes.h"

#include "core/appstate/NoteFile.h"
#include "core/appstate/StateContext.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/WatcherPause.h"
#include "core/calendar/CalendarService.h"
#include "core/config/ConfiguredFolder.h"
#include "core/i18n/Localization.h"
#include "core/tasks/NoteRewrite.h"
#include "core/tasks/TaskFrontmatter.h"
#include "core/text/NoteFrontmatter.h"
#include "core/text/Text.h"
#include "core/text/TitleName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mirvo {

namespace {

// Makes the folder and those above it that are missing, noting each one made.
void makeFolder(const QString &folder, TaskNotes::Made *made)
{
    QStringList missing;
    // Climbs from the wanted folder upward, so the list runs deepest first: for "a/b/c" with only
    // "a" there it holds "a/b/c", then "a/b". takeBack needs that order.
    for (QString at = QDir::cleanPath(folder); !QFileInfo::exists(at); at = QFileInfo(at).absolutePath()) {
        missing << at;
        // A root is its own parent, so without this stop a root that does not exist would keep the
        // loop going forever.
        if (QFileInfo(at).absolutePath() == at)
            break;
    }
    if (made && !missing.isEmpty()) {
        made->folders << missing;
        if (made->announce)
            made->announce(*made);
    }
    QDir().mkpath(folder);
}

// Writes a file that is not there yet, noting it first.
void writeNew(const QString &path, const QString &text, TaskNotes::Made *made)
{
    if (made) {
        made->files.append({ path, text });
        if (made->announce)
            made->announce(*made);
    }
    if (NoteFile::write(path, text) && made)
        made->files.removeLast();
}

} // namespace

TaskNotes::TaskNotes(StateContext &context)
    : m_context(context)
{ }

QString TaskNotes::taskNoteTemplate()
{
    // Looked up at each use, never kept: the text follows the language in force.
    return L("# {{title}}\n\n**From:** [[{{source}}]] · created {{created}}\n\n## Goal\n\n## "
             "Topics\n-\n\n## Next steps\n- [ ]\n\n## History\n- {{created}}: created\n");
}

QString TaskNotes::laneTitle(TaskStatus status) const
{
    // Names are keyed by the status's raw value. One made of whitespace only counts as not
    // configured, so the lane still gets its built-in title.
    if (const auto &names = m_context.config().laneNames) {
        const auto it = names->find(status.rawValue());
        if (it != names->end()) {
            const QString name = trimWhitespace(it.value());
            if (!name.isEmpty())
                return name;
        }
    }
    switch (status) {
    case TaskStatus::open:
        return L("Open");
    case TaskStatus::inProgress:
        return L("In progress");
    case TaskStatus::onHold:
        return L("Delegated / on hold");
    case TaskStatus::done:
        return L("Done");
    case TaskStatus::cancelled:
        return L("Cancelled");
    }
    return {};
}

QString TaskNotes::taskNotesDir() const
{
    return ConfiguredFolder::resolve(expandTilde(m_context.vault().root()),
        m_context.config().taskNotesFolder, ConfiguredFolder::taskNotesDefault());
}

QString TaskNotes::withTaskFields(const QString &text, const TaskLine &fields, const QString &today)
{
    // A note already carrying "erledigt" keeps that day when it is saved as done again; only a
    // first completion gets today. For other statuses the value stays empty, which drops the key.
    std::optional<QString> done;
    if (fields.status == TaskStatus::done)
        done = NoteFrontmatter::value(QStringLiteral("erledigt"), text).value_or(today);
    // The keys are set from the bottom of the block to the top: "typ", set last, ends up first.
    // Reordering these calls would reorder the frontmatter.
    QString out = NoteFrontmatter::setValue(done, QStringLiteral("erledigt"), text);
    out = NoteFrontmatter::setValue(NoteFrontmatter::value(QStringLiteral("angelegt"), text).value_or(today),
        QStringLiteral("angelegt"), out);
    out = NoteFrontmatter::setValue(fields.eventID, QStringLiteral("termin"), out);
    out = NoteFrontmatter::setValue(TaskFrontmatter::word(fields.priority), QStringLiteral("prio"), out);
    out = NoteFrontmatter::setValue(fields.end, QStringLiteral("bis"), out);
    out = NoteFrontmatter::setValue(fields.start, QStringLiteral("von"), out);
    out = NoteFrontmatter::setValue(fields.date, QStringLiteral("faellig"), out);
    out = NoteFrontmatter::setValue(TaskFrontmatter::word(fields.status), QStringLiteral("status"), out);
    return NoteFrontmatter::setValue(QStringLiteral("aufgabe"), QStringLiteral("typ"), out);
}

QString TaskNotes::cleanedTitle(const QString &title)
{
    QString name = title;
    // Goes before the single brackets are handled below: "[[Plan|Q3]]" first becomes "Plan|Q3" and
    // then "Plan-Q3", with no dashes left from the link marks.
    name.remove(QStringLiteral("[[")).remove(QStringLiteral("]]"));
    for (QChar &c : name) {
        if (c == u'/' || c == u':' || c == u'\\')
            c = u'-';
    }
    // Trimmed before control characters are replaced, so a line break at either end vanishes,
    // while one inside the title becomes "-".
    name = name.trimmed();
    // The note's own link [[name]] must reach it: a heading or block mark, an alias bar or a stray
    // bracket would cut the link short, a control character or a leading dot (a hidden file, which
    // the vault skips) would lose the note.
    for (QChar &c : name) {
        if (QStringView(u"#^|[]").contains(c) || c.category() == QChar::Other_Control)
            c = u'-';
    }
    if (name.startsWith(u'.'))
        name[0] = u'-';
    return TitleName::cut(name);
}

QString TaskNotes::taskNoteTemplateText(Made *made)
{
    const QString path
        = QDir(expandTilde(m_context.vault().root())).filePath(QStringLiteral("Templates/Task.md"));
    // The vault's own template wins. Without readable text the built-in one is used, and it is
    // returned even if storing it below fails, so a note can still be built.
    if (const auto text = NoteFile::read(path))
        return *text;
    // A template that is there but not UTF-8 stays as it is; the built-in one stands in for it.
    const QString text = taskNoteTemplate();
    if (!QFileInfo::exists(path)) {
        makeFolder(QFileInfo(path).absolutePath(), made);
        writeNew(path, text, made);
    }
    return text;
}

void TaskNotes::ensureBasesFile(const QString &folder, Made *made)
{
    const QString path = QDir(folder).filePath(QStringLiteral("Aufgaben.base"));
    if (!QFileInfo::exists(path))
        writeNew(path, QString::fromUtf8(TaskFrontmatter::baseFile), made);
}

QString TaskNotes::taskNoteText(const TaskLine &task, const QString &name, const QString &source, Made *made)
{
    const QDateTime now = m_context.scheduler().now();
    // A date that cannot be parsed shows as the dash in the body, while the frontmatter still gets
    // the text as the task has it.
    const auto day = task.date ? CalendarService::parseDate(*task.date) : std::nullopt;
    const QString dash = QStringLiteral("–");
    QString time = dash;
    // With "09:00" and "10:00" this gives "09:00–10:00", with a start alone "09:00". An end
    // without a start leaves the dash.
    if (task.start)
        time = task.end ? *task.start + dash + *task.end : *task.start;
    const QString priority = task.priority == TaskPriority::none ? dash : task.priority.displayName();

    // The template's own frontmatter is dropped, so an "angelegt" in it cannot pass for the new
    // note's creation day.
    QString body = NoteFrontmatter::stripped(taskNoteTemplateText(made));
    // The title field takes the final file name, number included. The source field loses its
    // folder and last suffix only: "Projects/v1.2.md" links as "v1.2".
    body.replace(QStringLiteral("{{title}}"), name)
        .replace(QStringLiteral("{{date}}"),
            day ? CalendarService::displayDay(QDateTime(*day, QTime(0, 0))) : dash)
        .replace(QStringLiteral("{{time}}"), time)
        .replace(QStringLiteral("{{priority}}"), priority)
        .replace(QStringLiteral("{{source}}"), QFileInfo(source).completeBaseName())
        .replace(QStringLiteral("{{created}}"), CalendarService::displayDay(now));
    return withTaskFields(body, task, CalendarService::formatDate(now));
}

std::optional<QString> TaskNotes::createTaskNote(const TaskLine &task, const QString &source, Made *made)
{
    const QString title = cleanedTitle(task.title);
    // Checked before anything is made, so a title such as "[[]]" leaves the disk untouched.
    if (title.isEmpty())
        return std::nullopt;
    const QString folder = taskNotesDir();
    makeFolder(folder, made);
    ensureBasesFile(folder, made);

    // The first free name; a file that another program makes under it meanwhile is left alone and
    // the next name taken.
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? title : title + u' ' + QString::number(n);
        const QString path = QDir(folder).filePath(name + QStringLiteral(".md"));
        if (QFileInfo::exists(path))
            continue;
        // Built anew for each name, since the text contains it. This call may also add the
        // template to `made`, so it has to come before the note's own entry is appended.
        const QString text = taskNoteText(task, name, source, made);
        if (made) {
            made->note = path;
            made->files.append({ path, text });
            if (made->announce)
                made->announce(*made);
        }
        // Decides on what is in the file at the moment of writing, not on the exists check above:
        // any content found there means no new text and so no write.
        const auto result = NoteRewrite::apply(path, [&](const std::optional<QString> &current) {
            return current ? std::nullopt : std::optional(text);
        });
        // Takes the note's entry out again before the next name is tried or the error returned.
        // Folder, base file and template entries stay, so the caller can still take those back.
        if (made && !result.written) {
            made->note.clear();
            made->files.removeLast();
        }
        if (result.error) {
            m_context.status().setText(L("Create task note failed: %@", *result.error));
            return std::nullopt;
        }
        // Neither an error nor a write means the name was taken in the meantime, and the loop goes
        // on to the next number.
        if (result.written) {
            m_context.watcherPause().noteWrite(path);
            return name;
        }
    }
}

void TaskNotes::takeBack(const Made &made)
{
    for (auto it = made.files.crbegin(); it != made.files.crend(); ++it) {
        // A file that is gone or unreadable yields no text, which never equals the recorded one,
        // so only an unchanged file is removed.
        if (NoteFile::read(it->first) == it->second)
            QFile::remove(it->first);
    }
    // rmdir removes empty folders only, which is why the files go first and a child folder comes
    // before its parent.
    for (const QString &folder : made.folders)
        QDir().rmdir(folder);
}

} // namespace mirvo
