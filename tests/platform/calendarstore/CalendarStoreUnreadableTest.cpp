#include "StoreTestSupport.h"
#include "support/BrokenCalendarItems.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using mirvo::platform::CalendarEvent;
using mirvo::platform::CalendarSpan;
using mirvo::platform::CalendarStore;
using mirvo::platform::UnreadableItem;
using mirvo::test::block;
using mirvo::test::BrokenItem;
using mirvo::test::khalLines;
using mirvo::test::PermissionsBack;
using mirvo::test::StoreHome;
using mirvo::test::writeFile;
using Access = CalendarStore::Access;
using Kind = UnreadableItem::Kind;

namespace {

std::string rowName(const testing::TestParamInfo<BrokenItem> &row)
{
    return row.param.name;
}

// A store with two events in the default calendar; one of the files is broken by the row.
class BrokenEventFile : public testing::TestWithParam<BrokenItem>
{
protected:
    void SetUp() override
    {
        if (GetParam().needsPermissions && !mirvo::test::permissionsBind())
            GTEST_SKIP() << "root reads the file whatever its mode";
        store = h.open();
        kept = block("Kept", "2026-07-13 09:00", "2026-07-13 09:30");
        broken = block("Broken", "2026-07-13 11:00", "2026-07-13 12:00");
        store->save(kept, CalendarSpan::ThisEvent);
        store->save(broken, CalendarSpan::ThisEvent);
        ASSERT_EQ(khalLines(*store, "2026-07-13", 1).size(), 2);
        path = h.file(broken.localIdentifier);
        GetParam().breakAt(path);
    }

    StoreHome h;
    PermissionsBack back { h.root };
    std::unique_ptr<CalendarStore> store;
    CalendarEvent kept;
    CalendarEvent broken;
    QString path;
};

} // namespace

TEST_P(BrokenEventFile, IsReportedAsUnreadableNotTakenForAbsent)
{
    // The store that read the file before and a store that never saw it intact say the same.
    const auto fresh = h.open();
    for (CalendarStore *s : { store.get(), fresh.get() }) {
        EXPECT_EQ(s->access(), Access::Granted);
        EXPECT_EQ(s->unreadable(), (QList<UnreadableItem> { { Kind::File, path } }));
        EXPECT_EQ(khalLines(*s, "2026-07-13", 1), QStringList { "2026-07-13 09:00-09:30 Kept" });
        EXPECT_FALSE(s->event(broken.localIdentifier));
        EXPECT_EQ(s->calendars().size(), 1);
    }
}

TEST_P(BrokenEventFile, IsReadAgainOnceRepaired)
{
    ASSERT_FALSE(store->unreadable().isEmpty());
    // A sync client puts the file back.
    QFile::remove(path);
    QDir(path).removeRecursively();
    CalendarEvent again = block("Broken", "2026-07-13 11:00", "2026-07-13 12:00");
    store->save(again, CalendarSpan::ThisEvent);
    ASSERT_TRUE(QFile::rename(h.file(again.localIdentifier), path));
    EXPECT_EQ(store->unreadable(), QList<UnreadableItem>());
    EXPECT_EQ(khalLines(*store, "2026-07-13", 1),
        (QStringList { "2026-07-13 09:00-09:30 Kept", "2026-07-13 11:00-12:00 Broken" }));
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenEventFile, testing::ValuesIn(mirvo::test::brokenEventFiles()), rowName);

TEST(CalendarStoreUnreadable, AFileOfTasksOnlyHoldsNoEventAndIsNoLoss)
{
    StoreHome h;
    writeFile(h.root + "/Lokal/mirvo/displayname", "Mirvo");
    writeFile(h.root + "/Lokal/mirvo/todo.ics",
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:other\r\nBEGIN:VTODO\r\nUID:t1\r\nSUMMARY:Milch\r\n"
        "END:VTODO\r\nEND:VCALENDAR\r\n");
    auto store = h.open();
    EXPECT_EQ(store->access(), Access::Granted);
    EXPECT_EQ(store->unreadable(), QList<UnreadableItem>());
}

TEST(CalendarStoreUnreadable, ALinkToAFileIsReadThroughIt)
{
    StoreHome h;
    auto store = h.open();
    CalendarEvent e = block("Linked", "2026-07-13 09:00", "2026-07-13 09:30");
    store->save(e, CalendarSpan::ThisEvent);
    const QString elsewhere = h.home.filePath("elsewhere.ics");
    ASSERT_TRUE(QFile::rename(h.file(e.localIdentifier), elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, h.file(e.localIdentifier)));
    EXPECT_EQ(store->unreadable(), QList<UnreadableItem>());
    EXPECT_EQ(khalLines(*store, "2026-07-13", 1), QStringList { "2026-07-13 09:00-09:30 Linked" });
}

namespace {

// A used store with the calendars "Lokal/mirvo" and "Büro/arbeit" (one event each); the row breaks
// a folder.
class UnlistableFolder : public testing::TestWithParam<BrokenItem>
{
protected:
    void SetUp() override
    {
        if (GetParam().needsPermissions && !mirvo::test::permissionsBind())
            GTEST_SKIP() << "root lists the folder whatever its mode";
        writeFile(h.root + "/Büro/arbeit/displayname", "Arbeit");
        writeFile(h.root + "/Lokal/mirvo/displayname", "Mirvo");
        store = h.open();
        CalendarEvent work = block("Work", "2026-07-13 09:00", "2026-07-13 09:30", "Büro/arbeit");
        CalendarEvent own = block("Own", "2026-07-13 11:00", "2026-07-13 12:00");
        store->save(work, CalendarSpan::ThisEvent);
        store->save(own, CalendarSpan::ThisEvent);
        ASSERT_EQ(khalLines(*store, "2026-07-13", 1).size(), 2);
    }

    StoreHome h;
    PermissionsBack back { h.root };
    std::unique_ptr<CalendarStore> store;
};

} // namespace

TEST_P(UnlistableFolder, ACalendarFolderIsReportedAndLeftOut)
{
    const QString folder = h.root + "/Büro/arbeit";
    GetParam().breakAt(folder);
    EXPECT_EQ(store->access(), Access::Granted);
    EXPECT_EQ(store->unreadable(), (QList<UnreadableItem> { { Kind::Folder, folder } }));
    ASSERT_EQ(store->calendars().size(), 1);
    EXPECT_EQ(store->calendars()[0].identifier, "Lokal/mirvo");
    EXPECT_EQ(khalLines(*store, "2026-07-13", 1), QStringList { "2026-07-13 11:00-12:00 Own" });
}

TEST_P(UnlistableFolder, AnAccountFolderIsReportedAndLeftOut)
{
    const QString folder = h.root + "/Büro";
    GetParam().breakAt(folder);
    EXPECT_EQ(store->unreadable(), (QList<UnreadableItem> { { Kind::Folder, folder } }));
    EXPECT_EQ(store->calendars().size(), 1);
}

TEST_P(UnlistableFolder, TheOnlyCalendarUnlistableIsNeitherEmptiedNorReplaced)
{
    QDir(h.root + "/Lokal").removeRecursively();
    const QString folder = h.root + "/Büro/arbeit";
    GetParam().breakAt(folder);
    auto fresh = h.open();
    EXPECT_EQ(fresh->access(), Access::Granted);
    EXPECT_EQ(fresh->unreadable(), (QList<UnreadableItem> { { Kind::Folder, folder } }));
    EXPECT_TRUE(fresh->calendars().isEmpty());
    EXPECT_FALSE(QDir(h.root + "/Lokal").exists());
}

INSTANTIATE_TEST_SUITE_P(Folders, UnlistableFolder, testing::ValuesIn(mirvo::test::brokenFolders()), rowName);
