#pragma once

#include "platform/calendarstore/RecurrenceRule.h"

#include <QDate>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

namespace mirvo {

// How a time block repeats. The raw values are the stored words; the labels are German because
// they also go into the notes of a repeating block.
class BlockRepeat
{
public:
    enum Value { None, Daily, Weekdays, Weekly, Monthly };

    constexpr BlockRepeat(Value value = None)
        : m_value(value)
    { }

    static QList<BlockRepeat> allCases();
    static std::optional<BlockRepeat> fromRawValue(const QString &raw);
    // The repetition a rule stands for; none for rules the picker cannot show (interval 2, BY lists
    // other than Monday to Friday, yearly, …).
    static std::optional<BlockRepeat> from(const platform::RecurrenceRule &rule);
    // 23:59:59 of the day in the current zone: the end of a rule that runs until that day.
    static QDateTime endOfDay(QDate day);

    Value value() const { return m_value; }
    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString label() const;
    // The rule of the repetition, ending at the end of the until day; none for None.
    std::optional<platform::RecurrenceRule> rule(std::optional<QDate> until) const;

    bool operator==(const BlockRepeat &) const = default;

private:
    Value m_value;
};

inline size_t qHash(BlockRepeat repeat, size_t seed = 0)
{
    return ::qHash(int(repeat.value()), seed);
}

} // namespace mirvo
