// One step of a block drag in a full week: the pointer moves, the block changes its offset and the
// window repaints what that uncovered and covered. A week of seven day columns with 60 blocks each
// (groups of three that overlap), painted offscreen; the dragged block sits in the middle of it.
#include "BenchMain.h"
#include "core/appstate/AppState.h"
#include "core/appstate/CalendarSource.h"
#include "core/appstate/PlanningRefresh.h"
#include "core/calendar/TimelineMath.h"
#include "core/config/Config.h"
#include "core/perf/Perf.h"
#include "ui/planning/blocks/EventBlockView.h"
#include "ui/shell/PlanningPortsOf.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace mirvo;

namespace {

constexpr int kDays = 7;
constexpr int kBlocksPerDay = 60;
constexpr double kHour = 60;
constexpr int kDayWidth = 140;
const QString kTarget = QStringLiteral("Lokal/mirvo");

class FixedCalendar : public CalendarSource
{
public:
    bool hasAccess() override { return true; }
    std::optional<QString> targetCalendarIdentifier(const Config &) override { return kTarget; }
    QList<platform::CalendarEvent> events(const QDate &) override { return {}; }
};

QList<platform::CalendarEvent> dayOfBlocks(const QDate &day)
{
    QList<platform::CalendarEvent> events;
    const QDateTime midnight(day, QTime(0, 0));
    for (int i = 0; i < kBlocksPerDay; ++i) {
        platform::CalendarEvent e;
        e.calendarIdentifier = kTarget;
        e.externalIdentifier = QStringLiteral("uid-%1-%2").arg(day.toString(Qt::ISODate)).arg(i);
        e.localIdentifier = kTarget + u'/' + e.externalIdentifier + QStringLiteral(".ics");
        e.title = QStringLiteral("Block %1 with a longer title that wraps").arg(i);
        // Three blocks start in every 70 minutes, 25 minutes apart, so they overlap in a chain.
        e.start = midnight.addSecs(qint64(i / 3) * 70 * 60 + qint64(i % 3) * 25 * 60);
        e.end = e.start.addSecs(45 * 60);
        events.append(e);
    }
    return events;
}

void dragStep(benchmark::State &state)
{
    QTemporaryDir home;
    const QString vault = home.path() + QStringLiteral("/Vault");
    QDir().mkpath(vault);
    Config config;
    config.vaultPath = vault;
    config.targetCalendarName = QStringLiteral("Mirvo");
    config.vaults = QList<VaultConfig>();
    FixedCalendar calendar;
    AppState::Options options;
    options.watchVault = false;
    AppState app(config, calendar, options);
    QDeadlineTimer indexed(30000);
    while (app.planning().isRunning() && !indexed.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    QWidget week;
    week.resize(kDays * kDayWidth, int(24 * kHour));
    const QDate monday(2026, 7, 13);
    QList<QList<platform::CalendarEvent>> days;
    for (int d = 0; d < kDays; ++d)
        days.append(dayOfBlocks(monday.addDays(d)));
    EventBlockView *dragged = nullptr;
    for (int d = 0; d < kDays; ++d) {
        const QDateTime dayStart(monday.addDays(d), QTime(0, 0));
        for (const TimelineMath::Placement &place : TimelineMath::layout(days[d], kHour)) {
            const double top = dayStart.secsTo(place.event->start) / 3600.0 * kHour;
            const double height = place.event->start.secsTo(place.event->end) / 3600.0 * kHour;
            const int width = kDayWidth / place.columnCount;
            auto *block = new EventBlockView(
                eventPortsOf(app), *place.event, kHour, dayStart, height, double(kDayWidth), &week);
            block->setGeometry(d * kDayWidth + place.column * width, int(top), width - 2, int(height));
            if (d == 3 && place.event == &days[d][kBlocksPerDay / 2])
                dragged = block;
        }
    }
    week.show();
    QCoreApplication::processEvents();
    if (!dragged) {
        state.SkipWithError("no block to drag");
        return;
    }

    const QPointF grip(20, 10);
    const QPointF global = dragged->mapToGlobal(grip);
    QMouseEvent press(QEvent::MouseButtonPress, grip, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dragged, &press);
    // 0: only what the move changed is painted, as in the window; 1: the whole week, every block.
    const bool wholeWeek = state.range(0) == 1;
    PerfStats::setEnabledForTesting(true);
    PerfStats::resetForTesting();
    int step = 0;
    for (auto _ : state) {
        // Down and up by a few pixels, and now and then across a day column.
        const QPointF to = global + QPointF((step % 16 < 8) ? 0 : kDayWidth, 5 + (step % 8) * 3);
        QMouseEvent move(
            QEvent::MouseMove, dragged->mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dragged, &move);
        if (wholeWeek) {
            week.repaint();
        } else {
            // The repaint of what the move changed, as the next frame would draw it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        }
        ++step;
    }
    const QPointF back = global;
    QMouseEvent move(
        QEvent::MouseMove, dragged->mapFromGlobal(back), back, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dragged, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, dragged->mapFromGlobal(back), back, Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(dragged, &release);
    state.counters["blocks"] = double(kDays * kBlocksPerDay);
    // How many blocks each step painted: the dragged one and the neighbours it passed over.
    state.counters["paintsPerStep"]
        = double(PerfStats::snapshot().entries["viewEventBlock"].count) / double(step);
    PerfStats::setEnabledForTesting(false);
}

BENCHMARK(dragStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    const mirvo::bench::BenchHome home;
    return mirvo::bench::runOffscreen(argc, argv);
}
