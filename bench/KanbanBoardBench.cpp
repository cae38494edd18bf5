// The Kanban board over the generated 10,000-note vault (about 25,000 tasks, some 12,000 of them
// open in one lane). Measured: the board built over every task and first painted (every lane's
// cards in view); and a drop of a card on another lane, from the drop to the repainted board, that
// is the line written, the note indexed again and published, the board fed the new list and its
// lanes painted. Each round drops the task back, so the vault stays as it was. And the board's own
// share of such an update: the new list sorted into lanes.
#include "IndexedVault.h"
#include "core/appstate/AppState.h"
#include "core/appstate/TaskModel.h"
#include "core/appstate/TimeBlocking.h"
#include "ui/shell/TaskPortsOf.h"
#include "ui/tasks/kanban/KanbanBoardView.h"
#include "ui/tasks/kanban/KanbanCardList.h"
#include "ui/tasks/kanban/KanbanDrop.h"
#include "ui/tasks/kanban/KanbanLane.h"

#include <memory>

using namespace mirvo;

namespace {

constexpr int kNotes = 10000;

using mirvo::bench::IndexedVault;

LaneBindings bindings()
{
    LaneBindings b;
    b.laneOrder = [] { return QStringLiteral("open,inProgress,onHold,done,cancelled"); };
    b.setLaneOrder = [](const QString &) {};
    b.setCollapsed = [](const QList<TaskStatus> &) {};
    b.setRenaming = [](std::optional<TaskStatus>) {};
    b.setDraftName = [](const QString &) {};
    return b;
}

struct Board
{
    IndexedVault vault { kNotes };
    std::unique_ptr<AppState> &state = vault.state;
    std::unique_ptr<KanbanBoardView> board;

    void build()
    {
        board = std::make_unique<KanbanBoardView>(taskPortsOf(*state), bindings());
        board->setTasks(state->tasks().all());
        board->resize(1400, 900);
        board->show();
        paint();
    }
    void paint()
    {
        for (TaskStatus status : TaskStatus::allCases())
            if (KanbanLane *lane = board->lane(status))
                lane->cards().viewport()->repaint();
    }
};

std::unique_ptr<Board> g_board;

Board &board()
{
    if (!g_board)
        g_board = std::make_unique<Board>();
    return *g_board;
}

void kanbanBoardBuiltAndPainted(benchmark::State &s)
{
    Board &b = board();
    for (auto _ : s) {
        b.build();
        s.PauseTiming();
        b.board.reset();
        s.ResumeTiming();
    }
    s.counters["tasks"] = double(b.state->tasks().all().size());
}

void kanbanDropWrittenAndRepainted(benchmark::State &s)
{
    Board &b = board();
    b.build();
    QObject::connect(&b.state->tasks(), &TaskModel::allChanged, b.board.get(),
        [&b] { b.board->setTasks(b.state->tasks().all()); });
    bool forth = true;
    for (auto _ : s) {
        const TaskStatus from = forth ? TaskStatus::open : TaskStatus::inProgress;
        const TaskStatus to = forth ? TaskStatus::inProgress : TaskStatus::open;
        s.PauseTiming();
        const TaskRefList lane = b.board->items(from);
        const VaultTask task = lane.at(lane.size() / 2);
        const QString token = TimeBlocking::dragToken(task);
        const qsizetype before = b.board->items(to).size();
        s.ResumeTiming();
        KanbanDrop::drop(taskPortsOf(*b.state).actions(), QStringList { token }, to);
        IndexedVault::turnUntil([&b, to, before] { return b.board->items(to).size() == before + 1; });
        b.paint();
        forth = !forth;
    }
    s.counters["open"] = double(b.board->items(TaskStatus::open).size());
    b.board.reset();
}

// The board's own share of an update: the published list handed over again (its notes' entries
// already known) and the lanes filled.
void kanbanBoardFedTheListAgain(benchmark::State &s)
{
    Board &b = board();
    b.build();
    for (auto _ : s)
        b.board->setTasks(b.state->tasks().all());
    b.board.reset();
}

BENCHMARK(kanbanBoardBuiltAndPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(kanbanDropWrittenAndRepainted)->Unit(benchmark::kMillisecond);
BENCHMARK(kanbanBoardFedTheListAgain)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return mirvo::bench::runOffscreen(argc, argv, [] { g_board.reset(); });
}
