#include "core/tasks/TaskMeta.h"

#include "core/text/Regex.h"
#include "platform/calendarstore/LocalTime.h"

#include <QStringList>

namespace mirvo {

namespace {

const QRegularExpression &tailDateRE()
{
    // Unlike the line grammar, the tail accepts an end time right after the date.
    static const QRegularExpression re = icuRegex(QStringLiteral(
        ">\\s*(\\d{4}-\\d{2}-\\d{2})(?:\\s+(\\d{1,2}:\\d{2}))?(?:\\s*[-\u2013]\\s*(\\d{1,2}:\\d{2}))?"));
    return re;
}

const QRegularExpression &tailPriorityRE()
{
    static const QRegularExpression re = icuRegex(QStringLiteral("(?:^|\\s)(!(?:!{0,2}|\\p{L}+))(?=\\s|$)"));
    return re;
}

// The expression's \d also takes digits of other scripts; a date or time written with them is
// left unread rather than read as some other day.
bool asciiDigits(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return false;
    }
    return true;
}

} // namespace

std::optional<QTime> TaskMeta::time(const QString &text)
{
    const QStringList parts = text.split(u':', Qt::SkipEmptyParts);
    if (parts.size() != 2 || !asciiDigits(text))
        return std::nullopt;
    bool okH = false;
    bool okM = false;
    const int h = parts[0].toInt(&okH);
    const int m = parts[1].toInt(&okM);
    if (!okH || !okM)
        return std::nullopt;
    const QTime t(h, m);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

TaskMeta TaskMeta::parse(const QString &text)
{
    TaskMeta meta;
    const QRegularExpressionMatch m = tailDateRE().match(text);
    if (m.hasMatch()) {
        const QString day = m.captured(1);
        const QDate d = asciiDigits(day) ? QDate::fromString(day, QStringLiteral("yyyy-MM-dd")) : QDate();
        if (d.isValid())
            meta.date = d;
        // Times stay as written: the styler reads every task line, and a time the clock skips
        // is moved on only where it becomes an instant (combined, endDate).
        if (m.capturedLength(2) > 0)
            meta.start = time(m.captured(2));
        if (m.capturedLength(3) > 0)
            meta.end = time(m.captured(3));
        const bool timesRead
            = (m.capturedLength(2) == 0 || meta.start) && (m.capturedLength(3) == 0 || meta.end);
        if (!meta.date || !timesRead)
            meta.unread = m.captured(0).trimmed();
    }
    const QRegularExpressionMatch p = tailPriorityRE().match(text);
    if (p.hasMatch()) {
        if (auto prio = TaskPriority::resolveShorthand(p.capturedView(1)))
            meta.priority = *prio;
    }
    return meta;
}

QString TaskMeta::markdown() const
{
    QStringList parts;
    if (priority != TaskPriority::none)
        parts << priority.word();
    if (date) {
        parts << QStringLiteral(">") + date->toString(QStringLiteral("yyyy-MM-dd"));
        if (start) {
            QString range = start->toString(QStringLiteral("HH:mm"));
            if (end)
                range += u'-' + end->toString(QStringLiteral("HH:mm"));
            parts << range;
        }
    }
    return parts.join(u' ');
}

QString TaskMeta::tail() const
{
    if (unread.isEmpty())
        return markdown();
    QStringList parts;
    if (priority != TaskPriority::none)
        parts << priority.word();
    parts << unread;
    return parts.join(u' ');
}

std::optional<QDateTime> TaskMeta::combined(const std::optional<QTime> &time) const
{
    if (!date || !time)
        return std::nullopt;
    // A time inside a daylight-saving gap moves on to the next time that exists; of a time the
    // clock shows twice, the first.
    const QDateTime at = platform::LocalTime::at(*date, QTime(time->hour(), time->minute()));
    if (!at.isValid())
        return std::nullopt;
    return at;
}

std::optional<QDateTime> TaskMeta::endDate() const
{
    const std::optional<QDateTime> e = combined(end);
    if (!e)
        return std::nullopt;
    const std::optional<QDateTime> s = combined(start);
    if (!s || *e > *s)
        return e;
    // The range runs past midnight (or lasts a whole day): the end's wall-clock time one day on.
    const QDateTime next = platform::LocalTime::at(date->addDays(1), QTime(end->hour(), end->minute()));
    if (!next.isValid())
        return std::nullopt;
    return next;
}

} // namespace mirvo
