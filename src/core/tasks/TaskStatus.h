#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace mirvo {

// Status of a task. Reads like an enum (TaskStatus::done) and carries the conversions to and from
// the checkbox mark and the stored raw value.
class TaskStatus
{
public:
    enum Value { open, inProgress, onHold, done, cancelled };

    constexpr TaskStatus(Value v = open)
        : m_value(v)
    { }
    constexpr operator Value() const { return m_value; }

    static constexpr std::array<TaskStatus, 5> allCases()
    {
        return { open, inProgress, onHold, done, cancelled };
    }

    // "open", "inProgress", … exactly as the case names.
    QString rawValue() const;
    static std::optional<TaskStatus> fromRaw(QStringView raw);

    // The mark between the brackets: "x"/"X" done, "-" cancelled, "/" in progress, ">" on hold,
    // anything else open.
    static TaskStatus from(QStringView mark);
    // The mark a writer puts into a line.
    QString mark() const;

    // Open means neither done nor cancelled.
    bool isOpen() const { return m_value != done && m_value != cancelled; }

private:
    Value m_value;
};

} // namespace mirvo
