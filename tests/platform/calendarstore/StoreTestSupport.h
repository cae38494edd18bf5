#pragma once

#include "platform/calendarstore/CalendarEvent.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/calendarstore/LocalTime.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <optional>
#include <ostream>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{' << list.join(", ").toStdString() << '}';
}

namespace mirvo::test {

// Sets the process time zone for one test and puts the old one back.
class ScopedZone
{
public:
    explicit ScopedZone(const QByteArray &zone)
        : m_env(std::in_place, "TZ", zone)
    {
        tzset();
    }
    ~ScopedZone()
    {
        // TZ back first, then the C library reads it again.
        m_env.reset();
        tzset();
    }
    ScopedZone(const ScopedZone &) = delete;
    ScopedZone &operator=(const ScopedZone &) = delete;

private:
    std::optional<ScopedEnv> m_env;
};

// A local time from "yyyy-MM-dd HH:mm[:ss]".
inline QDateTime local(const QString &text)
{
    const QDateTime parsed
        = QDateTime::fromString(text, text.size() > 16 ? "yyyy-MM-dd HH:mm:ss" : "yyyy-MM-dd HH:mm");
    return platform::LocalTime::at(parsed.date(), parsed.time());
}

inline platform::CalendarEvent block(const QString &title, const QString &start, const QString &end,
    const QString &calendar = QStringLiteral("Lokal/mirvo"))
{
    platform::CalendarEvent e;
    e.calendarIdentifier = calendar;
    e.title = title;
    e.start = local(start);
    e.end = local(end);
    return e;
}

// The occurrence of a series on a day, as a reader sees it.
inline platform::CalendarEvent occurrenceOn(
    platform::CalendarStore &store, const platform::CalendarEvent &series, const QString &date)
{
    for (const platform::CalendarEvent &e : store.events(local(date + " 00:00"), local(date + " 23:59")))
        if (e.externalIdentifier == series.externalIdentifier)
            return e;
    ADD_FAILURE() << "no occurrence on " << date.toStdString();
    return {};
}

// The store's events from a day on, one line each in the form khal lists them, by start:
// "yyyy-MM-dd HH:mm-HH:mm title", the times left out for an all-day event.
inline QStringList khalLines(platform::CalendarStore &store, const QString &from, int days)
{
    QList<platform::CalendarEvent> events
        = store.events(local(from + " 00:00"), local(from + " 00:00").addDays(days));
    std::stable_sort(events.begin(), events.end(),
        [](const platform::CalendarEvent &a, const platform::CalendarEvent &b) { return a.start < b.start; });
    QStringList out;
    for (const platform::CalendarEvent &e : events)
        out << e.start.toString("yyyy-MM-dd ")
                + (e.allDay ? QString("-") : e.start.toString("HH:mm-") + e.end.toString("HH:mm")) + " "
                + e.title;
    return out;
}

// A temporary HOME with a calendar root inside it.
struct StoreHome
{
    TempHome home;
    QString root = home.filePath("calendars");
    ScopedEnv rootEnv { "MIRVO_CALENDAR_DIR", root.toUtf8() };

    std::unique_ptr<platform::CalendarStore> open() const
    {
        return std::make_unique<platform::CalendarStore>(root);
    }
    QString file(const QString &localIdentifier) const { return root + '/' + localIdentifier; }
    // The names of everything in a calendar folder, dot files included.
    QStringList entries(const QString &calendar = QStringLiteral("Lokal/mirvo")) const
    {
        QStringList names
            = QDir(root + '/' + calendar).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }
};

} // namespace mirvo::test

namespace mirvo::test {

// A file of tests/data: below the source folder ctest names, else beside the build folder the test
// binary runs from (build*/tests/<binary>).
inline QString testData(const QString &relative)
{
    QString base = qEnvironmentVariable("MIRVO_TEST_SOURCE_DIR");
    if (base.isEmpty())
        base = QCoreApplication::applicationDirPath() + QStringLiteral("/../..");
    return QDir::cleanPath(base + QStringLiteral("/tests/data/") + relative);
}

} // namespace mirvo::test
