/*
 * Checks what a lookup answers after the store on disk has changed: the event if it can be found,
 * "deleted" if the store could be read whole, "unknown" with the unreadable files or folders if it
 * could not. A row's callback removes or breaks items, and describe() turns the lookup into one
 * line of text to compare. The lookup runs on a service that found the event before the change and
 * again on one made afterwards, and both have to give the same answer.
 */
#include "ServiceTestSupport.h"
#include "support/BrokenCalendarItems.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using mirvo::EventLookup;
using mirvo::platform::UnreadableItem;
using mirvo::test::ServiceHome;

namespace {

// A store with the event "Kept" (UID K, Lokal/mirvo/k.ics) and the event "Other" (UID O,
// Büro/arbeit/o.ics); the row changes it and looks a marker's id up.
struct LookupRow
{
    const char *name;
    void (*change)(const ServiceHome &h);
    const char *id;
    const char *expected;
};

void PrintTo(const LookupRow &row, std::ostream *os)
{
    *os << row.name;
}

// Leaves the file in place with no bytes in it, so the store still lists an item there but cannot
// read an event from it. Removing the file is the other case: then nothing is left to be
// unreadable.
void emptied(const ServiceHome &h, const QString &file)
{
    mirvo::test::writeFile(h.root + '/' + file, QByteArray());
}

class CalendarServiceUnknown : public testing::TestWithParam<LookupRow>
{
protected:
    // "found <title>", "deleted", or "unknown" and each unreadable item relative to the root.
    QString describe(const EventLookup &found) const
    {
        // The event is asked for first: a found event counts even when other items are unreadable,
        // as in FoundBesideABrokenFile.
        if (found.event)
            return "found " + found.event->title;
        if (found.deleted())
            return "deleted";
        QString out = "unknown";
        for (const UnreadableItem &item : found.unreadable) {
            out += item.kind == UnreadableItem::Kind::Folder ? " folder:" : " file:";
            // The root needs its own word, as cutting its length plus the slash from its own path
            // would leave an empty string.
            out += item.path == h.root ? "<root>" : item.path.mid(h.root.size() + 1);
        }
        return out;
    }

    ServiceHome h;
    // Declared after h because its initializer reads h.root; members are destroyed in reverse
    // order, so it also goes before h does.
    mirvo::test::PermissionsBack back { h.root };
};

} // namespace

TEST_P(CalendarServiceUnknown, NotFoundIsDeletedOnlyInAStoreReadWhole)
{
    h.item("k.ics", "K", "Kept", "2026-07-13 09:00", "2026-07-13 09:30");
    h.item("o.ics", "O", "Other", "2026-07-13 11:00", "2026-07-13 12:00", {}, "Büro/arbeit");
    auto service = h.service();
    // Proves that K was there and makes this service read the intact store, so the lookup below
    // has to notice the change instead of answering from what was read here.
    ASSERT_TRUE(service->findEvent("K"));
    GetParam().change(h);
    EXPECT_EQ(describe(service->lookupEvent(GetParam().id)), GetParam().expected);
    EXPECT_EQ(describe(h.service()->lookupEvent(GetParam().id)), GetParam().expected) << "a fresh store";
}

INSTANTIATE_TEST_SUITE_P(Stores, CalendarServiceUnknown,
    testing::Values(LookupRow { "Found", [](const ServiceHome &) {}, "K", "found Kept" },
        LookupRow { "FoundBesideABrokenFile", [](const ServiceHome &h) { emptied(h, "Büro/arbeit/o.ics"); },
            "K", "found Kept" },
        LookupRow { "GoneFromAStoreReadWhole",
            [](const ServiceHome &h) { QFile::remove(h.root + "/Lokal/mirvo/k.ics"); }, "K", "deleted" },
        LookupRow { "OccurrenceGoneFromAStoreReadWhole",
            [](const ServiceHome &h) { QFile::remove(h.root + "/Lokal/mirvo/k.ics"); }, "K@2026-07-13",
            "deleted" },
        LookupRow { "ItsFileBroken", [](const ServiceHome &h) { emptied(h, "Lokal/mirvo/k.ics"); }, "K",
            "unknown file:Lokal/mirvo/k.ics" },
        LookupRow { "ItsFileBrokenByLocalIdentifier",
            [](const ServiceHome &h) { emptied(h, "Lokal/mirvo/k.ics"); }, "Lokal/mirvo/k.ics",
            "unknown file:Lokal/mirvo/k.ics" },
        LookupRow { "ItsOccurrencesFileBroken", [](const ServiceHome &h) { emptied(h, "Lokal/mirvo/k.ics"); },
            "K@2026-07-13", "unknown file:Lokal/mirvo/k.ics" },
        // A file's UID cannot be read from a broken file: the event may be in any of them.
        LookupRow { "GoneBesideABrokenFile",
            [](const ServiceHome &h) {
                // With k.ics gone and o.ics empty, the answer names o.ics, though that file never
                // held K.
                QFile::remove(h.root + "/Lokal/mirvo/k.ics");
                emptied(h, "Büro/arbeit/o.ics");
            },
            "K", "unknown file:Büro/arbeit/o.ics" },
        LookupRow { "GoneBesideAnUnlistableFolder",
            [](const ServiceHome &h) {
                QFile::remove(h.root + "/Lokal/mirvo/k.ics");
                mirvo::test::replaceByDanglingLink(h.root + "/Büro/arbeit");
            },
            "K", "unknown folder:Büro/arbeit" },
        LookupRow { "StoreGone", [](const ServiceHome &h) { QDir(h.root).removeRecursively(); }, "K",
            "unknown folder:<root>" }),
    [](const testing::TestParamInfo<LookupRow> &row) { return row.param.name; });
