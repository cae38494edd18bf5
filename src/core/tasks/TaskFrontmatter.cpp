/*
 * Reads a whole task out of a note's frontmatter and checks whether that block could take new task
 * values without loss. Reading is lenient: an unknown status or priority word falls back to a
 * default. The check is strict and reports the same word as a problem, because a rewrite would
 * replace it. Both go through the same word readers, which compare against the words defined here,
 * so what is stored and what is recognised stay in step.
 */
#include "core/tasks/TaskFrontmatter.h"

#include "core/i18n/Localization.h"
#include "core/text/NoteFrontmatter.h"
#include "core/text/Text.h"

#include <QFileInfo>
#include <QStringList>

namespace mirvo {

namespace {
// Quoted values work for the task keys: quotes and blanks come off both ends.
std::optional<QString> unquoted(const QString &key, const QString &text)
{
    auto v = NoteFrontmatter::value(key, text);
    if (!v)
        return std::nullopt;
    auto isQuoteOrBlank = [](QChar c) { return c == u'"' || c == u'\'' || c == u' '; };
    // The two ends close in until they meet, so a value made only of quotes gives an empty string,
    // which is still a value and not nullopt.
    qsizetype b = 0;
    qsizetype e = v->size();
    while (b < e && isQuoteOrBlank(v->at(b)))
        ++b;
    while (e > b && isQuoteOrBlank(v->at(e - 1)))
        --e;
    return v->mid(b, e - b);
}

std::optional<TaskStatus> statusOf(const QString &value)
{
    // Case and blanks are levelled to the stored form: "In Arbeit" becomes "in-arbeit" and
    // matches.
    const QString w = value.toLower().replace(u' ', u'-');
    for (TaskStatus candidate : TaskStatus::allCases()) {
        if (w == TaskFrontmatter::word(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<TaskPriority> priorityOf(const QString &value)
{
    // Lower case comes first so that a capital "Ö" is caught by the replacement too: "Höchste"
    // becomes "höchste" and then "hoechste".
    const QString w = value.toLower().replace(QStringLiteral("ö"), QStringLiteral("oe"));
    // TaskPriority::none is left out because it has no stored word; a value that matches nothing
    // gives nullopt, and the caller picks the fallback.
    for (TaskPriority candidate : { TaskPriority::highest, TaskPriority::high, TaskPriority::medium,
             TaskPriority::low, TaskPriority::lowest }) {
        if (w == TaskFrontmatter::word(candidate))
            return candidate;
    }
    return std::nullopt;
}

// The keys a task change writes: their lines are taken out and written anew.
const QStringList &taskKeys()
{
    static const QStringList keys = { QStringLiteral("typ"), QStringLiteral("status"),
        QStringLiteral("faellig"), QStringLiteral("von"), QStringLiteral("bis"), QStringLiteral("prio"),
        QStringLiteral("termin"), QStringLiteral("angelegt"), QStringLiteral("erledigt") };
    return keys;
}

// A line that belongs to the value of the key line above it: indented, or a list item.
bool continuesAValue(const QString &line)
{
    return line.startsWith(u' ') || line.startsWith(u'\t') || line.startsWith(QStringLiteral("- "))
        || line == QStringLiteral("-");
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

// Works in two passes: first the layout of each task key's line, then the words of status and
// prio. The first problem found is returned, so a note with several shows one at a time. A note
// without a block has nothing to lose and passes.
std::optional<QString> TaskFrontmatter::rewriteProblem(const QString &text)
{
    const auto block = NoteFrontmatter::blockRange(text);
    if (!block)
        return std::nullopt;
    const QStringList lines = text.mid(block->bodyStart, block->bodyEnd - block->bodyStart).split(u'\n');
    QStringList seen;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimmed and lower-cased for the search only, so "  Status: offen" is found as well; the
        // untouched line then tells whether the key was indented.
        const QString trimmed = trimBlanks(lines[i]).toLower();
        for (const QString &key : taskKeys()) {
            // The colon belongs to the match, or "prio" would also claim a line such as "priority:
            // 1".
            if (!trimmed.startsWith(key + u':'))
                continue;
            const bool nested = lines[i].startsWith(u' ') || lines[i].startsWith(u'\t');
            const QString value = trimBlanks(trimmed.mid(key.size() + 1));
            // In YAML a value starting with "|" or ">" has its text on the lines below, so the
            // key's own line does not hold all of it.
            const bool blockScalar = value.startsWith(u'|') || value.startsWith(u'>');
            // Catches "status:" followed by "- offen": taking out the key line alone would leave
            // the list item behind under another key.
            const bool continued
                = i + 1 < lines.size() && !lines[i + 1].isEmpty() && continuesAValue(lines[i + 1]);
            if (seen.contains(key) || nested || blockScalar || continued)
                return L(
                    "The task note's “%@” value is not a single line of its own; the note is left as it is.",
                    key);
            seen << key;
        }
    }
    // A missing or empty value passes, since there is no word to lose; "status: later" is reported
    // because statusOf() finds no match for it.
    const auto known = [&](const QString &key, const auto &reader) -> std::optional<QString> {
        const auto value = unquoted(key, text);
        if (value && !value->isEmpty() && !reader(*value))
            return L(
                "The task note's “%1$@” value “%2$@” is not one of this program's words; the note is left as "
                "it is.",
                key, *value);
        return std::nullopt;
    };
    if (auto problem = known(QStringLiteral("status"), statusOf))
        return problem;
    return known(QStringLiteral("prio"), priorityOf);
}

std::optional<VaultTask> TaskFrontmatter::task(const QString &text, const QString &file)
{
    const auto typ = NoteFrontmatter::value(QStringLiteral("typ"), text);
    if (!typ || typ->toLower() != u"aufgabe")
        return std::nullopt;

    VaultTask task;
    task.file = file;
    // The task is the note itself and sits on no line, hence an index that no line can have.
    task.lineIndex = -1;
    task.source = VaultTask::Source::frontmatter;

    // A missing key leaves the field as VaultTask sets it; a key with an unknown word gives open,
    // so the note still shows up as a task.
    if (auto s = unquoted(QStringLiteral("status"), text))
        task.status = statusOf(*s).value_or(TaskStatus::open);
    if (auto p = unquoted(QStringLiteral("prio"), text))
        task.priority = priorityOf(*p).value_or(TaskPriority::none);
    // The title comes from the file name, not from the block. Only the last suffix comes off:
    // "Plan v1.2.md" gives "Plan v1.2".
    task.title = QFileInfo(file).completeBaseName();
    task.date = unquoted(QStringLiteral("faellig"), text);
    task.start = unquoted(QStringLiteral("von"), text);
    task.end = unquoted(QStringLiteral("bis"), text);
    task.eventID = unquoted(QStringLiteral("termin"), text);
    return task;
}

} // namespace mirvo
