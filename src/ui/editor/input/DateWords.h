#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace mirvo {

// The day words typed after "@": German and English words for today, tomorrow, the day after,
// yesterday and the weekdays, in any letter case.
class DateWords
{
public:
    DateWords() = delete;

    // The day a word stands for, counted from `today`; a weekday is the next such day, today
    // included. None for any other word.
    static std::optional<QDate> resolveDateWord(const QString &word, QDate today);
};

} // namespace mirvo
