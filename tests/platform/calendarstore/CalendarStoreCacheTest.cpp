// The cache of event files between processes: a store that takes its files' summaries from an
// earlier run answers exactly as one that reads every file, and a file changed behind the cache is
// read again however little of its status changed.
#include "StoreTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using mirvo::platform::CalendarEvent;
using mirvo::platform::CalendarStore;
using mirvo::platform::UnreadableItem;
using mirvo::test::local;
using mirvo::test::readFile;
using mirvo::test::ScopedEnv;
using mirvo::test::ScopedZone;
using mirvo::test::StoreHome;
using mirvo::test::writeFile;

namespace {

// Shared by the parameterised suites below; it works for any row type with a `name` that converts
// to std::string. The names become part of the test names, so they must be unique within a suite
// and hold no spaces.
template<typename Row> std::string nameOf(const testing::TestParamInfo<Row> &row)
{
    return row.param.name;
}

// `events` must already end in CRLF, since END:VCALENDAR follows it directly. An empty `events`
// gives a calendar without components.
QByteArray calendarOf(const QByteArray &events)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other program//EN\r\n" + events + "END:VCALENDAR\r\n";
}

// One VEVENT; `lines` are its properties after UID and DTSTAMP, each ending in CRLF.
QByteArray vevent(const QByteArray &uid, const QByteArray &lines)
{
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\n" + lines + "END:VEVENT\r\n";
}

// The times go into the file as they are: 20260713T090000 is a floating time, 20261201T100000Z is
// in UTC. Here the caller decides whether an event moves with the zone of the run.
QByteArray single(
    const QByteArray &uid, const QByteArray &start, const QByteArray &end, const QByteArray &title)
{
    return calendarOf(vevent(uid, "DTSTART:" + start + "\r\nDTEND:" + end + "\r\nSUMMARY:" + title + "\r\n"));
}

// Every file of the mixed store, by local identifier. Times are floating (read on the system
// clock) unless they say otherwise.
const std::vector<std::pair<QString, QByteArray>> &mixedStore()
{
    // Built once and handed out by reference, so the fixture that writes the files and the test
    // that counts them work from the same list. A file added here changes the count of readable
    // ones as well.
    static const std::vector<std::pair<QString, QByteArray>> files {
        { "Lokal/mirvo/in-range.ics", single("in", "20260713T090000", "20260713T093000", "In range") },
        { "Lokal/mirvo/long-ago.ics", single("ago", "20260302T100000", "20260302T110000", "Long ago") },
        { "Lokal/mirvo/far-ahead.ics", single("ahead", "20261201T100000Z", "20261201T110000Z", "Far ahead") },
        { "Lokal/mirvo/all-day.ics",
            calendarOf(vevent("allday",
                "DTSTART;VALUE=DATE:20260714\r\nDTEND;VALUE=DATE:20260715\r\nSUMMARY:Ganztägig\r\n")) },
        { "Lokal/mirvo/weekly-open.ics",
            calendarOf(vevent("weekly",
                "DTSTART:20260105T080000\r\nDTEND:20260105T083000\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:Weekly "
                "open\r\n")) },
        { "Lokal/mirvo/ended-until.ics",
            calendarOf(vevent("until",
                "DTSTART:20260110T120000\r\nDTEND:20260110T130000\r\nRRULE:FREQ=DAILY;UNTIL="
                "20260201T235959Z\r\n"
                "SUMMARY:Ended January\r\n")) },
        { "Lokal/mirvo/count-five.ics",
            calendarOf(vevent("count5",
                "DTSTART:20260710T070000Z\r\nDTEND:20260710T071500Z\r\nRRULE:FREQ=DAILY;COUNT=5\r\n"
                "SUMMARY:Count five\r\n")) },
        { "Lokal/mirvo/count-past.ics",
            calendarOf(vevent("countpast",
                "DTSTART:20260202T150000\r\nDTEND:20260202T160000\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n"
                "SUMMARY:Count past\r\n")) },
        // A series that ended in May, one of whose occurrences was moved into July.
        { "Lokal/mirvo/moved-in.ics",
            calendarOf(vevent("movedin",
                           "DTSTART:20260504T100000\r\nDTEND:20260504T110000\r\n"
                           "RRULE:FREQ=WEEKLY;UNTIL=20260525T235959Z\r\nSUMMARY:Spring series\r\n")
                + vevent("movedin",
                    "RECURRENCE-ID:20260511T100000\r\nDTSTART:20260713T140000\r\nDTEND:20260713T150000\r\n"
                    "SUMMARY:Moved into July\r\n")) },
        // A series whose occurrence of 13 July was moved to September.
        { "Lokal/mirvo/moved-out.ics",
            calendarOf(vevent("movedout",
                           "DTSTART:20260601T160000\r\nDTEND:20260601T170000\r\nRRULE:FREQ=WEEKLY\r\n"
                           "SUMMARY:Summer series\r\n")
                + vevent("movedout",
                    "RECURRENCE-ID:20260713T160000\r\nDTSTART:20260901T160000\r\nDTEND:20260901T170000\r\n"
                    "SUMMARY:Moved to September\r\n")) },
        // So many occurrences that the expansion stops part of the way: a warning over any range
        // from its start on.
        { "Lokal/mirvo/every-minute.ics",
            calendarOf(vevent("minutely",
                "DTSTART:20260601T000000Z\r\nDTEND:20260601T000030Z\r\nRRULE:FREQ=MINUTELY;COUNT=100000\r\n"
                "SUMMARY:Every minute\r\n")) },
        { "Lokal/mirvo/broken.ics", "<html>502 Bad Gateway</html>\n" },
        { "Lokal/mirvo/clash-a.ics", single("twice", "20260402T090000", "20260402T100000", "Clash A") },
        { "Lokal/mirvo/clash-b.ics", single("twice", "20260403T090000", "20260403T100000", "Clash B") },
        { "Lokal/mirvo/export.ics",
            calendarOf(
                vevent("first", "DTSTART:20260210T090000\r\nDTEND:20260210T100000\r\nSUMMARY:First\r\n")
                + vevent(
                    "second", "DTSTART:20260211T090000\r\nDTEND:20260211T100000\r\nSUMMARY:Second\r\n")) },
        { "Lokal/mirvo/todo.ics", calendarOf("BEGIN:VTODO\r\nUID:t1\r\nSUMMARY:Milch\r\nEND:VTODO\r\n") },
        { "Büro/arbeit/meeting.ics", single("meeting", "20260713T110000", "20260713T120000", "Meeting") },
        // The same UID as in the other calendar: one invitation in both, no clash.
        { "Büro/arbeit/in-range.ics", single("in", "20260713T090000", "20260713T093000", "In range too") },
    };
    return files;
}

// Everything a reader learns from one query, one line per event, then the warnings and the
// unreadable files.
std::string answer(CalendarStore &store, const QDateTime &from, const QDateTime &to)
{
    // The lines keep the order in which the store returns its events, so two stores with the same
    // events in a different order compare as different.
    QStringList out;
    for (const CalendarEvent &e : store.events(from, to))
        out << QStringList { e.calendarIdentifier, e.localIdentifier, e.externalIdentifier, e.title,
            e.start.toString(Qt::ISODate), e.end.toString(Qt::ISODate),
            e.occurrenceDate.toString(Qt::ISODate), e.allDay ? "all day" : "", e.detached ? "detached" : "" }
                   .join(" | ");
    // Taken after the query, because a warning can come up while the events of a range are worked
    // out, as with the series that repeats each minute.
    out << store.warnings();
    for (const UnreadableItem &item : store.unreadable())
        out << "unreadable " + item.path;
    return out.join('\n').toStdString();
}

struct Range
{
    const char *name;
    const char *from;
    const char *to;
};

// The ranges look at the edges of what a summary has to know. ended-until runs daily from 10
// January to 1 February, so 20 January lies well inside it though far from its DTSTART. count-five
// starts on 10 July and has its fifth and last occurrence on the 14th, so the 15th must not show
// it. 1 September is reached only by the moved occurrence of moved-out and by the open weekly
// series.
const Range kRanges[] = {
    { "DayOfMostEvents", "2026-07-13 00:00", "2026-07-14 00:00" },
    { "WeekOfMostEvents", "2026-07-13 00:00", "2026-07-20 00:00" },
    { "BeforeEverything", "2025-06-01 00:00", "2025-06-02 00:00" },
    { "DayOfAnEndedSeries", "2026-01-20 00:00", "2026-01-21 00:00" },
    { "DayOfAPastSingle", "2026-03-02 00:00", "2026-03-03 00:00" },
    { "DayAfterTheCountEnds", "2026-07-15 00:00", "2026-07-16 00:00" },
    { "DayOfTheMovedOccurrence", "2026-09-01 00:00", "2026-09-02 00:00" },
    { "FarDay", "2027-03-01 00:00", "2027-03-02 00:00" },
};

struct Zones
{
    const char *name;
    const char *writer; // the zone of the run that leaves the cache
    const char *reader; // the zone of the run that takes it
};

// GoogleTest finds this by argument-dependent lookup. Without it a row would be printed as raw
// bytes, pointer values included, which differ from run to run.
void PrintTo(const Zones &z, std::ostream *os)
{
    *os << z.name;
}

class CalendarStoreCache : public testing::TestWithParam<Zones>
{
protected:
    void SetUp() override
    {
        // The files are written before any store is opened, so the first run finds the complete
        // set.
        for (const auto &[id, bytes] : mixedStore())
            writeFile(h.file(id), bytes);
        writeFile(h.root + "/Büro/arbeit/displayname", "Arbeit");
    }

    // A store that reads every file: its configuration folder holds no cache.
    std::unique_ptr<CalendarStore> uncached(const QString &folder = QStringLiteral("config-without-cache"))
    {
        // The folder is emptied on each call, so a cache left by the previous call cannot be
        // picked up. A store that must stay undisturbed while others are opened needs a folder
        // name of its own.
        const QString config = h.home.filePath(folder);
        QDir(config).removeRecursively();
        // The variable is set just for the time of h.open() and gone when the function returns, so
        // cached and uncached stores can live side by side in one test.
        ScopedEnv env("MIRVO_CONFIG_DIR", config.toUtf8());
        return h.open();
    }
    std::unique_ptr<CalendarStore> cached()
    {
        ScopedEnv env("MIRVO_CONFIG_DIR", withCache.toUtf8());
        return h.open();
    }

    StoreHome h;
    // Must stay below `h`, whose home folder it is built from: members are initialised in the
    // order of their declaration.
    QString withCache = h.home.filePath("config");
};

} // namespace

TEST_P(CalendarStoreCache, AnswersAsAStoreThatReadsEveryFile)
{
    {
        // The block ends the writer's zone before the reader's begins. The store is a temporary
        // and is gone at the end of the next statement, so what passes to the reader is what it
        // left on disk.
        ScopedZone zone(GetParam().writer);
        cached()->events(local("2026-07-13 00:00"), local("2026-07-14 00:00"));
    }
    ScopedZone zone(GetParam().reader);
    // mixedStore() holds 18 files and broken.ics cannot be read, which leaves 17. The check below
    // is a strict less-than, so a store that took nothing from the cache fails it.
    const int readable = int(mixedStore().size()) - 1;
    // Stores that live on, asked every range in turn (a warning once found stays).
    auto throughout = cached();
    // Needs its own folder: the loop calls uncached() again and again, and each call deletes the
    // default one.
    auto plainThroughout = uncached("config-of-a-plain-store");
    for (const Range &r : kRanges) {
        SCOPED_TRACE(r.name);
        const QDateTime from = local(r.from);
        const QDateTime to = local(r.to);
        // Worked out anew for each range, since this store must carry no warnings over from a
        // range asked before.
        const std::string expected = answer(*uncached(), from, to);
        auto fresh = cached();
        EXPECT_EQ(answer(*fresh, from, to), expected);
        // Only the broken file, which is never taken from the cache, and those the range reaches.
        EXPECT_LT(fresh->filesRead(), readable);
        // The two long-lived stores are compared with each other and not with `expected`, because
        // they still hold warnings from earlier ranges that a store just opened does not have.
        EXPECT_EQ(answer(*throughout, from, to), answer(*plainThroughout, from, to));
    }
    // What needs a file's contents reads it when the cache stood in for it.
    auto fresh = cached();
    auto plain = uncached();
    // This range lies before the earliest DTSTART in the set, 5 January 2026, so the query itself
    // gives the cached store no event to load. The lookups that follow then have to fetch contents
    // that were left unread.
    EXPECT_EQ(answer(*fresh, local("2025-06-01 00:00"), local("2025-06-02 00:00")),
        answer(*plain, local("2025-06-01 00:00"), local("2025-06-02 00:00")));
    // "ago" and "countpast" are over long before July, "twice" is in two files of one calendar,
    // and "in" is in one file in each of two calendars.
    for (const char *uid : { "ago", "countpast", "twice", "in" }) {
        QStringList ours, theirs;
        for (const CalendarEvent &e : fresh->eventsWithExternalIdentifier(uid))
            ours << e.localIdentifier + " " + e.title + " " + e.start.toString(Qt::ISODate);
        for (const CalendarEvent &e : plain->eventsWithExternalIdentifier(uid))
            theirs << e.localIdentifier + " " + e.title + " " + e.start.toString(Qt::ISODate);
        EXPECT_EQ(ours, theirs) << uid;
        // Two stores that both find nothing would also agree, so the lists must hold something.
        EXPECT_FALSE(ours.isEmpty()) << uid;
    }
    // The same check by local identifier: the title has to come from the file even though the
    // series ended in February.
    const std::optional<CalendarEvent> ended = fresh->event("Lokal/mirvo/ended-until.ics");
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->title, "Ended January");
    EXPECT_EQ(ended->start, plain->event("Lokal/mirvo/ended-until.ics")->start);
}

// Floating times make the zone matter. 09:00 on 13 July is 07:00 UTC in Berlin (UTC+2) but 19:00
// UTC on 12 July in Kiritimati (UTC+14). Kiritimati and Pago Pago (UTC-11) are 25 hours apart, so
// there an event shifts by more than a day between the two runs. A cache that kept such times as
// fixed instants would miss events at the edge of a range.
INSTANTIATE_TEST_SUITE_P(Zones, CalendarStoreCache,
    testing::Values(Zones { "SameZone", "Europe/Berlin", "Europe/Berlin" },
        Zones { "ReadFourteenHoursAhead", "Europe/Berlin", "Pacific/Kiritimati" },
        Zones { "ReadADayBehind", "Pacific/Kiritimati", "Pacific/Pago_Pago" }),
    nameOf<Zones>);

namespace {

// The status of a file set back to what it was: only the change time still tells.
void setModifiedBack(const QString &path, const struct stat &before)
{
    // The first entry is the access time, which UTIME_OMIT leaves alone. The second puts the
    // modification time back to the nanosecond, so a store that looks at fractions of a second
    // sees no difference either.
    const struct timespec times[2] = { { 0, UTIME_OMIT }, before.st_mtim };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// `struct` is needed in the return type because stat is also the name of a function. A failure is
// noted with EXPECT, as ASSERT cannot be used in a function that returns a value.
struct stat statOf(const QString &path)
{
    struct stat st = {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st;
}

struct Change
{
    const char *name;
    void (*apply)(const QString &path); // the file in range, titled "Alpha"
    QStringList titles; // on the day afterwards
    // Counted before any range is asked for, so it shows what the scan itself had to read: 1 for a
    // file that no longer matches its cache entry, 0 when the file is simply gone.
    int readAtScan; // files read when the store first looks
};

void PrintTo(const Change &c, std::ostream *os)
{
    *os << c.name;
}

// Each row leaves a different trace in the file's status, from the change time alone to a new
// inode or no file at all. The names put in for "Alpha" also have five letters, so the size gives
// nothing away.
const Change kChanges[] = {
    { "SameSizeSameModificationTime",
        [](const QString &path) {
            // Must be taken before the file is written, as writing moves the modification time
            // that is put back afterwards.
            const struct stat before = statOf(path);
            QByteArray bytes = readFile(path);
            writeFile(path, bytes.replace("Alpha", "Omega"));
            setModifiedBack(path, before);
            // Guards the row itself: should size or inode differ, the test would pass without
            // showing that the change time is looked at.
            ASSERT_EQ(statOf(path).st_size, before.st_size);
            ASSERT_EQ(statOf(path).st_ino, before.st_ino);
        },
        { "Omega" }, 1 },
    { "ReplacedByAnotherFile",
        [](const QString &path) {
            const struct stat before = statOf(path);
            QByteArray bytes = readFile(path);
            const QString beside = path + ".new";
            writeFile(beside, bytes.replace("Alpha", "Gamma"));
            // The time is set on the new file before the rename, so the path never shows a
            // different modification time.
            setModifiedBack(beside, before);
            ASSERT_EQ(
                ::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()), 0);
            // Both files existed at once before the rename, so their inodes must differ. With size
            // and modification time equal, this and the change time are what tell the two apart.
            ASSERT_NE(statOf(path).st_ino, before.st_ino);
        },
        { "Gamma" }, 1 },
    { "PermissionsChanged",
        [](const QString &path) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0); },
        { "Alpha" }, 1 },
    { "Removed", [](const QString &path) { ASSERT_TRUE(QFile::remove(path)); }, {}, 0 },
    { "Broken", [](const QString &path) { writeFile(path, "<html>502 Bad Gateway</html>\n"); }, {}, 1 },
};

class ChangedBehindTheCache : public testing::TestWithParam<Change>
{
protected:
    void SetUp() override
    {
        writeFile(target, single("target", "20260713T090000", "20260713T093000", "Alpha"));
        // Five more files that no row touches. They make the count meaningful: a store that threw
        // the whole cache away would read them too and exceed the expected 1 or 0.
        for (int i = 0; i < 5; ++i)
            writeFile(h.file(QString("Lokal/mirvo/other-%1.ics").arg(i)),
                single("other" + QByteArray::number(i), "20260302T100000", "20260302T110000", "Other"));
        ::chmod(QFile::encodeName(target).constData(), 0644);
        // This run leaves the cache the test starts from. The mode was set to 0644 just before, so
        // the change to 0600 in one of the rows is a real one and comes after the cache was
        // written.
        h.open()->events(local("2026-07-13 00:00"), local("2026-07-14 00:00"));
    }
    QStringList titlesOnTheDay(CalendarStore &store)
    {
        QStringList out;
        for (const CalendarEvent &e : store.events(local("2026-07-13 00:00"), local("2026-07-14 00:00")))
            out << e.title;
        return out;
    }

    StoreHome h;
    // Constructed before SetUp() runs and kept for the whole test, so the run that leaves the
    // cache and those that use it read the floating times alike.
    ScopedZone zone { "Europe/Berlin" };
    QString target = h.file("Lokal/mirvo/target.ics");
};

} // namespace

TEST_P(ChangedBehindTheCache, IsReadAgainAndTheCacheFollows)
{
    GetParam().apply(target);
    auto store = h.open();
    // Makes the store look at its files without asking for a range. The count must be checked
    // before titlesOnTheDay(), which may read more files to get at their contents.
    store->unreadable();
    EXPECT_EQ(store->filesRead(), GetParam().readAtScan);
    EXPECT_EQ(titlesOnTheDay(*store), GetParam().titles);
    // The next run finds the cache rewritten: nothing to read but what cannot be read.
    auto next = h.open();
    const QList<UnreadableItem> unreadable = next->unreadable();
    // One read for the broken file, which is tried again in each run, and none in the other rows.
    // `store` is still open here, so the cache must have been rewritten before its end.
    EXPECT_EQ(next->filesRead(), unreadable.size());
    EXPECT_EQ(titlesOnTheDay(*next), GetParam().titles);
}

TEST_F(ChangedBehindTheCache, ANewFileIsRead)
{
    writeFile(h.file("Lokal/mirvo/new.ics"), single("new", "20260713T120000", "20260713T130000", "New"));
    auto store = h.open();
    store->unreadable();
    EXPECT_EQ(store->filesRead(), 1);
    // The order is not that of the start times: New begins at 12:00 and Alpha at 09:00. new.ics
    // comes before target.ics by name.
    EXPECT_EQ(titlesOnTheDay(*store), (QStringList { "New", "Alpha" }));
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangedBehindTheCache, testing::ValuesIn(kChanges), nameOf<Change>);

namespace {

struct Damage
{
    const char *name;
    // Gets the path of the cache file and the home folder. A row uses the one it needs: four
    // change the file, the last works through the folder.
    void (*apply)(const QString &cacheFile, const StoreHome &h);
};

void PrintTo(const Damage &d, std::ostream *os)
{
    *os << d.name;
}

// In each row the cache must be dropped as a whole. CutShort and Empty lose data, NotOurs is a
// readable file of another format, and OfAnotherRoot is a sound cache for different calendars.
const Damage kDamages[] = {
    { "CutShort",
        [](const QString &file, const StoreHome &) {
            const QByteArray bytes = readFile(file);
            writeFile(file, bytes.left(bytes.size() / 2));
        } },
    { "OneByteChanged",
        [](const QString &file, const StoreHome &) {
            QByteArray bytes = readFile(file);
            // Flips a single bit in the middle and keeps the length, so neither the size nor the
            // beginning of the file shows the damage; the contents have to be checked.
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x10);
            writeFile(file, bytes);
        } },
    { "Empty", [](const QString &file, const StoreHome &) { writeFile(file, QByteArray()); } },
    { "NotOurs", [](const QString &file, const StoreHome &) { writeFile(file, "{\"calendars\": []}\n"); } },
    { "OfAnotherRoot",
        [](const QString &, const StoreHome &h) {
            const QString other = h.home.filePath("other-calendars");
            writeFile(
                other + "/Lokal/mirvo/a.ics", single("a", "20260713T090000", "20260713T093000", "Else"));
            // Runs a store for a second root while MIRVO_CONFIG_DIR still names the same folder,
            // so it keeps its cache where the first root has its own.
            CalendarStore(other).events(local("2026-07-13 00:00"), local("2026-07-14 00:00"));
        } },
};

class DamagedCache : public testing::TestWithParam<Damage>
{
protected:
    StoreHome h;
    ScopedZone zone { "Europe/Berlin" };
    QString config = h.home.filePath("config");
    // Depends on `config`, which depends on `h`, so the three must stay in this order. Unlike the
    // fixture above it holds the variable for the whole test, and all stores share one cache
    // folder.
    ScopedEnv configEnv { "MIRVO_CONFIG_DIR", config.toUtf8() };
};

} // namespace

TEST_P(DamagedCache, IsIgnoredAndWrittenAnew)
{
    // Four events that do not overlap: i = 0 gives 01:00 to 01:30 and i = 3 gives 04:00 to 04:30.
    for (int i = 0; i < 4; ++i)
        writeFile(h.file(QString("Lokal/mirvo/e%1.ics").arg(i)),
            single("e" + QByteArray::number(i), "20260713T0" + QByteArray::number(i + 1) + "0000",
                "20260713T0" + QByteArray::number(i + 1) + "3000", "Event " + QByteArray::number(i)));
    const QDateTime from = local("2026-07-13 00:00");
    const QDateTime to = local("2026-07-14 00:00");
    const std::string expected = answer(*h.open(), from, to);
    // Three line breaks join four lines, one for each event. A warning or an unreadable file would
    // add a line, so this also shows that the starting point has neither.
    ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n'), 3) << expected;
    // Looks for whatever single file is there and does not name it, so the cache file may be
    // renamed without touching the test. Hidden files are included, which also catches a temporary
    // file left behind.
    const QStringList files = QDir(config).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(files.size(), 1);
    const QString cacheFile = config + '/' + files.front();

    GetParam().apply(cacheFile, h);
    auto store = h.open();
    EXPECT_EQ(answer(*store, from, to), expected);
    // All four files are read: with any entry still taken from the damaged cache the count would
    // be lower.
    EXPECT_EQ(store->filesRead(), 4);
    auto next = h.open();
    next->unreadable();
    // Checked before the events are asked for, since answering may need contents that the cache
    // does not hold.
    EXPECT_EQ(next->filesRead(), 0);
    EXPECT_EQ(answer(*next, from, to), expected);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedCache, testing::ValuesIn(kDamages), nameOf<Damage>);

TEST(CalendarStoreCacheFolder, IsTheConfigurationFolderAndForTheUserAlone)
{
    for (const bool configured : { true, false }) {
        SCOPED_TRACE(configured ? "MIRVO_CONFIG_DIR" : "default");
        StoreHome h;
        const QString config = configured ? h.home.filePath("elsewhere") : h.home.filePath(".config/mirvo");
        // Holds the variable only in the round that sets it. It ends with the round, so the second
        // one runs on the default folder.
        std::optional<ScopedEnv> env;
        if (configured)
            env.emplace("MIRVO_CONFIG_DIR", config.toUtf8());
        writeFile(h.file("Lokal/mirvo/a.ics"), single("a", "20260713T090000", "20260713T093000", "A"));
        h.open()->events(local("2026-07-13 00:00"), local("2026-07-14 00:00"));

        const QFileInfoList files = QDir(config).entryInfoList(QDir::Files | QDir::Hidden);
        ASSERT_EQ(files.size(), 1);
        // The cache repeats what is in the calendars, so neither the group nor others may read it.
        EXPECT_EQ(files.front().permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
        // Nothing was added to the calendar folder, which other programs sync.
        EXPECT_EQ(h.entries(), QStringList { "a.ics" });
        auto next = h.open();
        next->unreadable();
        // No read in a second run proves that the file found above is the one the store takes its
        // summaries from.
        EXPECT_EQ(next->filesRead(), 0);
    }
}
