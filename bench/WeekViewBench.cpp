// The week view over a crowded week: 2,000 events in the store, all between Monday and Sunday of
// the current week, 7:00 to 19:00, in two calendars. Measured warm (the store's files parsed, the
// blocks made once): a load as the view runs it on every refresh, that is the week's events read
// and grouped by day, the seven column layouts and the placement of the blocks (kept where their
// event reads the same); and the placement alone at a new width, where every block is made anew.
#include "BenchMain.h"
#include "BenchState.h"
#include "core/appstate/AppState.h"
#include "core/appstate/BlockEdits.h"
#include "platform/calendarstore/LocalTime.h"
#include "ui/planning/mode/WeekDayColumn.h"
#include "ui/planning/mode/WeekView.h"
#include "ui/shell/PlanningPortsOf.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace mirvo;

namespace {

constexpr int kEvents = 2000;

struct Week
{
    // Every folder the program derives from the environment inside a temporary HOME, the crowded
    // week written into two calendars before the store first reads them.
    mirvo::bench::BenchState bench { [](const QString &root) {
        QDir().mkpath(root + QStringLiteral("/Lokal/mirvo"));
        QDir().mkpath(root + QStringLiteral("/Work/team"));
        generate(root);
    } };
    AppState *state = bench.state.get();
    std::unique_ptr<WeekView> view;

    Week()
    {
        view = std::make_unique<WeekView>(planningPortsOf(*state), state->timeline());
        view->resize(1100, 900);
        view->show();
        QCoreApplication::processEvents();
    }

    // The items written as files (floating local times), as a sync would leave them: saving
    // them one by one through the store would rescan the folder after every one.
    static void generate(const QString &root)
    {
        QRandomGenerator random(7);
        const QDate monday = WeekView::startOfWeek(QDate::currentDate());
        const auto stamp = [](const QDateTime &t) { return t.toString(QStringLiteral("yyyyMMdd'T'HHmmss")); };
        for (int i = 0; i < kEvents; ++i) {
            const QDateTime start(monday.addDays(int(random.bounded(7))),
                QTime(7 + int(random.bounded(12)), int(random.bounded(4)) * 15));
            const QDateTime end = start.addSecs(60 * (15 + 15 * int(random.bounded(4))));
            const QString calendar = i % 3 == 0 ? QStringLiteral("Work/team") : QStringLiteral("Lokal/mirvo");
            QFile file(root + u'/' + calendar + QStringLiteral("/e%1.ics").arg(i));
            if (!file.open(QIODevice::WriteOnly))
                return;
            file.write(
                QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:bench\nBEGIN:VEVENT\nUID:bench-%1\n"
                               "SUMMARY:Termin %1\nDTSTART:%2\nDTEND:%3\nEND:VEVENT\nEND:VCALENDAR\n")
                    .arg(i)
                    .arg(stamp(start), stamp(end))
                    .toUtf8());
        }
    }

    int blocks() const
    {
        int n = 0;
        for (int i = 0; i < 7; ++i)
            n += int(view->column(i)->blocks().size());
        return n;
    }
};

// Made on first use and gone before the application object.
std::unique_ptr<Week> g_week;

Week &week()
{
    if (!g_week)
        g_week = std::make_unique<Week>();
    return *g_week;
}

void weekLoadWarm(benchmark::State &s)
{
    Week &w = week();
    w.view->load();
    for (auto _ : s)
        w.view->load();
    s.counters["blocks"] = w.blocks();
    int created = 0;
    for (int i = 0; i < 7; ++i)
        created += w.view->column(i)->createdByLastPlacement();
    s.counters["created"] = created;
}

// The part of a load that is the calendar's: the week's events read from the (unchanged) store,
// filtered and grouped by day.
void weekEventsGrouped(benchmark::State &s)
{
    Week &w = week();
    const QDate monday = w.view->weekStart();
    const QDateTime from = platform::LocalTime::at(monday, QTime(0, 0));
    const QDateTime to = platform::LocalTime::at(monday.addDays(7), QTime(0, 0));
    qsizetype days = 0;
    for (auto _ : s)
        days = w.state->blockEdits().eventsGrouped(from, to).size();
    s.counters["days"] = double(days);
}

void weekNewWidth(benchmark::State &s)
{
    Week &w = week();
    int width = 1100;
    for (auto _ : s) {
        width = width == 1100 ? 1200 : 1100;
        w.view->resize(width, 900);
        // The resize reaches the grid through the layout; its placement is what is timed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        w.view->load();
        s.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        s.ResumeTiming();
    }
    s.counters["blocks"] = w.blocks();
    int created = 0;
    for (int i = 0; i < 7; ++i)
        created += w.view->column(i)->createdByLastPlacement();
    s.counters["created"] = created;
}

BENCHMARK(weekLoadWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(weekEventsGrouped)->Unit(benchmark::kMillisecond);
BENCHMARK(weekNewWidth)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return mirvo::bench::runOffscreen(argc, argv, [] { g_week.reset(); });
}
