#include "StoreTestSupport.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using mirvo::platform::CalendarEvent;
using mirvo::platform::CalendarSpan;
using mirvo::platform::CalendarStore;
using mirvo::test::block;
using mirvo::test::local;
using mirvo::test::readFile;
using mirvo::test::StoreHome;
using mirvo::test::writeFile;

TEST(CalendarStoreChanges, OneNotificationPerBurstOfOutsideChanges)
{
    StoreHome h;
    auto store = h.open();
    store->setNotificationDelay(50);
    ASSERT_TRUE(store->hasAccess());
    QSignalSpy spy(store.get(), &CalendarStore::changed);
    const QByteArray item = readFile(mirvo::test::testData("calendar/foreign/floating.ics"));
    for (int i = 0; i < 3; ++i)
        writeFile(h.root + QString("/Lokal/mirvo/item%1.ics").arg(i),
            QByteArray(item).replace("floating-1", QByteArray::number(i)));
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_FALSE(spy.wait(300));
    EXPECT_EQ(spy.count(), 1);
}

TEST(CalendarStoreChanges, OwnWritesAreReportedToo)
{
    StoreHome h;
    auto store = h.open();
    store->setNotificationDelay(50);
    ASSERT_TRUE(store->hasAccess());
    QSignalSpy spy(store.get(), &CalendarStore::changed);
    CalendarEvent e = block("Call", "2026-07-13 09:00", "2026-07-13 09:30");
    store->save(e, CalendarSpan::ThisEvent);
    EXPECT_TRUE(spy.wait(5000));
}

TEST(CalendarStoreChanges, CachedFilesAreReadAgainWhenChangedOnDisk)
{
    StoreHome h;
    auto store = h.open();
    CalendarEvent e = block("Call", "2026-07-13 09:00", "2026-07-13 09:30");
    store->save(e, CalendarSpan::ThisEvent);
    const auto titles = [&] {
        QStringList out;
        for (const CalendarEvent &found : store->events(local("2026-07-13 00:00"), local("2026-07-14 00:00")))
            out << found.title;
        return out;
    };
    EXPECT_EQ(titles(), QStringList { "Call" });
    // Another program rewrites the file in place (same inode, new size).
    const QString path = h.file(e.localIdentifier);
    writeFile(path, readFile(path).replace("SUMMARY:Call", "SUMMARY:Call supplier"));
    EXPECT_EQ(titles(), QStringList { "Call supplier" });
    QFile::remove(path);
    EXPECT_TRUE(titles().isEmpty());
}

TEST(CalendarStoreChanges, NewAndChangedCalendarFoldersAreSeen)
{
    StoreHome h;
    auto store = h.open();
    ASSERT_EQ(store->calendars().size(), 1);
    writeFile(h.root + "/posteo/arbeit/displayname", "Arbeit");
    ASSERT_EQ(store->calendars().size(), 2);
    EXPECT_EQ(store->calendars()[1].title, "Arbeit");
    writeFile(h.root + "/posteo/arbeit/displayname", "Büro");
    writeFile(h.root + "/posteo/arbeit/.readonly", "");
    EXPECT_EQ(store->calendars()[1].title, "Büro");
    EXPECT_FALSE(store->calendars()[1].writable);
}

TEST(CalendarStoreChanges, SaveKeepsWhatAnotherProgramChangedMeanwhile)
{
    StoreHome h;
    auto store = h.open();
    CalendarEvent e = block("Call", "2026-07-13 09:00", "2026-07-13 09:30");
    store->save(e, CalendarSpan::ThisEvent);
    CalendarEvent read = store->events(local("2026-07-13 00:00"), local("2026-07-14 00:00")).value(0);
    // A sync client renames the event and gives it a place while Mirvo holds the old copy.
    const QString path = h.file(e.localIdentifier);
    writeFile(path, readFile(path).replace("SUMMARY:Call", "SUMMARY:Call supplier\r\nLOCATION:Raum 2"));
    read.start = read.start.addSecs(3600);
    read.end = read.end.addSecs(3600);
    store->save(read, CalendarSpan::ThisEvent);
    read.alarmOffsets = { -300 };
    store->save(read, CalendarSpan::ThisEvent);
    const CalendarEvent now = *h.open()->event(e.localIdentifier);
    EXPECT_EQ(now.title, "Call supplier");
    EXPECT_EQ(now.location, "Raum 2");
    EXPECT_EQ(now.start, local("2026-07-13 10:00"));
    EXPECT_EQ(now.alarmOffsets, QList<qint64> { -300 });
}
