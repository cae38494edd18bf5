#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace mirvo {

// What the user decided for one task of the clean-up. Stored by name ("keep", "cancelled", "done",
// "deleted"), like the task status.
class CleanupDecision
{
public:
    enum Value { keep, cancelled, done, deleted };

    constexpr CleanupDecision(Value v = keep)
        : m_value(v)
    { }
    constexpr operator Value() const { return m_value; }

    static constexpr std::array<CleanupDecision, 4> allCases() { return { keep, cancelled, done, deleted }; }

    QString rawValue() const;
    static std::optional<CleanupDecision> fromRaw(QStringView raw);

    // The English key of the decision's button ("Keep", "Cancelled", "Done", "Delete").
    const char *labelKey() const;
    // The English key of the word in the confirm rows and the tally ("Deleted" for a deletion).
    const char *wordKey() const;
    // The fixed letter that decides it; the same in every interface language.
    QChar key() const;

private:
    Value m_value;
};

} // namespace mirvo
