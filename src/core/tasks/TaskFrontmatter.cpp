#include "core/tasks/TaskFrontmatter.h"

#include "core/vault/NoteFrontmatter.h"

#include <QFileInfo>

namespace mirvo {

namespace {
// Quoted values work for the task keys: quotes and blanks come off both ends.
std::optional<QString> unquoted(const QString &key, const QString &text)
{
    auto v = NoteFrontmatter::value(key, text);
    if (!v)
        return std::nullopt;
    auto isQuoteOrBlank = [](QChar c) { return c == u'"' || c == u'\'' || c == u' '; };
    qsizetype b = 0;
    qsizetype e = v->size();
    while (b < e && isQuoteOrBlank(v->at(b)))
        ++b;
    while (e > b && isQuoteOrBlank(v->at(e - 1)))
        --e;
    return v->mid(b, e - b);
}
} // namespace

QString TaskFrontmatter::word(TaskStatus status)
{
    switch (status) {
    case TaskStatus::open:
        return QStringLiteral("offen");
    case TaskStatus::inProgress:
        return QStringLiteral("in-arbeit");
    case TaskStatus::onHold:
        return QStringLiteral("wartet");
    case TaskStatus::done:
        return QStringLiteral("erledigt");
    case TaskStatus::cancelled:
        return QStringLiteral("abgebrochen");
    }
    return QStringLiteral("offen");
}

std::optional<QString> TaskFrontmatter::word(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::none:
        return std::nullopt;
    case TaskPriority::lowest:
        return QStringLiteral("niedrigste");
    case TaskPriority::low:
        return QStringLiteral("niedrig");
    case TaskPriority::medium:
        return QStringLiteral("mittel");
    case TaskPriority::high:
        return QStringLiteral("hoch");
    case TaskPriority::highest:
        return QStringLiteral("hoechste");
    }
    return std::nullopt;
}

std::optional<VaultTask> TaskFrontmatter::task(const QString &text, const QString &file)
{
    const auto typ = NoteFrontmatter::value(QStringLiteral("typ"), text);
    if (!typ || typ->toLower() != u"aufgabe")
        return std::nullopt;

    VaultTask task;
    task.file = file;
    task.lineIndex = -1;
    task.source = VaultTask::Source::frontmatter;

    if (auto s = unquoted(QStringLiteral("status"), text)) {
        const QString w = s->toLower().replace(u' ', u'-');
        for (TaskStatus candidate : TaskStatus::allCases()) {
            if (w == word(candidate)) {
                task.status = candidate;
                break;
            }
        }
    }
    if (auto p = unquoted(QStringLiteral("prio"), text)) {
        const QString w = p->toLower().replace(QStringLiteral("ö"), QStringLiteral("oe"));
        for (TaskPriority candidate : { TaskPriority::highest, TaskPriority::high, TaskPriority::medium,
                 TaskPriority::low, TaskPriority::lowest }) {
            if (w == word(candidate)) {
                task.priority = candidate;
                break;
            }
        }
    }
    task.title = QFileInfo(file).completeBaseName();
    task.date = unquoted(QStringLiteral("faellig"), text);
    task.start = unquoted(QStringLiteral("von"), text);
    task.end = unquoted(QStringLiteral("bis"), text);
    task.eventID = unquoted(QStringLiteral("termin"), text);
    return task;
}

} // namespace mirvo
