/*
 * Turns task fields into a line of Markdown and places such a line in a note. The two line forms
 * share one date token and differ in the order of their parts and in what they leave out. Placing
 * works on the note split into lines: find the first tasks heading, find the end of its section,
 * step back over blank lines, then fill or insert. The text is joined again with a line feed at
 * the end.
 */
#include "core/tasks/TaskLine.h"

#include "core/text/Regex.h"
#include "core/text/Text.h"

#include <QStringList>

namespace mirvo {

TaskLine TaskLine::of(const VaultTask &task)
{
    TaskLine line;
    line.indent = task.indent;
    line.status = task.status;
    line.title = task.title;
    line.priority = task.priority;
    line.date = task.date;
    line.start = task.start;
    line.end = task.end;
    line.eventID = task.eventID;
    return line;
}

QString TaskLine::dateToken() const
{
    if (!date)
        return {};
    // Each part hangs on the one before: an end without a start, or a start without a date, is
    // dropped. All three give " >2026-07-13 9:00-10:00".
    QString token = QStringLiteral(" >") + *date;
    if (start) {
        token += u' ' + *start;
        if (end)
            token += u'-' + *end;
    }
    return token;
}

QString TaskLine::rebuilt() const
{
    QString line = indent + QStringLiteral("- [") + status.mark() + QStringLiteral("] ") + title;
    if (priority != TaskPriority::none)
        line += u' ' + priority.word();
    line += dateToken();
    if (eventID)
        line += QStringLiteral(" <!-- evt:") + *eventID + QStringLiteral(" -->");
    return line;
}

QString TaskLine::captured() const
{
    QString line = QStringLiteral("- [") + status.mark() + QStringLiteral("] ") + trimBlanks(title);
    line += dateToken();
    if (priority != TaskPriority::none)
        line += u' ' + priority.word();
    return line;
}

// Each replacement swaps one character for one, so the length and the running index stay valid
// while the title changes under the loop.
QString TaskLine::literalTitle(QString title)
{
    // The grammar takes blanks and digits of any script, so these do too.
    const auto opensDate = [&title](qsizetype at) {
        qsizetype next = at + 1;
        while (next < title.size() && title[next].isSpace())
            ++next;
        return next < title.size() && title[next].isDigit();
    };
    // "costs > 20" changes because a digit follows the blanks, "a > b" does not. "Stop!" keeps its
    // mark, while the one in "now !hoch" follows a blank and is replaced.
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title[i] == u'>' && opensDate(i))
            title[i] = QChar(0xFF1E);
        else if (title[i] == u'!' && (i == 0 || title[i - 1].isSpace()))
            title[i] = QChar(0xFF01);
    }
    return title;
}

namespace {

const QRegularExpression &tasksHeading()
{
    // The trailing \s* also takes the carriage return that a CRLF line still carries after the
    // split.
    static const QRegularExpression re
        = icuRegex(QStringLiteral("^##\\s+(Aufgaben|Fokus heute|Tasks|To-?dos?)\\s*$"),
            QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Whether the note ends its lines in CRLF, as its first line does.
bool endsLinesInCrlf(const QString &text)
{
    const qsizetype feed = text.indexOf(u'\n');
    // Greater than 0 covers both a text without a line feed (-1) and one that starts with it,
    // where no character comes before.
    return feed > 0 && text[feed - 1] == u'\r';
}

} // namespace

QString insertTaskLine(const QString &taskLine, const QString &noteText)
{
    // Split at line feeds, so a CRLF line keeps its carriage return; the new line and a last line
    // that gets its ending here take the note's own.
    const bool crlf = endsLinesInCrlf(noteText);
    const QString line = crlf ? taskLine + u'\r' : taskLine;
    QStringList lines = noteText.split(u'\n');
    // A text ending in a line feed splits into a last empty piece; keeping it would add a blank
    // line on joining. split() gives at least one piece, so last() is valid even for an empty
    // note.
    if (lines.last().isEmpty())
        lines.removeLast();
    else if (crlf)
        lines.last() += u'\r';

    qsizetype heading = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (tasksHeading().match(lines[i]).hasMatch()) {
            heading = i;
            break;
        }
    }
    if (heading < 0)
        return lines.join(u'\n') + u'\n' + line + u'\n';

    const qsizetype first = heading + 1;
    qsizetype end = first;
    // Only headings of level one and two end the section; a "### " heading and the lines below it
    // still belong to it.
    while (end < lines.size() && !lines[end].startsWith(QLatin1String("## "))
        && !lines[end].startsWith(QLatin1String("# ")))
        ++end;

    qsizetype last = end - 1;
    while (last >= first && trimWhitespace(lines[last]).isEmpty())
        --last;
    // Nothing but blank lines follows the heading, so the line goes directly below it and the
    // blank lines move down.
    if (last < first)
        lines.insert(first, line);
    else if (trimWhitespace(lines[last]) == QLatin1String("- [ ]"))
        lines[last] = withLineEndingOf(lines[last], taskLine);
    else
        lines.insert(last + 1, line);
    return lines.join(u'\n') + u'\n';
}

} // namespace mirvo
