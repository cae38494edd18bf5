#pragma once

#include "core/text/TextRange.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace mirvo {

struct TaskPriorityMatch;

// Priority of a task, ordered from none (0) to highest (5). Reads like an enum and carries the
// ways a priority is written into and read from a task line.
class TaskPriority
{
public:
    enum Value { none = 0, lowest = 1, low = 2, medium = 3, high = 4, highest = 5 };

    constexpr TaskPriority(Value v = none)
        : m_value(v)
    { }
    constexpr operator Value() const { return m_value; }

    static constexpr std::array<TaskPriority, 6> allCases()
    {
        return { none, lowest, low, medium, high, highest };
    }

    int rawValue() const { return int(m_value); }
    static std::optional<TaskPriority> fromRaw(int raw);

    // The word written into lines ("!hoch"); empty for none.
    QString word() const;
    // The emoji read from lines; empty for none.
    QString emoji() const;
    // "None", "Very low", … through the text lookup.
    QString displayName() const;

    // The words accepted after "!" (lower case), in their order of definition.
    static const std::vector<std::pair<QString, TaskPriority>> &textAliases();
    static std::optional<TaskPriority> alias(QStringView lowerCaseWord);

    // The first priority word or bang token of a text.
    static std::optional<TaskPriorityMatch> scanText(QStringView text);
    // The emoji form; none when the text holds none of the five emoji.
    static TaskPriority from(QStringView text);
    // One token as typed: "!", "!!", "!!!…" or "!" and a word.
    static std::optional<TaskPriority> resolveShorthand(QStringView token);

private:
    // What scanText reads by hand, read by the expressions; for the characters the scanner does
    // not classify.
    static std::optional<TaskPriorityMatch> scanTextByExpression(const QString &text);

    Value m_value;
};

struct TaskPriorityMatch
{
    TaskPriority priority;
    TextRange range; // the whole match, including the blank before the token
};

} // namespace mirvo
