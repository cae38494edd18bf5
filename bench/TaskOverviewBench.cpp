// The task overview over the generated 10,000-note vault (about 25,000 tasks), measured warm with the
// index built: building the whole overview as entering the task scope does (model, view on the
// board, first paint); switching between board and list with the paint that follows; and one typed
// keystroke in the list's search field (filter, regroup and the rows in view painted), alternately
// adding a letter to "p" and taking it away again.
#include "IndexedVault.h"
#include "ui/shell/TaskPortsOf.h"
#include "ui/tasks/lists/TaskListCanvas.h"
#include "ui/tasks/overview/TaskOverviewView.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <memory>

using namespace mirvo;

namespace {

constexpr int kNotes = 10000;

using mirvo::bench::IndexedVault;

std::unique_ptr<IndexedVault> g_vault;

IndexedVault &vault()
{
    if (!g_vault)
        g_vault = std::make_unique<IndexedVault>(kNotes);
    return *g_vault;
}

void paint(TaskOverviewView &view)
{
    view.repaint();
    if (view.shownContent() == QLatin1String("list"))
        view.listCanvas().viewport()->repaint();
}

std::unique_ptr<TaskOverviewView> build(TaskOverviewModel::Mode mode)
{
    auto view = std::make_unique<TaskOverviewView>(taskPortsOf(*vault().state));
    view->setMode(mode);
    view->resize(900, 800);
    view->show();
    paint(*view);
    return view;
}

void taskOverviewBuild(benchmark::State &s)
{
    vault();
    for (auto _ : s) {
        auto view = build(TaskOverviewModel::Mode::kanban);
        s.PauseTiming();
        view.reset();
        QCoreApplication::processEvents();
        s.ResumeTiming();
    }
    s.counters["tasks"] = double(vault().state->tasks().all().size());
}

void taskOverviewSwitchMode(benchmark::State &s)
{
    auto view = build(TaskOverviewModel::Mode::kanban);
    bool list = true;
    for (auto _ : s) {
        view->setMode(list ? TaskOverviewModel::Mode::list : TaskOverviewModel::Mode::kanban);
        paint(*view);
        list = !list;
    }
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
    // The rows for "p", whichever way the last round went, so that runs of different lengths
    // report the same count.
    if (!grow)
        key(field, Qt::Key_Backspace, QString());
    s.counters["shown"] = double(view->model().base().size());
}

BENCHMARK(taskOverviewBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(taskOverviewSwitchMode)->Unit(benchmark::kMillisecond);
BENCHMARK(taskOverviewSearchKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return mirvo::bench::runOffscreen(argc, argv, [] { g_vault.reset(); });
}
