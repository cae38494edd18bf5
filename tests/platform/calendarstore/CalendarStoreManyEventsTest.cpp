// Calendar folders written by other programs than a calendar client: a whole calendar exported into
// one file, the same event saved twice under two names. What the store does not show as the files
// have it, it says in a warning naming the file.
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

using mirvo::platform::CalendarEvent;
using mirvo::test::local;
using mirvo::test::ScopedZone;
using mirvo::test::StoreHome;
using mirvo::test::writeFile;

namespace {
QByteArray vevent(const QString &uid, const QString &day, const QString &title)
{
    return QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:%2T090000\r\n"
                          "DTEND:%2T093000\r\nSUMMARY:%3\r\nEND:VEVENT\r\n")
        .arg(uid, day, title)
        .toUtf8();
}

QByteArray calendarOf(const QByteArray &events)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other program//EN\r\n" + events + "END:VCALENDAR\r\n";
}

class CalendarStoreManyEvents : public testing::Test
{
protected:
    QStringList titlesOn(const QString &day)
    {
        QStringList out;
        for (const CalendarEvent &e :
            m_store->events(local(day + " 00:00"), local(day + " 00:00").addDays(1)))
            out << e.title;
        out.sort();
        return out;
    }
    void open() { m_store = h.open(); }

    ScopedZone zone { "Europe/Berlin" };
    StoreHome h;
    std::unique_ptr<mirvo::platform::CalendarStore> m_store;
};
} // namespace

TEST_F(CalendarStoreManyEvents, AFileOfTenThousandEventsShowsItsFirstAndSaysHowManyItLeavesOut)
{
    QByteArray events;
    const QDate first(2026, 7, 6);
    for (int i = 0; i < 10000; ++i)
        events += vevent(QStringLiteral("export-%1").arg(i), first.addDays(i % 30).toString("yyyyMMdd"),
            QStringLiteral("Termin %1").arg(i));
    writeFile(h.root + "/Lokal/mirvo/export.ics", calendarOf(events));
    writeFile(h.root + "/Lokal/mirvo/own.ics", calendarOf(vevent("own", "20260707", "Eigener")));
    open();

    EXPECT_EQ(titlesOn("2026-07-06"), QStringList { "Termin 0" });
    EXPECT_EQ(titlesOn("2026-07-07"), QStringList { "Eigener" });
    EXPECT_EQ(m_store->warnings(),
        QStringList { "Lokal/mirvo/export.ics: enthält Termine mit 10000 verschiedenen UIDs; gezeigt wird "
                      "nur „Termin 0“ (UID export-0), 9999 weitere Termine nicht (ein Kalenderordner hält "
                      "jeden Termin in einer eigenen Datei)." });
}

TEST_F(CalendarStoreManyEvents, TwoFilesOfOneCalendarWithOneUidAreNamedInAWarning)
{
    writeFile(h.root + "/Lokal/mirvo/a.ics", calendarOf(vevent("twice", "20260706", "Erste Fassung")));
    writeFile(h.root + "/Lokal/mirvo/b.ics", calendarOf(vevent("twice", "20260706", "Zweite Fassung")));
    // The same invitation in two calendars is no fault.
    writeFile(h.root + "/Andere/privat/c.ics", calendarOf(vevent("invited", "20260706", "Einladung")));
    writeFile(h.root + "/Lokal/mirvo/d.ics", calendarOf(vevent("invited", "20260706", "Einladung")));
    open();

    EXPECT_EQ(titlesOn("2026-07-06"),
        (QStringList { "Einladung", "Einladung", "Erste Fassung", "Zweite Fassung" }));
    EXPECT_EQ(m_store->warnings(),
        QStringList { "Lokal/mirvo/a.ics: dieselbe UID „twice“ steht auch in b.ics (in einem Kalender gehört "
                      "jede UID zu genau einer Datei)." });
    // Asked for the other calendar only, the warning about this one is not its business.
    m_store->events(local("2026-07-06 00:00"), local("2026-07-07 00:00"), { "Andere/privat" });
    EXPECT_EQ(m_store->warnings(), QStringList {});
}
