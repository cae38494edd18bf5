/*
 * Translates a block's repetition between the stored word, the German label and a calendar
 * RecurrenceRule. rule() builds the rule for a value and from() recognises a rule, so the two have
 * to change together. None has no rule, and from() does not look at the end date, so a caller that
 * needs the date reads it from the rule itself.
 */
#include "core/calendar/BlockRepeat.h"

#include "platform/calendarstore/LocalTime.h"

#include <QSet>

namespace mirvo {

using platform::RecurrenceRule;

QList<BlockRepeat> BlockRepeat::allCases()
{
    return { None, Daily, Weekdays, Weekly, Monthly };
}

std::optional<BlockRepeat> BlockRepeat::fromRawValue(const QString &raw)
{
    // Compares with rawValue(), so each stored word is spelled in one place. The match is exact:
    // "Daily" or an empty text gives nullopt.
    for (BlockRepeat r : allCases())
        if (r.rawValue() == raw)
            return r;
    return std::nullopt;
}

QString BlockRepeat::rawValue() const
{
    switch (m_value) {
    case None:
        return QStringLiteral("none");
    case Daily:
        return QStringLiteral("daily");
    case Weekdays:
        return QStringLiteral("weekdays");
    case Weekly:
        return QStringLiteral("weekly");
    case Monthly:
        return QStringLiteral("monthly");
    }
    return {};
}

QString BlockRepeat::label() const
{
    switch (m_value) {
    case None:
        return QStringLiteral("nie");
    case Daily:
        return QStringLiteral("täglich");
    case Weekdays:
        return QStringLiteral("werktags");
    case Weekly:
        return QStringLiteral("wöchentlich");
    case Monthly:
        return QStringLiteral("monatlich");
    }
    return {};
}

QDateTime BlockRepeat::endOfDay(QDate day)
{
    return platform::LocalTime::at(day, QTime(23, 59, 59));
}

std::optional<RecurrenceRule> BlockRepeat::rule(std::optional<QDate> until) const
{
    RecurrenceRule r;
    // A missing or invalid date sets no end here. With 10 March the rule ends at 23:59:59 that
    // day, so a block at 18:00 on the 10th is still included.
    if (until && until->isValid())
        r.until = endOfDay(*until);
    switch (m_value) {
    case None:
        return std::nullopt;
    case Daily:
        r.frequency = RecurrenceRule::Frequency::Daily;
        break;
    case Weekdays:
        r.frequency = RecurrenceRule::Frequency::Weekly;
        // Monday to Friday; from() compares with the same five numbers.
        r.daysOfWeek = QList<int> { 1, 2, 3, 4, 5 };
        break;
    case Weekly:
        r.frequency = RecurrenceRule::Frequency::Weekly;
        break;
    case Monthly:
        r.frequency = RecurrenceRule::Frequency::Monthly;
        break;
    }
    return r;
}

std::optional<BlockRepeat> BlockRepeat::from(const RecurrenceRule &rule)
{
    if (rule.interval != 1 || rule.daysOfMonth || rule.monthsOfYear || rule.weeksOfYear || rule.daysOfYear
        || rule.setPositions)
        return std::nullopt;
    QSet<int> days;
    // As a set, order and duplicates do not count, and a missing list equals an empty one.
    if (rule.daysOfWeek)
        days = QSet<int>(rule.daysOfWeek->begin(), rule.daysOfWeek->end());
    switch (rule.frequency) {
    case RecurrenceRule::Frequency::Daily:
        return days.isEmpty() ? std::optional<BlockRepeat>(Daily) : std::nullopt;
    case RecurrenceRule::Frequency::Weekly:
        if (days.isEmpty())
            return Weekly;
        // A weekly rule for Monday alone, { 1 }, is rejected: calling it Weekly would lose its day
        // when rule() builds it again.
        if (days == QSet<int> { 1, 2, 3, 4, 5 })
            return Weekdays;
        return std::nullopt;
    case RecurrenceRule::Frequency::Monthly:
        return days.isEmpty() ? std::optional<BlockRepeat>(Monthly) : std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace mirvo
