#include "core/tasks/TaskCapture.h"

#include "core/text/Regex.h"
#include "core/text/Text.h"

#include <QStringList>

namespace mirvo {

QString TaskCapture::taskLine(TaskStatus status, const QString &title, const std::optional<QString> &date,
    const std::optional<QString> &start, const std::optional<QString> &end, TaskPriority priority)
{
    QString line = QStringLiteral("- [") + status.mark() + QStringLiteral("] ") + trimBlanks(title);
    if (date) {
        line += QStringLiteral(" >") + *date;
        if (start) {
            line += u' ' + *start;
            if (end)
                line += u'-' + *end;
        }
    }
    if (priority != TaskPriority::none)
        line += u' ' + priority.word();
    return line;
}

QString TaskCapture::insertTaskLine(const QString &line, const QString &text)
{
    static const QRegularExpression heading
        = icuRegex(QStringLiteral(R"(^##\s+(Aufgaben|Fokus heute|Tasks|To-?dos?)\s*$)"),
            QRegularExpression::CaseInsensitiveOption);

    QStringList lines = text.split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();

    qsizetype head = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (heading.match(lines[i]).hasMatch()) {
            head = i;
            break;
        }
    }

    // Without a tasks heading the line goes below the last line; an empty note therefore starts
    // with an empty line.
    if (head < 0)
        return lines.join(u'\n') + u'\n' + line + u'\n';

    qsizetype end = head + 1; // one past the section's last line
    while (end < lines.size() && !lines[end].startsWith(u"## ") && !lines[end].startsWith(u"# "))
        ++end;
    qsizetype last = end - 1;
    while (last > head && trimWhitespace(lines[last]).isEmpty())
        --last;
    // The templates' empty placeholder task is filled rather than left standing above the line.
    if (last > head && trimWhitespace(lines[last]) == u"- [ ]")
        lines[last] = line;
    else
        lines.insert(last + 1, line);
    return lines.join(u'\n') + u'\n';
}

} // namespace mirvo
