/*
 * Turns German and English day words into dates, counted from a day the caller passes in. The list
 * of German words with their English names is separate from the map used for resolving, which also
 * holds English words and further spellings. A word added to the list therefore resolves only when
 * the map has it too.
 */
#include "core/markdown/DateWords.h"

#include <QHash>

namespace mirvo {

const QList<DateWords::Entry> &DateWords::table()
{
    // Built once and kept until the program ends, so the returned reference stays valid.
    static const QList<Entry> words {
        { QStringLiteral("heute"), "Today" },
        { QStringLiteral("morgen"), "Tomorrow" },
        { QStringLiteral("übermorgen"), "The day after tomorrow" },
        { QStringLiteral("montag"), "Monday" },
        { QStringLiteral("dienstag"), "Tuesday" },
        { QStringLiteral("mittwoch"), "Wednesday" },
        { QStringLiteral("donnerstag"), "Thursday" },
        { QStringLiteral("freitag"), "Friday" },
        { QStringLiteral("samstag"), "Saturday" },
        { QStringLiteral("sonntag"), "Sunday" },
    };
    return words;
}

std::optional<QDate> DateWords::resolveDateWord(QStringView word, QDate today)
{
    // Days away from today for the fixed words; a weekday is stored as 100 + its day of the week
    // (Qt counts Monday as 1).
    static const QHash<QString, int> words {
        { QStringLiteral("heute"), 0 },
        { QStringLiteral("today"), 0 },
        { QStringLiteral("morgen"), 1 },
        { QStringLiteral("tomorrow"), 1 },
        { QStringLiteral("übermorgen"), 2 },
        { QStringLiteral("uebermorgen"), 2 },
        { QStringLiteral("gestern"), -1 },
        { QStringLiteral("yesterday"), -1 },
        { QStringLiteral("montag"), 101 },
        { QStringLiteral("monday"), 101 },
        { QStringLiteral("dienstag"), 102 },
        { QStringLiteral("tuesday"), 102 },
        { QStringLiteral("mittwoch"), 103 },
        { QStringLiteral("wednesday"), 103 },
        { QStringLiteral("donnerstag"), 104 },
        { QStringLiteral("thursday"), 104 },
        { QStringLiteral("freitag"), 105 },
        { QStringLiteral("friday"), 105 },
        { QStringLiteral("samstag"), 106 },
        { QStringLiteral("sonnabend"), 106 },
        { QStringLiteral("saturday"), 106 },
        { QStringLiteral("sonntag"), 107 },
        { QStringLiteral("sunday"), 107 },
    };
    if (!today.isValid())
        return std::nullopt;
    // The map's keys must be lower case, since the word is lowered before the search. It has to
    // match as a whole; surrounding blanks are not removed.
    const auto it = words.constFind(word.toString().toLower());
    if (it == words.constEnd())
        return std::nullopt;
    // Values below 100, including the negative one for yesterday, are plain day offsets.
    if (*it < 100)
        return today.addDays(*it);
    // Adding 7 keeps the remainder from going negative. On a Wednesday (3), "montag" gives (1 - 3
    // + 7) % 7 = 5 days ahead, while "mittwoch" gives 0, which is today.
    return today.addDays((*it - 100 - today.dayOfWeek() + 7) % 7);
}

} // namespace mirvo
