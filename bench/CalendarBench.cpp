// The calendar store under a realistic load: 2,000 events, 50 of them repeating series, spread over
// a year around today.
//
//   CalendarBench                       Google Benchmark runs (day's events warm, first read cold,
//                                       a block made and removed again);
//                                       MIRVO_BENCH_CALENDAR_DIR=<dir> measures a store made before
//   CalendarBench --generate <dir> [n]  only writes the store into <dir> (for the khal comparison):
//                                       n events (2,000 unless given), one in forty a series
//   CalendarBench --first-read <dir>    one read of today's events in this fresh process, then exits
#include "core/calendar/CalendarService.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/calendarstore/LocalTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using mirvo::CalendarService;
using mirvo::platform::CalendarEvent;
using mirvo::platform::CalendarSpan;
using mirvo::platform::CalendarStore;
using mirvo::platform::LocalTime;
using mirvo::platform::RecurrenceRule;

namespace {
constexpr int kEvents = 2000;
constexpr int kEventsPerSeries = 40;

void generate(const QString &root, int events = kEvents)
{
    const int series = events / kEventsPerSeries;
    CalendarStore store(root);
    if (!store.hasAccess())
        return;
    QRandomGenerator random(42);
    const QDate today = QDate::currentDate();
    for (int i = 0; i < events; ++i) {
        CalendarEvent e;
        e.calendarIdentifier = QStringLiteral("Lokal/mirvo");
        e.title = QStringLiteral("Termin %1").arg(i);
        e.notes = QStringLiteral("Zeitblock aus quorvel\nQuelle: Projekte/Plan.md:%1").arg(i + 1);
        const bool repeating = i < series;
        const QDate day
            = today.addDays(repeating ? -int(random.bounded(365)) : int(random.bounded(365)) - 182);
        const QTime time(7 + int(random.bounded(12)), int(random.bounded(4)) * 15);
        e.start = LocalTime::at(day, time);
        e.end = e.start.addSecs(60 * (15 + 15 * int(random.bounded(4))));
        e.alarmOffsets = { -300 };
        if (repeating) {
            RecurrenceRule r;
            switch (i % 4) {
            case 0:
                r.frequency = RecurrenceRule::Frequency::Daily;
                break;
            case 1:
                r.frequency = RecurrenceRule::Frequency::Weekly;
                r.daysOfWeek = QList<int> { 1, 2, 3, 4, 5 };
                break;
            case 2:
                r.frequency = RecurrenceRule::Frequency::Weekly;
                break;
            default:
                r.frequency = RecurrenceRule::Frequency::Monthly;
                break;
            }
            e.recurrence = r;
        }
        store.save(e, CalendarSpan::ThisEvent);
        if (repeating && i % 5 == 0) {
            // A few series carry a moved and a removed occurrence.
            const QList<CalendarEvent> later = store.events(e.start.addDays(7), e.start.addDays(40));
            for (int k = 0; k < 2 && k < later.size(); ++k) {
                CalendarEvent o = later[k];
                if (o.externalIdentifier != e.externalIdentifier)
                    continue;
                if (k == 0) {
                    o.start = o.start.addSecs(3600);
                    o.end = o.end.addSecs(3600);
                    store.save(o, CalendarSpan::ThisEvent);
                } else {
                    store.remove(o, CalendarSpan::ThisEvent);
                }
            }
        }
    }
}

// A store generated for this run, or the one MIRVO_BENCH_CALENDAR_DIR names (made by --generate).
struct Fixture
{
    QTemporaryDir dir;
    QString root = qEnvironmentVariable("MIRVO_BENCH_CALENDAR_DIR");
    Fixture()
    {
        qputenv("XDG_STATE_HOME", dir.filePath(QStringLiteral("state")).toUtf8());
        if (root.isEmpty()) {
            root = dir.filePath(QStringLiteral("calendars"));
            generate(root);
        }
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_DayEventsUnchanged(benchmark::State &state)
{
    CalendarService service(std::make_shared<CalendarStore>(fixture().root));
    const QDate today = QDate::currentDate();
    qsizetype found = service.events(today).size(); // parse once
    for (auto _ : state)
        found = service.events(today).size();
    state.counters["events"] = double(found);
}
BENCHMARK(BM_DayEventsUnchanged)->Unit(benchmark::kMillisecond);

void BM_FirstRead(benchmark::State &state)
{
    const QDate today = QDate::currentDate();
    qsizetype found = 0;
    for (auto _ : state) {
        CalendarService service(std::make_shared<CalendarStore>(fixture().root));
        found = service.events(today).size();
    }
    state.counters["events"] = double(found);
}
BENCHMARK(BM_FirstRead)->Unit(benchmark::kMillisecond);

void BM_FindOccurrence(benchmark::State &state)
{
    CalendarService service(std::make_shared<CalendarStore>(fixture().root));
    const QList<CalendarEvent> today = service.events(QDate::currentDate());
    const QString key
        = today.isEmpty() ? QStringLiteral("none") : CalendarService::occurrenceKey(today.first());
    for (auto _ : state)
        benchmark::DoNotOptimize(service.findEvent(key));
}
BENCHMARK(BM_FindOccurrence)->Unit(benchmark::kMillisecond);

// What the planning does per timed task: look for the task's block, make it, and (here, to keep
// the store's size) take it away again. Each write is followed by the next query, as in a pass.
void BM_BlockIntoFullStore(benchmark::State &state)
{
    CalendarService service(std::make_shared<CalendarStore>(fixture().root));
    CalendarStore &store = service.store();
    const std::optional<mirvo::platform::CalendarInfo> calendar
        = store.calendar(QStringLiteral("Lokal/mirvo"));
    if (!calendar) {
        state.SkipWithError("no calendar");
        return;
    }
    const QDateTime start = LocalTime::at(QDate::currentDate().addDays(1), QTime(6, 0));
    int made = 0;
    for (auto _ : state) {
        if (service.existingBlock(QStringLiteral("Block"), start, *calendar))
            state.SkipWithError("block left behind");
        CalendarEvent e;
        e.calendarIdentifier = calendar->identifier;
        e.title = QStringLiteral("Block");
        e.start = start;
        e.end = start.addSecs(1800);
        store.save(e, CalendarSpan::ThisEvent);
        std::optional<CalendarEvent> found = service.existingBlock(e.title, start, *calendar);
        if (!found)
            state.SkipWithError("block not found");
        else
            store.remove(*found, CalendarSpan::ThisEvent);
        ++made;
    }
    state.counters["blocks"] = double(made);
}
BENCHMARK(BM_BlockIntoFullStore)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if ((argc == 3 || argc == 4) && QByteArray(argv[1]) == "--generate") {
        generate(
            QDir(QString::fromLocal8Bit(argv[2])).absolutePath(), argc == 4 ? std::atoi(argv[3]) : kEvents);
        return 0;
    }
    if (argc == 3 && QByteArray(argv[1]) == "--first-read") {
        QElapsedTimer timer;
        timer.start();
        CalendarService service(std::make_shared<CalendarStore>(QString::fromLocal8Bit(argv[2])));
        const qsizetype found = service.events(QDate::currentDate()).size();
        std::printf("%lld events today, read in %.1f ms\n", static_cast<long long>(found),
            double(timer.nsecsElapsed()) / 1e6);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
