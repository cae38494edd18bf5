// The planning panel's task lists over the generated 10,000-note vault, whose Today tab holds about
// 12,000 overdue tasks. Measured warm, with the index built and the panel shown: the lists' answer to
// one incremental publication (one note changed and indexed again; the index run itself is not
// timed), that is the groups made anew from the published lists, the view reset and the rows in
// view painted; a search of two characters over every open task; and a scroll by a page.
#include "IndexedVault.h"
#include "core/appstate/AppState.h"
#include "core/appstate/CalendarSource.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/TaskModel.h"
#include "ui/planning/timeline/PlanningPane.h"
#include "ui/shell/PlanningPortsOf.h"
#include "ui/tasks/lists/TaskListCanvas.h"
#include "ui/tasks/lists/TaskListsView.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QScrollBar>

#include <memory>

using namespace mirvo;

namespace {

constexpr int kNotes = 10000;

using mirvo::bench::IndexedVault;

struct Pane
{
    IndexedVault vault { kNotes };
    std::unique_ptr<PlanningPane> pane;

    Pane()
    {
        IndexedVault::turnUntil([this] { return !vault.state->tasks().overdue().isEmpty(); });
        pane = std::make_unique<PlanningPane>(planningPortsOf(*vault.state));
        pane->resize(320, 900);
        pane->show();
        QCoreApplication::processEvents();
    }

    TaskListsView &lists() { return pane->taskLists(); }
    void paint() { lists().canvas().viewport()->repaint(); }
};

std::unique_ptr<Pane> g_pane;

Pane &pane()
{
    if (!g_pane)
        g_pane = std::make_unique<Pane>();
    return *g_pane;
}

void taskListsAfterOneNoteChanged(benchmark::State &s)
{
    Pane &p = pane();
    p.vault.state->navigation().setTaskSearch(QString());
    p.vault.state->navigation().setTaskTab(TaskTab::today);
    QCoreApplication::processEvents();
    const QString &note = p.vault.notes.at(17);
    QFile f(note);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray original = f.readAll();
    f.close();
    int round = 0;
    for (auto _ : s) {
        s.PauseTiming();
        // Every round adds another overdue task to the note, so every publication changes the lists.
        QFile w(note);
        if (w.open(QIODevice::WriteOnly))
            w.write(original + "- [ ] bench " + QByteArray::number(++round) + " >2026-01-02\n");
        w.close();
        bool published = false;
        p.vault.state->refreshPlanning([&published] { published = true; }, QSet<QString> { note });
        IndexedVault::turnUntil([&published] { return published; });
        s.ResumeTiming();
        // What the refresh the publication queued runs (it may have run already while the index
        // was awaited, so it is run here in the open), then a paint of the rows in view.
        p.lists().refresh();
        p.paint();
    }
    s.counters["rows"] = double(p.lists().items().count());
}

void taskListsSearchTwoCharacters(benchmark::State &s)
{
    Pane &p = pane();
    bool flip = false;
    for (auto _ : s) {
        flip = !flip;
        p.vault.state->navigation().setTaskSearch(flip ? QStringLiteral("pr") : QStringLiteral("te"));
        QCoreApplication::processEvents();
        p.paint();
    }
    // The rows for "pr", whichever way the last round went, so that runs of different lengths
    // report the same count.
    p.vault.state->navigation().setTaskSearch(QStringLiteral("pr"));
    QCoreApplication::processEvents();
    s.counters["rows"] = double(p.lists().items().count());
    p.vault.state->navigation().setTaskSearch(QString());
    QCoreApplication::processEvents();
}

void taskListsScrollPage(benchmark::State &s)
{
    Pane &p = pane();
    p.vault.state->navigation().setTaskSearch(QString());
    QCoreApplication::processEvents();
    QScrollBar *bar = p.lists().canvas().verticalScrollBar();
    for (auto _ : s) {
        bar->setValue(bar->value() + bar->pageStep() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        p.paint();
    }
    s.counters["rows"] = double(p.lists().items().count());
}

BENCHMARK(taskListsAfterOneNoteChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(taskListsSearchTwoCharacters)->Unit(benchmark::kMillisecond);
BENCHMARK(taskListsScrollPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return mirvo::bench::runOffscreen(argc, argv, [] { g_pane.reset(); });
}
