#include "core/tasks/TaskMeta.h"

#include "core/text/Regex.h"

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

} // namespace

std::optional<QTime> TaskMeta::time(const QString &text)
{
    const QStringList parts = text.split(u':', Qt::SkipEmptyParts);
    if (parts.size() != 2)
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
        const QDate d = QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            meta.date = d;
        if (m.capturedLength(2) > 0)
            meta.start = time(m.captured(2));
        if (m.capturedLength(3) > 0)
            meta.end = time(m.captured(3));
    }
    const QRegularExpressionMatch p = tailPriorityRE().match(text);
    if (p.hasMatch()) {
        if (auto prio = TaskPriority::resolveShorthand(p.capturedView(1)))
            meta.priority = *prio;
    }
    return meta;
}

} // namespace mirvo
