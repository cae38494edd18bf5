#pragma once

#include "platform/calendarstore/CalendarInfo.h"

#include <QList>
#include <QString>

#include <optional>

namespace mirvo {

namespace platform {
class CalendarStore;
}

// The calendars as the settings and the calendar setup list them: by account title, then by
// calendar title, both compared by Unicode code points (upper case before lower case, the same on
// every machine whatever its locale).
class CalendarLists
{
public:
    struct Group
    {
        QString account;
        QList<platform::CalendarInfo> calendars;

        bool operator==(const Group &) const = default;
    };

    CalendarLists() = delete;

    // Every calendar of the store, asked for afresh; empty without access.
    static QList<platform::CalendarInfo> all(platform::CalendarStore &store);
    // The writable ones of `all`, in its order.
    static QList<platform::CalendarInfo> writable(platform::CalendarStore &store);

    // The list in account, then title order; equal pairs keep their order.
    static QList<platform::CalendarInfo> sorted(QList<platform::CalendarInfo> calendars);
    static QList<platform::CalendarInfo> writableOf(const QList<platform::CalendarInfo> &calendars);
    // A sorted list cut into one group per account title: accounts of the same title are one group.
    static QList<Group> groups(const QList<platform::CalendarInfo> &sorted);
    // The calendar time blocks most likely belong in: the first whose title, in lower case, is
    // "aufgaben", "tasks", "mirvo" or "zeitblöcke", else the first; none for an empty list.
    static std::optional<platform::CalendarInfo> suggestion(const QList<platform::CalendarInfo> &writable);

    // Code-point order of two texts (UTF-16 order differs above U+FFFF).
    static bool codePointLess(const QString &a, const QString &b);
};

} // namespace mirvo
