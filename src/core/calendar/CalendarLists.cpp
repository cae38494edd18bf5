/*
 * Puts the store's calendars into a fixed order and derives from it the writable ones, the groups
 * per account and a suggested calendar. all() sorts what the store returns and writable() filters
 * that list. groups() and suggestion() work on the list they are given and depend on its order.
 */
#include "core/calendar/CalendarLists.h"

#include "platform/calendarstore/CalendarStore.h"

#include <algorithm>
#include <array>

namespace mirvo {

using platform::CalendarInfo;

QList<CalendarInfo> CalendarLists::all(platform::CalendarStore &store)
{
    return sorted(store.calendars());
}

QList<CalendarInfo> CalendarLists::writable(platform::CalendarStore &store)
{
    return writableOf(all(store));
}

namespace {

// The code point at `at`, and where the next one starts.
char32_t codePointAt(const QString &text, qsizetype &at)
{
    const QChar c = text[at++];
    // A surrogate pair moves `at` by two units. A lone surrogate counts as its own value and moves
    // it by one, so the loop in codePointLess() still advances.
    if (c.isHighSurrogate() && at < text.size() && text[at].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[at++]);
    return c.unicode();
}

} // namespace

bool CalendarLists::codePointLess(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t l = codePointAt(a, i);
        const char32_t r = codePointAt(b, j);
        if (l != r)
            return l < r;
    }
    // One text is the start of the other, or they are equal. The shorter one comes first; equal
    // texts give false, which std::stable_sort requires of its comparison.
    return i == a.size() && j < b.size();
}

QList<CalendarInfo> CalendarLists::sorted(QList<CalendarInfo> calendars)
{
    std::stable_sort(calendars.begin(), calendars.end(), [](const CalendarInfo &a, const CalendarInfo &b) {
        if (a.accountTitle != b.accountTitle)
            return codePointLess(a.accountTitle, b.accountTitle);
        return codePointLess(a.title, b.title);
    });
    return calendars;
}

QList<CalendarInfo> CalendarLists::writableOf(const QList<CalendarInfo> &calendars)
{
    QList<CalendarInfo> kept;
    std::copy_if(calendars.begin(), calendars.end(), std::back_inserter(kept),
        [](const CalendarInfo &c) { return c.writable; });
    return kept;
}

QList<CalendarLists::Group> CalendarLists::groups(const QList<CalendarInfo> &sorted)
{
    QList<Group> out;
    for (const CalendarInfo &c : sorted) {
        // Only the previous group is compared, so the input must be sorted by account: A, B, A
        // would give three groups instead of two.
        if (out.isEmpty() || out.last().account != c.accountTitle)
            out.append(Group { c.accountTitle, {} });
        out.last().calendars.append(c);
    }
    return out;
}

std::optional<CalendarInfo> CalendarLists::suggestion(const QList<CalendarInfo> &writable)
{
    static const std::array<QString, 4> preferred = { QStringLiteral("aufgaben"), QStringLiteral("tasks"),
        QStringLiteral("mirvo"), QString::fromUtf8("zeitblöcke") };
    // A display name synced from another system may spell "ö" as "o" and a combining mark.
    const auto matches = [](const CalendarInfo &c) {
        const QString title = c.title.normalized(QString::NormalizationForm_C).toLower();
        return std::find(preferred.begin(), preferred.end(), title) != preferred.end();
    };
    // The order of the calendars decides, not that of the names: with "Mirvo" before "Tasks" in
    // the list, "Mirvo" is chosen.
    const auto found = std::find_if(writable.begin(), writable.end(), matches);
    if (found != writable.end())
        return *found;
    if (writable.isEmpty())
        return std::nullopt;
    return writable.first();
}

} // namespace mirvo
