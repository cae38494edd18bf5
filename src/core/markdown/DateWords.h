#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace mirvo {

// The day words the editor understands after "@": the typing rule turns "@morgen " into the date,
// and the completion list offers the German words of the table.
class DateWords
{
public:
    DateWords() = delete;

    struct Entry
    {
        QString word;
        // The English key of the word's label, looked up where it is shown.
        const char *labelKey;
    };
    // The words the completion list offers, in the order it shows them.
    static const QList<Entry> &table();

    // The day a word stands for, counted from `today`: German and English words for today,
    // tomorrow, the day after and yesterday, and weekdays, which name the next such day with today
    // included. Letter case does not matter; any other word gives nothing.
    static std::optional<QDate> resolveDateWord(QStringView word, QDate today = QDate::currentDate());
};

} // namespace mirvo
