#include "core/tasks/TaskParser.h"

#include "core/tasks/EventMarkers.h"
#include "core/tasks/SpaceClass.h"
#include "core/text/Regex.h"
#include "core/text/Text.h"

#include <QVarLengthArray>

#include <algorithm>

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

// The index parses every task line of every note, so the checkbox and the date token are read by
// hand. The scanner decides only what it can decide for certain from ASCII; any character whose
// class (\s, \d or line end in ICU's sense) it does not know makes it answer `unsure`, and the
// expression above reads that line instead. Both must give the same result for every line.
enum class Scan { match, none, unsure };

Is isDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return Is::yes;
    // U+0660 is the first decimal digit outside ASCII; punctuation, symbols and the emoji's high
    // surrogate D83D hold none.
    if (c < 0x0660 || (c >= 0x2000 && c < 0x3000) || c == 0xD83D)
        return Is::no;
    return Is::unsure;
}

// Moves `i` past white space; false when a character's class is unknown.
bool skipSpaces(QStringView s, qsizetype &i)
{
    for (; i < s.size(); ++i) {
        const Is space = spaceClass(s[i].unicode());
        if (space == Is::no)
            return true;
        if (space == Is::unsure)
            return false;
    }
    return true;
}

struct Checkbox
{
    qsizetype indentEnd = 0;
    QChar mark;
    qsizetype restStart = 0;
    qsizetype restEnd = 0;
};

Scan scanCheckbox(QStringView line, Checkbox &box)
{
    const qsizetype n = line.size();
    qsizetype i = 0;
    if (!skipSpaces(line, i))
        return Scan::unsure;
    box.indentEnd = i;
    if (i == n || (line[i] != u'-' && line[i] != u'*' && line[i] != u'+'))
        return Scan::none;
    ++i;
    if (!skipSpaces(line, i))
        return Scan::unsure;
    if (i + 2 >= n || line[i] != u'[' || line[i + 2] != u']')
        return Scan::none;
    box.mark = line[i + 1];
    if (!QStringView(u" xX/>-").contains(box.mark))
        return Scan::none;
    i += 3;
    if (!skipSpaces(line, i))
        return Scan::unsure;
    box.restStart = i;
    // `.` stops at a line end, and `$` takes one only as the last line break of the text.
    qsizetype k = i;
    while (k < n && !isLineEnd(line[k].unicode()))
        ++k;
    if (k == n || k == n - 1 || (k == n - 2 && line[k] == u'\r' && line[k + 1] == u'\n')) {
        box.restEnd = k;
        return Scan::match;
    }
    return Scan::unsure;
}

Scan checkboxByExpression(QStringView line, Checkbox &box)
{
    const QRegularExpressionMatch m = TaskParser::checkbox().match(line);
    if (!m.hasMatch())
        return Scan::none;
    box.indentEnd = m.capturedEnd(1);
    box.mark = line[m.capturedStart(2)];
    box.restStart = m.capturedStart(3);
    box.restEnd = m.capturedEnd(3);
    return Scan::match;
}

TaskStatus statusOf(QChar mark)
{
    switch (mark.unicode()) {
    case u'x':
    case u'X':
        return TaskStatus::done;
    case u'-':
        return TaskStatus::cancelled;
    case u'/':
        return TaskStatus::inProgress;
    case u'>':
        return TaskStatus::onHold;
    default:
        return TaskStatus::open;
    }
}

struct Span
{
    qsizetype start = -1;
    qsizetype end = -1;
    bool found() const { return start >= 0; }
};

struct DateToken
{
    Span whole;
    Span date;
    Span start;
    Span end;
};

// Exactly `count` digits from `i` on.
Is digits(QStringView s, qsizetype &i, int count)
{
    for (int d = 0; d < count; ++d, ++i) {
        if (i == s.size())
            return Is::no;
        const Is digit = isDigit(s[i].unicode());
        if (digit != Is::yes)
            return digit;
    }
    return Is::yes;
}

// "9:00" or "09:00".
Is time(QStringView s, qsizetype &i, Span &span)
{
    span.start = i;
    if (const Is first = digits(s, i, 1); first != Is::yes)
        return first;
    if (i < s.size() && s[i] != u':') {
        const Is second = isDigit(s[i].unicode());
        if (second != Is::yes)
            return second;
        ++i;
    }
    if (i == s.size() || s[i] != u':')
        return Is::no;
    ++i;
    if (const Is minutes = digits(s, i, 2); minutes != Is::yes)
        return minutes;
    span.end = i;
    return Is::yes;
}

// The optional " 9:00-10:30" after the date, from `i` on.
Is timeRange(QStringView s, qsizetype i, DateToken &token)
{
    const qsizetype blanks = i;
    if (!skipSpaces(s, i))
        return Is::unsure;
    if (i == blanks)
        return Is::no;
    if (const Is from = time(s, i, token.start); from != Is::yes)
        return from;
    if (!skipSpaces(s, i))
        return Is::unsure;
    if (i == s.size() || (s[i] != u'-' && s[i] != u'\u2013'))
        return Is::no;
    ++i;
    if (!skipSpaces(s, i))
        return Is::unsure;
    if (const Is to = time(s, i, token.end); to != Is::yes)
        return to;
    token.whole.end = i;
    return Is::yes;
}

// The date token whose ">" is at `at`.
Scan dateAt(QStringView s, qsizetype at, DateToken &token)
{
    qsizetype i = at + 1;
    if (!skipSpaces(s, i))
        return Scan::unsure;
    token.date.start = i;
    for (int part : { 4, 2, 2 }) {
        if (part != 4) {
            if (i == s.size() || s[i] != u'-')
                return Scan::none;
            ++i;
        }
        const Is d = digits(s, i, part);
        if (d != Is::yes)
            return d == Is::no ? Scan::none : Scan::unsure;
    }
    token.date.end = i;
    token.whole = { at, i };
    DateToken withTimes = token;
    switch (timeRange(s, i, withTimes)) {
    case Is::yes:
        token = withTimes;
        break;
    case Is::no:
        break;
    case Is::unsure:
        return Scan::unsure;
    }
    return Scan::match;
}

// The first date token at or after `from`.
Scan findDate(QStringView s, qsizetype from, DateToken &token)
{
    for (qsizetype at = s.indexOf(u'>', from); at >= 0; at = s.indexOf(u'>', at + 1)) {
        token = {};
        const Scan scan = dateAt(s, at, token);
        if (scan != Scan::none)
            return scan;
    }
    return Scan::none;
}

Span spanOf(const QRegularExpressionMatch &m, int group)
{
    return { m.capturedStart(group), m.capturedEnd(group) };
}

Scan dateByExpression(QStringView s, DateToken &token)
{
    const QRegularExpressionMatch m = TaskParser::dateTime().match(s);
    if (!m.hasMatch())
        return Scan::none;
    token = { spanOf(m, 0), spanOf(m, 1), spanOf(m, 2), spanOf(m, 3) };
    return Scan::match;
}

// The text of a span found; an empty view for one not found (a found one is never empty).
QStringView viewOf(QStringView s, Span span)
{
    if (!span.found())
        return {};
    return s.sliced(span.start, span.end - span.start);
}

// Cuts the spans, in order and apart, out of the text in place, as QString::remove() with the
// expression that found them does.
template<typename Spans> void cut(QString &text, const Spans &spans)
{
    if (spans.isEmpty())
        return;
    QChar *chars = text.data();
    qsizetype kept = 0;
    qsizetype next = 0;
    for (const auto &span : spans) {
        std::copy(chars + next, chars + span.start, chars + kept);
        kept += span.start - next;
        next = span.end;
    }
    std::copy(chars + next, chars + text.size(), chars + kept);
    kept += text.size() - next;
    text.truncate(kept);
}

// Removes every date token, as QString::remove(dateTime()) does. The tokens are found first and
// cut out in place, so the title's room is used again; a token the scanner is unsure of leaves
// the whole title to the expression.
void removeDates(QString &title)
{
    QVarLengthArray<Span, 4> tokens;
    qsizetype from = 0;
    DateToken token;
    for (;;) {
        const Scan scan = findDate(title, from, token);
        if (scan == Scan::unsure) {
            title.remove(TaskParser::dateTime());
            return;
        }
        if (scan == Scan::none)
            break;
        tokens.append(token.whole);
        from = token.whole.end;
    }
    cut(title, tokens);
}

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

} // namespace

bool TaskParser::parseParts(QStringView line, TaskLineParts &parts, QString &scratch)
{
    Checkbox box;
    Scan scan = scanCheckbox(line, box);
    if (scan == Scan::unsure)
        scan = checkboxByExpression(line, box);
    if (scan == Scan::none)
        return false;

    parts = TaskLineParts {};
    parts.indent = line.left(box.indentEnd);
    parts.status = statusOf(box.mark);
    const QStringView rest = line.sliced(box.restStart, box.restEnd - box.restStart);

    DateToken when;
    bool hasDate = false;
    if (rest.contains(u'>')) {
        scan = findDate(rest, 0, when);
        if (scan == Scan::unsure)
            scan = dateByExpression(rest, when);
        hasDate = scan == Scan::match;
        if (hasDate) {
            parts.date = viewOf(rest, when.date);
            parts.start = viewOf(rest, when.start);
            parts.end = viewOf(rest, when.end);
        }
    }
    const EventMarkers markers = EventMarkerScan::find(rest, QLatin1StringView("evt:"), &evtMarker);
    const bool hasMarker = !markers.isEmpty();
    if (hasMarker)
        parts.eventID = markers.first().id;

    // A word or bang token wins over an emoji.
    const auto scanned = TaskPriority::scanText(rest);
    const bool emoji = mayHoldPriorityEmoji(rest);
    if (scanned)
        parts.priority = scanned->priority;
    else if (emoji)
        parts.priority = TaskPriority::from(rest);

    if (!hasMarker && !hasDate && !scanned && !emoji) {
        // Nothing to cut out: the title is the rest of the line itself.
        parts.title = trimmedBlanks(rest);
        return !parts.title.isEmpty();
    }
    // Cut in the scratch text, whose room the next line reuses.
    scratch.resize(0);
    scratch.append(rest);
    if (hasMarker)
        cut(scratch, markers);
    if (hasDate)
        removeDates(scratch);
    if (const auto token = TaskPriority::scanText(scratch))
        scratch.remove(token->range.location, token->range.length);
    if (mayHoldPriorityEmoji(scratch)) {
        for (TaskPriority p : { TaskPriority::highest, TaskPriority::high, TaskPriority::medium,
                 TaskPriority::low, TaskPriority::lowest })
            scratch.remove(p.emoji());
    }
    parts.title = trimmedBlanks(scratch);
    return !parts.title.isEmpty();
}

std::optional<VaultTask> TaskParser::parse(const QString &line, const QString &file, int lineIndex)
{
    QString scratch;
    TaskLineParts parts;
    if (!parseParts(line, parts, scratch))
        return std::nullopt;
    auto optional = [](QStringView s) { return s.isEmpty() ? std::nullopt : std::optional(s.toString()); };
    VaultTask task;
    task.file = file;
    task.lineIndex = lineIndex;
    task.rawLine = line;
    task.indent = parts.indent.toString();
    task.status = parts.status;
    task.priority = parts.priority;
    task.title = parts.title.toString();
    task.date = optional(parts.date);
    task.start = optional(parts.start);
    task.end = optional(parts.end);
    task.eventID = optional(parts.eventID);
    task.source = VaultTask::Source::line;
    return task;
}

} // namespace mirvo
