// What the store writes, compared with checked-in files that peers (khal, vdirsyncer) were shown
// to read. MIRVO_UPDATE_GOLDEN=1 rewrites the expected files after a deliberate change.
#include "StoreTestSupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using mirvo::platform::CalendarEvent;
using mirvo::platform::CalendarSpan;
using mirvo::platform::CalendarStore;
using mirvo::platform::RecurrenceRule;
using mirvo::test::block;
using mirvo::test::local;
using mirvo::test::occurrenceOn;
using mirvo::test::readFile;
using mirvo::test::ScopedZone;
using mirvo::test::StoreHome;

namespace {
// UIDs and time stamps differ from run to run; everything else must not.
QByteArray normalized(QByteArray text, const QStringList &uids)
{
    // Numbers follow the order of the returned events: the first UID becomes UID-1 wherever it
    // occurs, the second UID-2.
    for (qsizetype i = 0; i < uids.size(); ++i)
        text.replace(uids[i].toUtf8(), "UID-" + QByteArray::number(i + 1));
    // The carriage return belongs to the pattern because the lines end in CRLF; it is put back in
    // the replacement. DTSTAMP:20260714T083000Z becomes DTSTAMP:20260101T000000Z.
    static const QRegularExpression stamps(
        QStringLiteral("^(DTSTAMP|LAST-MODIFIED):\\d{8}T\\d{6}Z\r$"), QRegularExpression::MultilineOption);
    return QString::fromUtf8(text).replace(stamps, QStringLiteral("\\1:20260101T000000Z\r")).toUtf8();
}

// One case: the name gives both the test name and the expected file, and the zone is set before
// write runs.
struct GoldenRow
{
    const char *name;
    const char *zone;
    // Writes into the store and returns the events whose files are compared, in order.
    std::function<QList<CalendarEvent>(CalendarStore &)> write;
};

QList<CalendarEvent> plainBlock(CalendarStore &store)
{
    CalendarEvent e = block("Call supplier", "2026-07-14 09:00", "2026-07-14 09:30");
    e.notes = "Zeitblock aus quorvel\nQuelle: Projekte/Plan.md:13";
    e.alarmOffsets = { -300 };
    store.save(e, CalendarSpan::ThisEvent);
    return { e };
}

QList<CalendarEvent> weekdaySeries(CalendarStore &store)
{
    CalendarEvent e = block("Focus", "2026-07-13 08:00", "2026-07-13 10:00");
    RecurrenceRule r;
    r.frequency = RecurrenceRule::Frequency::Weekly;
    r.daysOfWeek = QList<int> { 1, 2, 3, 4, 5 };
    // The end lies after the 08:00 start on 31 July, so that day still belongs to the range.
    r.until = local("2026-07-31 23:59:59");
    e.recurrence = r;
    e.attendees = { { "Anna Beispiel", "anna@example.org", "ACCEPTED" } };
    store.save(e, CalendarSpan::ThisEvent);
    return { e };
}

QList<CalendarEvent> movedAndRemoved(CalendarStore &store)
{
    CalendarEvent e = block("Standup", "2026-07-13 09:00", "2026-07-13 09:15");
    // The rule keeps its defaults, which have to produce the occurrences on 15 and 16 July looked
    // up below.
    e.recurrence = RecurrenceRule {};
    store.save(e, CalendarSpan::ThisEvent);
    CalendarEvent moved = occurrenceOn(store, e, "2026-07-15");
    moved.start = local("2026-07-15 11:00");
    moved.end = local("2026-07-15 11:15");
    store.save(moved, CalendarSpan::ThisEvent);
    store.remove(occurrenceOn(store, e, "2026-07-16"), CalendarSpan::ThisEvent);
    // The series alone is returned, so the moved and the removed day are checked through its one
    // file.
    return { e };
}

QList<CalendarEvent> split(CalendarStore &store)
{
    CalendarEvent e = block("Review", "2026-07-13 16:00", "2026-07-13 17:00");
    e.recurrence = RecurrenceRule {};
    e.recurrence->frequency = RecurrenceRule::Frequency::Weekly;
    store.save(e, CalendarSpan::ThisEvent);
    // The third weekly date after 13 and 20 July. Saving with FutureEvents moves this one and
    // those after it an hour earlier.
    CalendarEvent later = occurrenceOn(store, e, "2026-07-27");
    later.start = local("2026-07-27 15:00");
    later.end = local("2026-07-27 16:00");
    store.save(later, CalendarSpan::FutureEvents);
    // Two events mean two comparisons, with split-series.expected and split-series-2.expected. The
    // first file is read after both saves and so shows what the split left of the old series.
    return { e, later };
}

class CalendarGolden : public testing::TestWithParam<GoldenRow>
{
};
} // namespace

TEST_P(CalendarGolden, WritesTheExpectedFile)
{
    // Set before the store opens and the row writes, so both work in the row's zone. plainBlock
    // runs under two zones to show the difference in the file.
    ScopedZone zone(GetParam().zone);
    StoreHome h;
    auto store = h.open();
    const QList<CalendarEvent> written = GetParam().write(*store);
    // UIDs are gathered before any file is compared, so that a number stands for the same event in
    // each of them.
    QStringList uids;
    for (const CalendarEvent &e : written)
        uids << e.externalIdentifier;
    for (qsizetype i = 0; i < written.size(); ++i) {
        // The first file has no number, the second ends in -2.
        const QString name = QStringLiteral("calendar/golden/%1%2.expected")
                                 .arg(QString::fromLatin1(GetParam().name),
                                     i ? QStringLiteral("-%1").arg(i + 1) : QString());
        const QByteArray actual = normalized(readFile(h.file(written[i].localIdentifier)), uids);
        // The comparison below then reads what was just written, so an update run passes; the
        // changed files need a look of their own.
        if (qEnvironmentVariable("MIRVO_UPDATE_GOLDEN") == "1")
            mirvo::test::writeFile(mirvo::test::testData(name), actual);
        EXPECT_EQ(actual.toStdString(), readFile(mirvo::test::testData(name)).toStdString())
            << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, CalendarGolden,
    testing::Values(GoldenRow { "plain-block", "Europe/Berlin", plainBlock },
        GoldenRow { "plain-block-utc", "UTC", plainBlock },
        GoldenRow { "weekday-series", "Europe/Berlin", weekdaySeries },
        GoldenRow { "moved-and-removed", "Europe/Berlin", movedAndRemoved },
        GoldenRow { "split-series", "America/New_York", split }),
    [](const testing::TestParamInfo<GoldenRow> &row) {
        // GoogleTest does not allow hyphens in test names: plain-block-utc runs as plainblockutc,
        // while the file keeps the hyphens.
        return QString::fromLatin1(row.param.name).remove('-').toStdString();
    });
