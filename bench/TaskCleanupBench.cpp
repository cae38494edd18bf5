// The task clean-up sheet over the generated 10,000-note vault (about 25,000 tasks), measured warm
// with the index built and the sheet shown: one step of a threshold, which picks the candidates and
// counts the open tasks anew for the count line, and "Get started", which picks them once more and
// shows the first card.
#include "BenchMain.h"
#include "NoCalendar.h"
#include "VaultGenerator.h"
#include "core/appstate/AppState.h"
#include "core/appstate/TaskModel.h"
#include "ui/shell/TaskPortsOf.h"
#include "ui/tasks/cleanup/CleanupStepper.h"
#include "ui/tasks/cleanup/TaskCleanupSheet.h"

#include <QDeadlineTimer>

#include <memory>

using namespace mirvo;

namespace {

constexpr int kNotes = 10000;

struct Sheet
{
    mirvo::bench::BenchHome home;
    mirvo::bench::NoCalendar calendar;
    std::unique_ptr<AppState> state;
    std::unique_ptr<TaskCleanupSheet> sheet;

    Sheet()
    {
        qputenv("MIRVO_CONFIG_DIR", home.dir.filePath(QStringLiteral("conf")).toUtf8());
        const QString vault = mirvo::bench::generatedVaultRoot(kNotes);
        Config config;
        config.vaultPath = vault;
        config.vaults = QList<VaultConfig>();
        AppState::Options options;
        options.watchVault = false;
        state = std::make_unique<AppState>(config, calendar, options);
        QDeadlineTimer deadline(120000);
        while ((state->planning().isRunning() || state->tasks().all().isEmpty()) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        sheet = std::make_unique<TaskCleanupSheet>(taskPortsOf(*state));
        sheet->show();
        QCoreApplication::processEvents();
    }
};

std::unique_ptr<Sheet> g_sheet;

Sheet &sheet()
{
    if (!g_sheet)
        g_sheet = std::make_unique<Sheet>();
    return *g_sheet;
}

void cleanupStepThreshold(benchmark::State &s)
{
    Sheet &p = sheet();
    auto *stepper = p.sheet->screen()->findChild<CleanupStepper *>(QStringLiteral("overdueStepper"));
    if (!stepper)
        return;
    int direction = 1;
    for (auto _ : s) {
        stepper->stepBy(direction);
        direction = -direction;
        QCoreApplication::processEvents();
    }
    s.counters["tasks"] = double(p.state->tasks().all().size());
    s.counters["candidates"] = double(p.sheet->preview().size());
}

void cleanupGetStarted(benchmark::State &s)
{
    Sheet &p = sheet();
    for (auto _ : s) {
        p.sheet->start();
        QCoreApplication::processEvents();
    }
    s.counters["candidates"] = double(p.sheet->review().list().size());
}

BENCHMARK(cleanupStepThreshold)->Unit(benchmark::kMillisecond);
BENCHMARK(cleanupGetStarted)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return mirvo::bench::runOffscreen(argc, argv, [] { g_sheet.reset(); });
}
