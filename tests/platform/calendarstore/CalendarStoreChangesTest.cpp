/*
 * Checks that a store which stays open keeps up with its folder, whether it wrote the change
 * itself or another program did. One group saves or changes files and waits in the event loop for
 * the signals, looking at how many come and whether they report an outside change. The other asks
 * the store again right after a change, without waiting for a signal, and compares the answer with
 * the disk or with a store just opened. Outside programs are played by plain file writes, renames
 * and removals, or by a second store on the same root.
 */
#include "StoreTestSupport.h"
#include "support/Wait.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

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
    // A short delay keeps the test quick, yet the three writes below must fall within it to count
    // as one burst.
    store->setNotificationDelay(50);
    ASSERT_TRUE(store->hasAccess());
    // Attached after the store has opened its root, so signals sent up to then are not counted.
    QSignalSpy spy(store.get(), &CalendarStore::changed);
    const QByteArray item = readFile(mirvo::test::testData("calendar/foreign/floating.ics"));
    // Each copy gets a UID of its own, "0" to "2", so no clash comes into play. replace() changes
    // the array it is called on, hence the copy of `item`.
    for (int i = 0; i < 3; ++i)
        writeFile(h.root + QString("/Lokal/mirvo/item%1.ics").arg(i),
            QByteArray(item).replace("floating-1", QByteArray::number(i)));
    ASSERT_TRUE(spy.wait(5000));
    // One more change after the notice: the watcher hands on changes in their order, so once a
    // notice goes out with this one on disk, anything the burst still had to tell has been told.
    const QString after = h.root + "/Lokal/mirvo/after.ics";
    bool toldAfter = false;
    // The flag stays set once a notice has found the file on disk. A late notice for the burst
    // that arrives before after.ics exists would leave it unset and still be counted by the spy.
    QObject::connect(store.get(), &CalendarStore::changed, store.get(),
        [&] { toldAfter = toldAfter || QFileInfo::exists(after); });
    writeFile(after, QByteArray(item).replace("floating-1", "after"));
    ASSERT_TRUE(mirvo::test::waitUntil([&] { return toldAfter; }, 5000));
    // One for the three files together and one for after.ics. A notice for each file would give 4.
    EXPECT_EQ(spy.count(), 2);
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

// The store writes a block; then, before its notice goes out, another program may change something
// too. The notice says whether the burst held a change that is not the store's own, told by the
// files and not by when they changed; a query in between changes nothing about that.
struct BurstRow
{
    const char *name;
    // Runs straight after the save and before the test enters the event loop, so its changes fall
    // into the same burst. `own` already carries the identifier that the save gave it.
    void (*then)(StoreHome &h, CalendarStore &store, const CalendarEvent &own);
    bool outside;
};

class CalendarStoreBursts : public testing::TestWithParam<BurstRow>
{
};

TEST_P(CalendarStoreBursts, TellOwnWritesFromOthers)
{
    StoreHome h;
    auto store = h.open();
    store->setNotificationDelay(50);
    ASSERT_TRUE(store->hasAccess());
    QSignalSpy notices(store.get(), &CalendarStore::changed);
    // A second signal beside `changed`: all rows expect a notice, and this one tells whether
    // somebody else had a part in it.
    QSignalSpy outside(store.get(), &CalendarStore::changedOutside);
    CalendarEvent own = block("Call", "2026-07-13 09:00", "2026-07-13 09:30");
    store->save(own, CalendarSpan::ThisEvent);
    GetParam().then(h, *store, own);
    ASSERT_TRUE(notices.wait(5000));
    // wait() ends with the first `changed`, so changedOutside has to go out along with it to be
    // counted. A burst with an outside change gives one such signal, however many files it
    // touched.
    EXPECT_EQ(outside.count(), GetParam().outside ? 1 : 0);
}

// The rename puts the complete file in place in one step, so the store never finds it half
// written. The copy lies in the same folder because rename() does not work across file systems.
void renamedOver(const QString &path, const QByteArray &bytes)
{
    const QString copy = QFileInfo(path).path() + "/.incoming";
    writeFile(copy, bytes);
    ASSERT_EQ(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()), 0);
}

QByteArray foreignItem()
{
    return readFile(mirvo::test::testData("calendar/foreign/floating.ics"));
}

// The rows that expect false touch nothing but the store's own work. The others add, replace or
// remove a file from outside, two of them on the very file the store has just written, so knowing
// its path is not enough to call a change the store's own.
INSTANTIATE_TEST_SUITE_P(Rows, CalendarStoreBursts,
    testing::Values(
        BurstRow { "OwnWriteAlone", [](StoreHome &, CalendarStore &, const CalendarEvent &) {}, false },
        BurstRow { "OwnRemovalAfterIt",
            [](StoreHome &, CalendarStore &store, const CalendarEvent &own) {
                // Two own writes in one burst, the second of which leaves no file to compare with;
                // the absence has to be recognised as the store's own doing.
                store.remove(own, CalendarSpan::ThisEvent);
            },
            false },
        BurstRow { "AnotherItemBesideIt",
            [](StoreHome &h, CalendarStore &, const CalendarEvent &) {
                renamedOver(h.root + "/Lokal/mirvo/foreign.ics", foreignItem());
            },
            true },
        BurstRow { "OwnItemReplacedByAnother",
            [](StoreHome &h, CalendarStore &, const CalendarEvent &own) {
                const QString path = h.file(own.localIdentifier);
                // Keeps the path and the UID and changes only the title, so the contents have to
                // tell that this is no longer what the store wrote.
                renamedOver(path, readFile(path).replace("SUMMARY:Call", "SUMMARY:Call supplier"));
            },
            true },
        BurstRow { "OwnItemRemovedByAnother",
            [](StoreHome &h, CalendarStore &, const CalendarEvent &own) {
                QFile::remove(h.file(own.localIdentifier));
            },
            true },
        BurstRow { "AnotherItemReadBeforeTheNotice",
            [](StoreHome &h, CalendarStore &store, const CalendarEvent &) {
                renamedOver(h.root + "/Lokal/mirvo/foreign.ics", foreignItem());
                // The query makes the store take in the foreign file before its notice is due.
                // Having read it must not make the file count as its own.
                store.events(local("2026-07-13 00:00"), local("2026-07-14 00:00"));
            },
            true }),
    [](const testing::TestParamInfo<BurstRow> &row) { return std::string(row.param.name); });

TEST(CalendarStoreChanges, CachedFilesAreReadAgainWhenChangedOnDisk)
{
    StoreHome h;
    auto store = h.open();
    CalendarEvent e = block("Call", "2026-07-13 09:00", "2026-07-13 09:30");
    store->save(e, CalendarSpan::ThisEvent);
    // Asks the same open store each time, so a list kept from an earlier call would show up as an
    // old title.
    const auto titles = [&] {
        QStringList out;
        for (const CalendarEvent &found : store->events(local("2026-07-13 00:00"), local("2026-07-14 00:00")))
            out << found.title;
        return out;
    };
    // The first query gives the store a chance to keep what it read, which the changes below then
    // make out of date.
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
    // The test never enters the event loop, so the new folder has to be noticed by the call itself
    // and not through a signal.
    ASSERT_EQ(store->calendars().size(), 2);
    EXPECT_EQ(store->calendars()[1].title, "Arbeit");
    writeFile(h.root + "/posteo/arbeit/displayname", "Büro");
    writeFile(h.root + "/posteo/arbeit/.readonly", "");
    // Index 1 stays right because Lokal is listed before posteo. The changed title and the
    // .readonly marker must both take effect although the folder was already known.
    EXPECT_EQ(store->calendars()[1].title, "Büro");
    EXPECT_FALSE(store->calendars()[1].writable);
}

TEST(CalendarStoreChanges, SaveKeepsWhatAnotherProgramChangedMeanwhile)
{
    StoreHome h;
    auto store = h.open();
    CalendarEvent e = block("Call", "2026-07-13 09:00", "2026-07-13 09:30");
    store->save(e, CalendarSpan::ThisEvent);
    // value(0) gives an empty event if the list has none, where an index would be out of range.
    CalendarEvent read = store->events(local("2026-07-13 00:00"), local("2026-07-14 00:00")).value(0);
    // A sync client renames the event and gives it a place while Mirvo holds the old copy.
    const QString path = h.file(e.localIdentifier);
    // The replacement carries a line break, so it renames the event and adds a LOCATION property
    // in one go.
    writeFile(path, readFile(path).replace("SUMMARY:Call", "SUMMARY:Call supplier\r\nLOCATION:Raum 2"));
    read.start = read.start.addSecs(3600);
    read.end = read.end.addSecs(3600);
    // `read` was taken before the rename and has its start and end moved by an hour. The save may
    // write just what the caller changed; writing the whole event would bring back the title
    // "Call" and drop the place.
    store->save(read, CalendarSpan::ThisEvent);
    read.alarmOffsets = { -300 };
    // A second save from the same object, now with an alarm added. It must keep the outside
    // changes as well as the new time from the first save.
    store->save(read, CalendarSpan::ThisEvent);
    // Read by a new store, so the checks see what is in the file and not what the first store
    // remembers: 09:00 plus 3600 seconds gives 10:00.
    const CalendarEvent now = *h.open()->event(e.localIdentifier);
    EXPECT_EQ(now.title, "Call supplier");
    EXPECT_EQ(now.location, "Raum 2");
    EXPECT_EQ(now.start, local("2026-07-13 10:00"));
    EXPECT_EQ(now.alarmOffsets, QList<qint64> { -300 });
}

namespace {
// Another program replaces a file the way sync clients do: a whole new file, written under a hidden
// name beside it, renamed over it.
void replaceFile(const QString &path, const QByteArray &bytes)
{
    // The hidden name is formed from the target's own, so replacing two different files in one
    // folder does not mix up their temporary files.
    const QFileInfo info(path);
    const QString temporary = info.path() + "/." + info.fileName() + ".sync-tmp";
    writeFile(temporary, bytes);
    ASSERT_EQ(::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()), 0);
}

struct RightAfterOwnWrite
{
    const char *name;
    std::function<void(StoreHome &, CalendarStore &, CalendarEvent &)> act;
    // Must be in sorted order, because the test sorts the titles it finds before comparing.
    QStringList titles;
};

class CalendarStoreOwnWrites : public testing::TestWithParam<RightAfterOwnWrite>
{
};
} // namespace

// The store takes its own writes in without reading its folders again; what another program does
// to the same files right after is still seen at the next query.
TEST_P(CalendarStoreOwnWrites, OthersChangesRightAfterAreSeen)
{
    StoreHome h;
    auto store = h.open();
    CalendarEvent e = block("Call", "2026-07-13 09:00", "2026-07-13 09:30");
    // From here on the store knows the file from its own write. What `act` does next comes so soon
    // after that the modification time may hardly differ.
    store->save(e, CalendarSpan::ThisEvent);
    GetParam().act(h, *store, e);
    QStringList titles;
    for (const CalendarEvent &found : store->events(local("2026-07-13 00:00"), local("2026-07-14 00:00")))
        titles << found.title;
    titles.sort();
    EXPECT_EQ(titles, GetParam().titles);
}

INSTANTIATE_TEST_SUITE_P(Changes, CalendarStoreOwnWrites,
    testing::Values(
        RightAfterOwnWrite { "Nothing", [](StoreHome &, CalendarStore &, CalendarEvent &) {}, { "Call" } },
        RightAfterOwnWrite { "ReplacedWithTheSameSize",
            [](StoreHome &h, CalendarStore &, CalendarEvent &e) {
                const QString path = h.file(e.localIdentifier);
                // "Call" and "Cell" are equally long, so the size stays the same and the store has
                // to notice by other signs that the file is a new one.
                replaceFile(path, readFile(path).replace("SUMMARY:Call", "SUMMARY:Cell"));
            },
            { "Cell" } },
        RightAfterOwnWrite { "Removed",
            [](StoreHome &h, CalendarStore &, CalendarEvent &e) {
                ASSERT_TRUE(QFile::remove(h.file(e.localIdentifier)));
            },
            {} },
        RightAfterOwnWrite { "AnotherEventAdded",
            [](StoreHome &h, CalendarStore &, CalendarEvent &) {
                CalendarEvent other = block("Other", "2026-07-13 10:00", "2026-07-13 10:30");
                // A second store on the same root plays the other program; the first store learns
                // of the event only from the folder.
                h.open()->save(other, CalendarSpan::ThisEvent);
            },
            { "Call", "Other" } },
        RightAfterOwnWrite { "OwnRemovalWrittenBack",
            [](StoreHome &h, CalendarStore &store, CalendarEvent &e) {
                const QString path = h.file(e.localIdentifier);
                // Must be read before the removal, which takes the file away. The same bytes then
                // return under the same path, so the store may not go on treating that path as
                // removed.
                const QByteArray bytes = readFile(path);
                ASSERT_EQ(store.events(local("2026-07-13 00:00"), local("2026-07-14 00:00")).size(), 1);
                store.remove(e, CalendarSpan::ThisEvent);
                replaceFile(path, bytes);
            },
            { "Call" } },
        RightAfterOwnWrite { "OwnChangeRemoved",
            [](StoreHome &h, CalendarStore &store, CalendarEvent &e) {
                // Makes sure the store has the event loaded before it is changed, so both its own
                // copy and its own later write must give way to the removal.
                ASSERT_EQ(store.events(local("2026-07-13 00:00"), local("2026-07-14 00:00")).size(), 1);
                e.title = "Call moved";
                store.save(e, CalendarSpan::ThisEvent);
                ASSERT_TRUE(QFile::remove(h.file(e.localIdentifier)));
            },
            {} }),
    [](const testing::TestParamInfo<RightAfterOwnWrite> &param) { return std::string(param.param.name); });

// After creating, changing, splitting and removing events the store answers as a fresh reader of
// the same folder does: the same events, in the same order, with the same identifiers.
TEST(CalendarStoreChanges, OwnWritesLeaveTheStoreAsAFreshOneReadsIt)
{
    // Fixes the zone so that the day limits and the starts compared below do not depend on the
    // machine.
    mirvo::test::ScopedZone zone { "Europe/Berlin" };
    StoreHome h;
    auto store = h.open();
    // Puts the identifiers beside start and title, so a store that shows the right events under
    // wrong or outdated identifiers is caught too.
    const auto describe = [](CalendarStore &s) {
        QStringList out;
        for (const CalendarEvent &e : s.events(local("2026-07-13 00:00"), local("2026-07-20 00:00")))
            out << e.localIdentifier + " " + e.externalIdentifier + " " + e.start.toString(Qt::ISODate) + " "
                    + e.title;
        return out;
    };
    CalendarEvent series = block("Standup", "2026-07-13 09:00", "2026-07-13 09:30");
    // A rule with its default values repeats daily here: the series is on the 13th and each day
    // after it, and the edits below pick single days out of it.
    series.recurrence = mirvo::platform::RecurrenceRule {};
    store->save(series, CalendarSpan::ThisEvent);
    QList<CalendarEvent> blocks;
    // All four blocks have the same start and end, so their order cannot come from the time. The
    // open store has to settle it the way a fresh one does.
    for (const char *title : { "Review", "Call", "Lunch", "Focus" }) {
        CalendarEvent b = block(title, "2026-07-14 11:00", "2026-07-14 12:00");
        store->save(b, CalendarSpan::ThisEvent);
        // Stored after the save, so the copies carry the identifiers that the later change and
        // removal need.
        blocks << b;
    }
    CalendarEvent moved = mirvo::test::occurrenceOn(*store, series, "2026-07-14");
    moved.start = moved.start.addSecs(3600);
    moved.end = moved.end.addSecs(3600);
    store->save(moved, CalendarSpan::ThisEvent);
    CalendarEvent later = mirvo::test::occurrenceOn(*store, series, "2026-07-16");
    later.title = "Standup neu";
    // Splits the series: the 16th and the days after it get the new title, and the old series ends
    // before them.
    store->save(later, CalendarSpan::FutureEvents);
    // The 15th lies before the split and still belongs to the old series, so this leaves a gap
    // between the moved 14th and the 16th.
    store->remove(mirvo::test::occurrenceOn(*store, series, "2026-07-15"), CalendarSpan::ThisEvent);
    store->remove(blocks[1], CalendarSpan::ThisEvent);
    blocks[2].title = "Lunch later";
    store->save(blocks[2], CalendarSpan::ThisEvent);

    const QStringList ours = describe(*store);
    // The whole list is compared before its size, so a failure here shows which events differ.
    EXPECT_EQ(ours, describe(*h.open()));
    EXPECT_EQ(ours.size(), 1 + 1 + 1 + 3 + 3); // 13th, moved 14th, 16th–19th of the split, 3 blocks
    EXPECT_EQ(store->eventsWithExternalIdentifier(later.externalIdentifier).size(), 1);
    EXPECT_TRUE(store->eventsWithExternalIdentifier(blocks[1].externalIdentifier).isEmpty());
}

// A UID in two files of one calendar is named until the store itself removes one of them.
TEST(CalendarStoreChanges, AUidClashGoesWhenTheStoreRemovesOneOfItsFiles)
{
    StoreHome h;
    auto store = h.open();
    CalendarEvent e = block("Call", "2026-07-13 09:00", "2026-07-13 09:30");
    store->save(e, CalendarSpan::ThisEvent);
    // Same bytes and so the same UID, under another file name in the same calendar, which makes it
    // a clash.
    writeFile(h.file("Lokal/mirvo/copy.ics"), readFile(h.file(e.localIdentifier)));
    // The query makes the store look at the copied file, so the clash is known before the warnings
    // are read.
    store->events(local("2026-07-13 00:00"), local("2026-07-14 00:00"));
    ASSERT_EQ(store->warnings().size(), 1);
    EXPECT_TRUE(store->warnings()[0].contains("dieselbe UID")) << store->warnings()[0].toStdString();
    // The clash is reported but hides nothing: both files can still be found under the UID.
    ASSERT_EQ(store->eventsWithExternalIdentifier(e.externalIdentifier).size(), 2);

    // Fetched by local identifier, since the UID fits both files and could not say which of them
    // is to go.
    store->remove(*store->event("Lokal/mirvo/copy.ics"), CalendarSpan::ThisEvent);
    EXPECT_EQ(store->events(local("2026-07-13 00:00"), local("2026-07-14 00:00")).size(), 1);
    // Asked of the same store, which has to withdraw the warning itself once the UID is down to
    // one file.
    EXPECT_TRUE(store->warnings().isEmpty()) << store->warnings().join('\n').toStdString();
    EXPECT_EQ(store->eventsWithExternalIdentifier(e.externalIdentifier).size(), 1);
}
