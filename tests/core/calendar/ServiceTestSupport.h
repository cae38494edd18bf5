#pragma once

#include "core/calendar/CalendarService.h"
#include "platform/calendarstore/StoreTestSupport.h"

#include <memory>

namespace mirvo::test {

// A service over a fresh store in a temporary HOME.
struct ServiceHome : StoreHome
{
    std::unique_ptr<CalendarService> service() const
    {
        return std::make_unique<CalendarService>(std::make_shared<platform::CalendarStore>(root));
    }

    // Writes one VEVENT (plus extra lines such as an RRULE) as an item of a calendar.
    void item(const QString &file, const QString &uid, const QString &title, const QString &start,
        const QString &end, const QString &extra = {}, const QString &calendar = "Lokal/mirvo") const
    {
        const auto stamp = [](const QString &t) {
            return QDateTime::fromString(t, "yyyy-MM-dd HH:mm").toString("yyyyMMdd'T'HHmmss");
        };
        QString text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:test\nBEGIN:VEVENT\nUID:" + uid
            + "\nSUMMARY:" + title + "\nDTSTART:" + stamp(start) + "\nDTEND:" + stamp(end) + "\n" + extra
            + (extra.isEmpty() ? "" : "\n") + "END:VEVENT\nEND:VCALENDAR\n";
        writeFile(root + '/' + calendar + '/' + file, text.toUtf8());
        writeFile(root + "/Lokal/mirvo/displayname", "Mirvo");
    }
};

} // namespace mirvo::test
