// The task overview over the generated 10,000-note vault (about 25,000 tasks), measured warm with the
// index built: building the whole overview (model, view and the first paint) on the board and in
// the list, and one typed keystroke in the list's search field (filter, regroup and the rows in view
// painted), alternately adding a letter to "p" and taking it away again.
#include "BenchMain.h"
#include "VaultGenerator.h"
#include "core/appstate/AppState.h"
#include "core/appstate/CalendarSource.h"
#include "core/appstate/TaskModel.h"
#include "ui/tasks/lists/TaskListCanvas.h"
#include "ui/tasks/overview/TaskOverviewView.h"

#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLineEdit>

#include <memory>

using namespace mirvo;

namespace {

constexpr int kNotes = 10000;

class NoCalendar : public CalendarSource
{
public:
    bool hasAccess() override { return false; }
    std::optional<QString> targetCalendarIdentifier(const Config &) override { return std::nullopt; }
    QList<platform::CalendarEvent> events(const QDate &) override { return {}; }
};

struct Vault
{
    mirvo::bench::BenchHome home;
    NoCalendar calendar;
    QString root = home.dir.filePath(QStringLiteral("Vault"));
    std::unique_ptr<AppState> state;

    Vault()
    {
        qputenv("MIRVO_CONFIG_DIR", home.dir.filePath(QStringLiteral("conf")).toUtf8());
        mirvo::bench::generateVault(root, kNotes);
        Config config;
        config.vaultPath = root;
        config.vaults
            = QList<VaultConfig> { VaultConfig { QStringLiteral("A1B2C3D4-0000-0000-0000-000000000001"), root,
                QStringLiteral("Vault"), false, std::nullopt, std::nullopt } };
        AppState::Options options;
        options.watchVault = false;
        state = std::make_unique<AppState>(config, calendar, options);
        QDeadlineTimer deadline(120000);
        while ((state->planning().isRunning() || state->tasks().all().isEmpty()) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
};

std::unique_ptr<Vault> g_vault;

Vault &vault()
{
    if (!g_vault)
        g_vault = std::make_unique<Vault>();
    return *g_vault;
}

std::unique_ptr<TaskOverviewView> build(TaskOverviewModel::Mode mode)
{
    auto view = std::make_unique<TaskOverviewView>(*vault().state);
    view->setMode(mode);
    view->resize(900, 800);
    view->show();
    view->repaint();
    if (mode == TaskOverviewModel::Mode::list)
        view->listCanvas().viewport()->repaint();
    return view;
}

void overview(benchmark::State &s, TaskOverviewModel::Mode mode)
{
    vault();
    for (auto _ : s) {
        auto view = build(mode);
        s.PauseTiming();
        view.reset();
        QCoreApplication::processEvents();
        s.ResumeTiming();
    }
    s.counters["tasks"] = double(vault().state->tasks().all().size());
}

void taskOverviewBuildBoard(benchmark::State &s)
{
    overview(s, TaskOverviewModel::Mode::kanban);
}

void taskOverviewBuildList(benchmark::State &s)
{
    overview(s, TaskOverviewModel::Mode::list);
}

void key(QWidget &field, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&field, &release);
}

void taskOverviewSearchKeystroke(benchmark::State &s)
{
    auto view = build(TaskOverviewModel::Mode::list);
    QLineEdit &field = view->toolRow().searchField();
    field.setFocus();
    key(field, Qt::Key_P, QStringLiteral("p"));
    bool grow = true;
    for (auto _ : s) {
        if (grow)
            key(field, Qt::Key_R, QStringLiteral("r"));
        else
            key(field, Qt::Key_Backspace, QString());
        grow = !grow;
        view->listCanvas().viewport()->repaint();
    }
    s.counters["shown"] = double(view->model().base().size());
}

BENCHMARK(taskOverviewBuildBoard)->Unit(benchmark::kMillisecond);
BENCHMARK(taskOverviewBuildList)->Unit(benchmark::kMillisecond);
BENCHMARK(taskOverviewSearchKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return mirvo::bench::runOffscreen(argc, argv, [] { g_vault.reset(); });
}
