#include "core/appstate/TaskNotes.h"

#include "core/appstate/NoteFile.h"
#include "core/appstate/StateContext.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/WatcherPause.h"
#include "core/calendar/CalendarService.h"
#include "core/i18n/Localization.h"
#include "core/tasks/NoteRewrite.h"
#include "core/tasks/TaskFrontmatter.h"
#include "core/text/Text.h"
#include "core/vault/NoteFrontmatter.h"

#include <QDir>
#include <QFileInfo>

namespace mirvo {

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
    return QDir(expandTilde(m_context.vault().root()))
        .filePath(m_context.config().taskNotesFolder.value_or(QStringLiteral("Aufgaben")));
}

QString TaskNotes::withTaskFields(const QString &text, const TaskLine &fields, const QString &today)
{
    std::optional<QString> done;
    if (fields.status == TaskStatus::done)
        done = NoteFrontmatter::value(QStringLiteral("erledigt"), text).value_or(today);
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

namespace {

// A file name from a title: characters that file systems or links cannot hold become "-".
QString fileNameFor(const QString &title)
{
    QString name;
    for (const QChar c : title) {
        if (QStringLiteral("/\\:*?\"<>|#^[]").contains(c) || c.category() == QChar::Other_Control)
            name += u'-';
        else
            name += c;
    }
    name = trimWhitespace(name);
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("Aufgabe") : name.left(120);
}

} // namespace

std::optional<QString> TaskNotes::createTaskNote(const TaskLine &task, const QString &source)
{
    const QString title = trimBlanks(task.title);
    const QString folder = taskNotesDir();
    QDir().mkpath(folder);
    const QString base = fileNameFor(title);
    QString name = base;
    for (int n = 2; QFileInfo::exists(QDir(folder).filePath(name + QStringLiteral(".md"))); ++n)
        name = base + u' ' + QString::number(n);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".md"));

    const QString today = CalendarService::formatDate(m_context.scheduler().now());
    const QString templatePath
        = QDir(expandTilde(m_context.vault().root())).filePath(QStringLiteral("Templates/Task.md"));
    QString body = taskNoteTemplate();
    if (const auto custom = NoteFile::read(templatePath))
        body = *custom;
    body.replace(QStringLiteral("{{title}}"), title)
        .replace(QStringLiteral("{{source}}"), QFileInfo(source).completeBaseName())
        .replace(QStringLiteral("{{created}}"), today);

    const QString text = withTaskFields(body, task, today);

    m_context.watcherPause().hold();
    const auto result = NoteRewrite::apply(path, [&](const std::optional<QString> &current) {
        // Taken in the meantime: leave that note alone.
        return current ? std::nullopt : std::optional(text);
    });
    if (!result.written) {
        m_context.status().setText(
            L("Create task note failed: %@", result.error.value_or(L("“%@” exists already.", name))));
        return std::nullopt;
    }
    m_context.watcherPause().noteWrite(path);
    return name;
}

} // namespace mirvo
