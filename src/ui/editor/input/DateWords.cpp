/*
 * Lowers the word's letters and looks it up whole in two fixed tables, first the day offsets, then
 * the weekdays. The entries are compared as they stand, so each has to be in lower case to be
 * found.
 */
#include "ui/editor/input/DateWords.h"

#include <array>
#include <utility>

namespace mirvo {

namespace {

struct Weekday
{
    const char16_t *word;
    int day; // Qt's numbering: 1 is Monday, 7 is Sunday
};

constexpr std::array<Weekday, 15> kWeekdays { {
    { u"sonntag", 7 },
    { u"sunday", 7 },
    { u"montag", 1 },
    { u"monday", 1 },
    { u"dienstag", 2 },
    { u"tuesday", 2 },
    { u"mittwoch", 3 },
    { u"wednesday", 3 },
    { u"donnerstag", 4 },
    { u"thursday", 4 },
    { u"freitag", 5 },
    { u"friday", 5 },
    { u"samstag", 6 },
    { u"sonnabend", 6 },
    { u"saturday", 6 },
} };

constexpr std::array<std::pair<const char16_t *, int>, 8> kRelative { {
    { u"heute", 0 },
    { u"today", 0 },
    { u"morgen", 1 },
    { u"tomorrow", 1 },
    { u"übermorgen", 2 },
    { u"uebermorgen", 2 },
    { u"gestern", -1 },
    { u"yesterday", -1 },
} };

} // namespace

std::optional<QDate> DateWords::resolveDateWord(const QString &word, QDate today)
{
    const QString lower = word.toLower();
    for (const auto &[w, offset] : kRelative) {
        if (lower == QStringView(w))
            return today.addDays(offset);
    }
    // The + 7 keeps the difference from going negative before the remainder. On a Friday "montag"
    // gives (1 - 5 + 7) % 7 = 3 days, while "freitag" gives 0, today itself.
    for (const Weekday &d : kWeekdays) {
        if (lower == QStringView(d.word))
            return today.addDays((d.day - today.dayOfWeek() + 7) % 7);
    }
    return std::nullopt;
}

} // namespace mirvo
