// Time blocks moved in the planning views, carried by vdirsyncer to a CalDAV server (Radicale on
// loopback) and back into a fresh calendar folder: what the store reads there, what khal lists
// there and what the task lines' markers find there is what it was before the trip.
#include "TaskRig.h"

#include "core/appstate/BlockEdits.h"
#include "core/appstate/TimeBlocking.h"
#include "support/Khal.h"
#include "support/Radicale.h"
#include "support/Vdirsyncer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

using namespace mirvo;
using mirvo::test::local;
using mirvo::test::TaskRig;
using Span = platform::CalendarSpan;

namespace {

QString stamp(const QDateTime &at)
{
    return at.isValid() ? at.toString(Qt::ISODate) : QStringLiteral("-");
}

QString numbers(const std::optional<QList<int>> &list)
{
    if (!list)
        return QStringLiteral("-");
    QStringList out;
    for (int n : *list)
        out << QString::number(n);
    return out.join(u',');
}

// Everything of an event a round trip must keep, on one line; the file it is in may be named anew.
QString described(const platform::CalendarEvent &e)
{
    QString rule = QStringLiteral("once");
    if (const auto &r = e.recurrence) {
        rule = QStringLiteral("freq %1/%2 days %3 until %4 count %5")
                   .arg(int(r->frequency))
                   .arg(r->interval)
                   .arg(numbers(r->daysOfWeek), stamp(r->until.value_or(QDateTime())))
                   .arg(r->count);
    }
    QStringList alarms;
    for (qint64 offset : e.alarmOffsets)
        alarms << QString::number(offset);
    return QStringLiteral("%1 | %2 | %3 – %4 | %5 | occurrence %6%7 | alarms %8 | notes %9")
        .arg(e.externalIdentifier, e.title, stamp(e.start), stamp(e.end), rule, stamp(e.occurrenceDate),
            e.detached ? QStringLiteral(" (moved alone)") : QString(), alarms.join(u','),
            QString(e.notes).replace(u'\n', QStringLiteral("\\n")));
}

QStringList described(const QList<platform::CalendarEvent> &events)
{
    QStringList out;
    for (const platform::CalendarEvent &e : events)
        out << described(e);
    std::sort(out.begin(), out.end());
    return out;
}

// The identifiers the lines' event markers store.
QStringList markers(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("<!-- evt:(\\S+) -->"));
    QStringList out;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

QStringList khalList(const mirvo::test::TempHome &home, const QString &calendar)
{
    // khal keeps an index of what it read; a fresh folder is read into a fresh index.
    QFile::remove(home.filePath("khal/khal.db"));
    const mirvo::test::Khal khal(home, calendar);
    if (!khal.installed())
        return { "khal is not installed" };
    return khal.list("2026-07-13", "56d");
}

} // namespace

TEST(BlockRoundTripTest, MovedBlocksComeBackFromACalDavServerUnchanged)
{
    TaskRig rig;
    const mirvo::test::TempHome &home = rig.home.home;
    const mirvo::test::Radicale server(home);
    if (!server.installed())
        GTEST_SKIP() << "radicale is not installed";
    const QString folder = rig.home.root + "/Lokal/mirvo";
    const mirvo::test::Vdirsyncer up(home, "up", folder, server.calendarUrl());
    if (!up.installed())
        GTEST_SKIP() << "vdirsyncer is not installed";
    ASSERT_TRUE(server.running());

    rig.write(
        "Plan.md", "- [ ] Call supplier >2026-07-14 09:00-09:30\n- [ ] Focus >2026-07-13 08:00-10:00\n");
    rig.reindex();
    TimeBlocking &blocking = rig.state->timeBlocking();
    BlockEdits &edits = rig.state->blockEdits();
    blocking.blockTask(TimeBlocking::dragToken(rig.task("Plan.md", 0)), local("2026-07-14 09:00"));
    blocking.blockTask(TimeBlocking::dragToken(rig.task("Plan.md", 1)), local("2026-07-13 08:00"));
    const QStringList linked = markers(rig.read("Plan.md"));
    ASSERT_EQ(linked.size(), 2);

    // The single block moved to another day and hour.
    edits.moveEvent(*rig.service->findEvent(linked[0]), local("2026-07-15 11:00"));
    // The other block repeats weekly until the end of August; one occurrence is moved alone, one
    // removed, and from the 27th on the series moves an hour later.
    const platform::CalendarEvent focus = *rig.service->findEvent(linked[1]);
    edits.updateEventDetails(focus, focus.title, focus.start, focus.end, std::nullopt, Span::ThisEvent,
        RecurrenceEdit { BlockRepeat::Weekly, QDate(2026, 8, 31) });
    const QString series = focus.externalIdentifier;
    edits.moveEvent(*rig.service->occurrence(series, QDate(2026, 7, 20)), local("2026-07-20 10:30"));
    EXPECT_TRUE(
        rig.service->deleteEvent(*rig.service->occurrence(series, QDate(2026, 8, 3)), Span::ThisEvent).ok());
    edits.moveEvent(
        *rig.service->occurrence(series, QDate(2026, 7, 27)), local("2026-07-27 09:00"), Span::FutureEvents);
    rig.reindex();

    const QDateTime from = local("2026-07-13 00:00");
    const QDateTime to = local("2026-09-07 00:00");
    const QStringList before = described(rig.service->store().events(from, to));
    // Two series (the old one ending before the 27th), the single block; the 3rd of August is gone.
    ASSERT_EQ(before.size(), 8) << before.join('\n').toStdString();
    const QStringList linkedNow = markers(rig.read("Plan.md"));
    ASSERT_EQ(linkedNow.size(), 2);
    QStringList markedBefore;
    for (const QString &id : linkedNow)
        markedBefore << described(*rig.service->findEvent(id));
    const QStringList listedBefore = khalList(home, folder);

    ASSERT_TRUE(up.sync());
    rig.settle();
    // Nothing is read from the old folder again: the state is gone and so is the folder.
    rig.state.reset();
    rig.source.reset();
    rig.service.reset();
    ASSERT_TRUE(QDir(folder).removeRecursively());

    const QString freshRoot = home.filePath("fresh");
    const QString fresh = freshRoot + "/Lokal/mirvo";
    mirvo::test::writeFile(fresh + "/displayname", "Mirvo");
    const mirvo::test::Vdirsyncer down(home, "down", fresh, server.calendarUrl());
    ASSERT_TRUE(down.sync());

    CalendarService service(std::make_shared<platform::CalendarStore>(freshRoot));
    EXPECT_EQ(described(service.store().events(from, to)), before);
    QStringList markedAfter;
    for (const QString &id : linkedNow) {
        const auto found = service.findEvent(id);
        markedAfter << (found ? described(*found) : "nothing found for " + id);
    }
    EXPECT_EQ(markedAfter, markedBefore);
    EXPECT_EQ(khalList(home, fresh), listedBefore);
    EXPECT_TRUE(service.store().warnings().isEmpty()) << service.store().warnings().join('\n').toStdString();
}
