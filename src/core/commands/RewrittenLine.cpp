/*
 * Puts a task line back together from its parsed parts. The date part arrives ready-made with its
 * own leading blank, so an empty one leaves no gap before the event marker.
 */
#include "core/commands/RewrittenLine.h"

namespace mirvo {

QString RewrittenLine::build(const VaultTask &task, const QString &dateAndTime, const QString &eventID)
{
    QString line
        = task.indent + QStringLiteral("- [") + task.status.mark() + QStringLiteral("] ") + task.title;
    if (task.priority != TaskPriority::none)
        line += u' ' + task.priority.word();
    line += dateAndTime;
    if (!eventID.isEmpty())
        line += QStringLiteral(" <!-- evt:") + eventID + QStringLiteral(" -->");
    return line;
}

QString RewrittenLine::dateTime(const QString &date, const QString &start, const QString &end)
{
    QString part = QStringLiteral(" >") + date;
    // An end counts only together with a start.
    if (!start.isEmpty()) {
        part += u' ' + start;
        if (!end.isEmpty())
            part += u'-' + end;
    }
    return part;
}

} // namespace mirvo
