#include "ui/tasks/lists/TaskListsView.h"

#include "core/appstate/AppState.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/TaskModel.h"
#include "core/perf/PerfSpan.h"
#include "ui/tasks/lists/TaskListCanvas.h"
#include "ui/tasks/lists/TaskSearchBar.h"

#include <QVBoxLayout>

namespace mirvo {

TaskListsView::TaskListsView(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_bar(new TaskSearchBar(state.navigation(), this))
    , m_canvas(new TaskListCanvas(state, m_items, this))
{
    setObjectName(QStringLiteral("taskListsView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_bar);
    layout->addWidget(m_canvas, 1);

    TaskModel &tasks = state.tasks();
    for (auto signal : { &TaskModel::allOpenChanged, &TaskModel::todayChanged, &TaskModel::overdueChanged,
             &TaskModel::inboxChanged })
        connect(&tasks, signal, this, &TaskListsView::scheduleRefresh);
    connect(&state.navigation(), &Navigation::taskOptionsChanged, this, &TaskListsView::scheduleRefresh);
    refresh();
}

void TaskListsView::scheduleRefresh()
{
    m_stale = true;
    // A publication changes several lists at once; the groups are made once after all of them.
    if (m_queued || !isVisible())
        return;
    m_queued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_queued = false;
            if (m_stale && isVisible())
                refresh();
        },
        Qt::QueuedConnection);
}

void TaskListsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        refresh();
}

void TaskListsView::refresh()
{
    PerfSpan span("viewTaskLists");
    m_stale = false;
    const Navigation &nav = m_state.navigation();
    TaskListItems::Options options;
    options.tab = nav.taskTab();
    options.search = nav.taskSearch();
    options.sort = nav.taskSort();
    options.ascending = nav.taskSortAscending();
    options.today = m_state.scheduler().now().date().toString(QStringLiteral("yyyy-MM-dd"));
    m_items.rebuild(m_state.tasks(), options);
    m_canvas->reset();
}

} // namespace mirvo
