/*
 * Checks how the store treats its root folder on opening: a root it has never used is set up with
 * a default calendar, existing calendars are kept as they are, and a root that was used and then
 * lost gives its own access state and no data. Each test gets a StoreHome of its own, prepares or
 * spoils the folder on disk, then opens a store and asks it. Loss can be told only after an
 * earlier use, so the sequence of opening, damaging and opening again matters. The last test
 * covers the error text for an event file without write permission.
 */
#include "StoreTestSupport.h"
#include "platform/calendarstore/StoreAccess.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

using mirvo::platform::CalendarInfo;
using mirvo::platform::CalendarStore;
using mirvo::test::StoreHome;
using mirvo::test::writeFile;
using Access = CalendarStore::Access;

TEST(CalendarStoreAccess, FreshRootGetsTheDefaultCalendar)
{
    StoreHome h;
    auto store = h.open();
    EXPECT_EQ(store->access(), Access::Granted);
    const QList<CalendarInfo> calendars = store->calendars();
    ASSERT_EQ(calendars.size(), 1);
    EXPECT_EQ(calendars[0].identifier, "Lokal/mirvo");
    EXPECT_EQ(calendars[0].title, "Mirvo");
    EXPECT_EQ(calendars[0].accountTitle, "Lokal");
    EXPECT_TRUE(calendars[0].writable);
    // Opening alone has marked the root as used, with no event saved yet. That mark later
    // separates a lost root from a new one.
    EXPECT_TRUE(mirvo::platform::StoreAccess::wasUsed(h.root));
}

TEST(CalendarStoreAccess, ExistingCalendarsAreKeptWithoutDefault)
{
    StoreHome h;
    writeFile(h.root + "/Arbeit/displayname", "Büro\n");
    writeFile(h.root + "/Arbeit/color", "#ff8800\n");
    writeFile(h.root + "/posteo/privat/a.ics", "");
    writeFile(h.root + "/posteo/feiertage/.readonly", "");
    // A folder with nothing in it: the count of 3 below holds only if leer is not listed as a
    // calendar.
    QDir().mkpath(h.root + "/leer");
    auto store = h.open();
    EXPECT_EQ(store->access(), Access::Granted);
    const QList<CalendarInfo> calendars = store->calendars();
    ASSERT_EQ(calendars.size(), 3);
    // Arbeit lies directly under the root and is filed under the account Lokal, while
    // posteo/privat takes account and title from the two parts of its path. The newline that ends
    // displayname and color is not part of the value.
    EXPECT_EQ(calendars[0], (CalendarInfo { "Arbeit", "Büro", "Lokal", "#ff8800", true }));
    EXPECT_EQ(calendars[1], (CalendarInfo { "posteo/feiertage", "feiertage", "posteo", "", false }));
    EXPECT_EQ(calendars[2], (CalendarInfo { "posteo/privat", "privat", "posteo", "", true }));
    EXPECT_FALSE(QDir(h.root + "/Lokal").exists());
}

struct LostRoot
{
    const char *name;
    void (*lose)(const QString &root);
    Access expected;
};

class CalendarStoreLostRoot : public testing::TestWithParam<LostRoot>
{
};

TEST_P(CalendarStoreLostRoot, IsNoAccessOnceUsed)
{
    StoreHome h;
    {
        // The inner scope ends the first store before the root is damaged, so the second one has
        // to judge by what is on disk.
        auto store = h.open();
        ASSERT_EQ(store->access(), Access::Granted);
        mirvo::platform::CalendarEvent e = mirvo::test::block("Call", "2026-07-13 09:00", "2026-07-13 09:30");
        store->save(e, mirvo::platform::CalendarSpan::ThisEvent);
    }
    GetParam().lose(h.root);
    auto store = h.open();
    EXPECT_EQ(store->access(), GetParam().expected);
    EXPECT_TRUE(store->calendars().isEmpty());
    EXPECT_TRUE(store->events(mirvo::test::local("2026-07-13 00:00"), mirvo::test::local("2026-07-14 00:00"))
                    .isEmpty());
    // Nothing is recreated behind the user's back.
    EXPECT_FALSE(QFile::exists(h.root + "/Lokal/mirvo/displayname"));
}

// Missing takes away the whole root, so the mark of its earlier use has to survive outside it.
// Emptied leaves the root but removes its one account folder, and NotAFolder puts a plain file at
// the same path.
INSTANTIATE_TEST_SUITE_P(Roots, CalendarStoreLostRoot,
    testing::Values(
        LostRoot { "Missing", [](const QString &root) { QDir(root).removeRecursively(); }, Access::Missing },
        LostRoot { "Emptied", [](const QString &root) { QDir(root + "/Lokal").removeRecursively(); },
            Access::Emptied },
        LostRoot { "NotAFolder",
            [](const QString &root) {
                QDir(root).removeRecursively();
                mirvo::test::writeFile(root, "x");
            },
            Access::Unreadable }),
    [](const testing::TestParamInfo<LostRoot> &row) { return row.param.name; });

TEST(CalendarStoreAccess, NeverUsedMissingRootIsCreated)
{
    StoreHome h;
    ASSERT_FALSE(QDir(h.root).exists());
    auto store = h.open();
    EXPECT_TRUE(store->hasAccess());
    EXPECT_TRUE(QFile::exists(h.root + "/Lokal/mirvo/displayname"));
}

// The store's errors are German like the rest of the console; Qt's own reason for a file it will
// not replace is English, so the store gives its own, with the file.
TEST(CalendarStoreAccess, AnEventFileThatCannotBeWrittenIsNamedWithAGermanReason)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes the file whatever its mode";
    mirvo::test::ScopedZone zone("Europe/Berlin");
    StoreHome h;
    auto store = h.open();
    mirvo::platform::CalendarEvent event
        = mirvo::test::block("Fokus", "2026-07-13 09:00", "2026-07-13 10:00");
    store->save(event, mirvo::platform::CalendarSpan::ThisEvent);
    const QString path = h.file(event.localIdentifier);
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
    // New times give the second save a change to write into the file that is now read-only.
    event.start = mirvo::test::local("2026-07-13 11:00");
    event.end = mirvo::test::local("2026-07-13 12:00");
    try {
        store->save(event, mirvo::platform::CalendarSpan::ThisEvent);
        FAIL() << "no error";
    } catch (const mirvo::platform::CalendarStoreError &e) {
        EXPECT_EQ(e.message().toStdString(),
            ("Kalenderdatei nicht schreibbar: " + path + " (keine Schreibberechtigung)").toStdString());
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}
