#include "core/tasks/TaskParser.h"

#include "core/text/Regex.h"
#include "core/text/Text.h"

namespace mirvo {

const QRegularExpression &TaskParser::checkbox()
{
    static const QRegularExpression re
        = icuRegex(QStringLiteral("^(\\s*)[-*+]\\s*\\[([ xX/>-])\\]\\s*(.*)$"));
    return re;
}

const QRegularExpression &TaskParser::dateTime()
{
    static const QRegularExpression re = icuRegex(QStringLiteral(
        ">\\s*(\\d{4}-\\d{2}-\\d{2})(?:\\s+(\\d{1,2}:\\d{2})\\s*[-\u2013]\\s*(\\d{1,2}:\\d{2}))?"));
    return re;
}

const QRegularExpression &TaskParser::evtMarker()
{
    static const QRegularExpression re = icuRegex(QStringLiteral("<!--\\s*evt:([^\\s]+)\\s*-->"));
    return re;
}

namespace {
// The five priority emoji are U+23EB, U+23EC and U+1F53A to U+1F53D (high surrogate D83D).
bool mayHoldPriorityEmoji(QStringView text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0x23EB || u == 0x23EC || u == 0xD83D)
            return true;
    }
    return false;
}

std::optional<QString> captured(const QRegularExpressionMatch &m, int group)
{
    if (m.capturedStart(group) < 0)
        return std::nullopt;
    return m.captured(group);
}
} // namespace

std::optional<VaultTask> TaskParser::parse(const QString &line, const QString &file, int lineIndex)
{
    const QRegularExpressionMatch box = checkbox().match(line);
    if (!box.hasMatch())
        return std::nullopt;

    VaultTask task;
    task.file = file;
    task.lineIndex = lineIndex;
    task.rawLine = line;
    task.indent = box.captured(1);
    task.status = TaskStatus::from(box.capturedView(2));
    const QString rest = box.captured(3);

    // Each expression needs a character of its own; lines without it skip the search. The index
    // parses every task line of every note, so this is the hot path of a full build.
    const bool mayHaveDate = rest.contains(u'>');
    const bool mayHaveMarker = rest.contains(QLatin1String("<!--"));

    QRegularExpressionMatch when;
    if (mayHaveDate) {
        when = dateTime().match(rest);
        if (when.hasMatch()) {
            task.date = when.captured(1);
            task.start = captured(when, 2);
            task.end = captured(when, 3);
        }
    }
    QRegularExpressionMatch marker;
    if (mayHaveMarker) {
        marker = evtMarker().match(rest);
        if (marker.hasMatch())
            task.eventID = marker.captured(1);
    }

    // A word or bang token wins over an emoji.
    if (const auto scanned = TaskPriority::scanText(rest))
        task.priority = scanned->priority;
    else
        task.priority = TaskPriority::from(rest);

    QString title = rest;
    if (marker.hasMatch())
        title.remove(evtMarker());
    if (when.hasMatch())
        title.remove(dateTime());
    if (const auto token = TaskPriority::scanText(title))
        title.remove(token->range.location, token->range.length);
    if (mayHoldPriorityEmoji(title)) {
        for (TaskPriority p : { TaskPriority::highest, TaskPriority::high, TaskPriority::medium,
                 TaskPriority::low, TaskPriority::lowest })
            title.remove(p.emoji());
    }
    task.title = trimBlanks(title);
    if (task.title.isEmpty())
        return std::nullopt;

    task.source = VaultTask::Source::line;
    return task;
}

} // namespace mirvo
