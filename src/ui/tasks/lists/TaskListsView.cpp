/*
 * Keeps the shown groups in step with the task model and the navigation's options. Change signals
 * only mark the view stale and queue one rebuild; a hidden view stays stale until it is shown. A
 * rebuild makes small groups at once and hands large ones to a worker, whose result is moved in on
 * the view's thread if its number is still the current one. The canvas is reset after each change
 * of the items, because it draws from them by reference.
 */
#include "ui/tasks/lists/TaskListsView.h"

#include "core/appstate/Navigation.h"
#include "core/appstate/TaskModel.h"
#include "core/perf/PerfSpan.h"
#include "core/work/Scheduler.h"
#include "ui/tasks/lists/TaskListCanvas.h"
#include "ui/tasks/lists/TaskSearchBar.h"

#include <QPointer>
#include <QVBoxLayout>

namespace mirvo {

TaskListsView::TaskListsView(const TaskPorts &ports, QWidget *parent)
    : QWidget(parent)
    , m_ports(ports)
    , m_bar(new TaskSearchBar(ports.navigation, this))
    , m_canvas(new TaskListCanvas(ports.actions(), m_items, this))
{
    setObjectName(QStringLiteral("taskListsView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_bar);
    layout->addWidget(m_canvas, 1);

    TaskModel &tasks = ports.tasks;
    for (auto signal : { &TaskModel::allOpenChanged, &TaskModel::todayChanged, &TaskModel::overdueChanged,
             &TaskModel::inboxChanged })
        connect(&tasks, signal, this, &TaskListsView::scheduleRefresh);
    connect(&ports.navigation, &Navigation::taskOptionsChanged, this, &TaskListsView::scheduleRefresh);
    // Made here once, so that a view made later never shows the empty lists' line meanwhile.
    refresh();
}

void TaskListsView::scheduleRefresh()
{
    // Set before the early return, so that a change that arrives while the view is hidden is
    // picked up by showEvent.
    m_stale = true;
    // A publication changes several lists at once; the groups are made once after all of them.
    if (m_queued || !isVisible())
        return;
    m_queued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_queued = false;
            // Checked again because the view may have been hidden or refreshed since the call was
            // queued.
            if (m_stale && isVisible())
                rebuild();
        },
        Qt::QueuedConnection);
}

void TaskListsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        rebuild();
}

TaskListItems::Options TaskListsView::options() const
{
    const Navigation &nav = m_ports.navigation;
    TaskListItems::Options options;
    options.tab = nav.taskTab();
    options.search = nav.taskSearch();
    options.sort = nav.taskSort();
    options.ascending = nav.taskSortAscending();
    options.today = m_ports.scheduler.now().date().toString(QStringLiteral("yyyy-MM-dd"));
    return options;
}

void TaskListsView::refresh()
{
    PerfSpan span("viewTaskLists");
    m_stale = false;
    // A build under way on the worker is older than this.
    m_building = 0;
    m_items.rebuild(m_ports.tasks, options());
    m_canvas->reset();
}

void TaskListsView::rebuild()
{
    const TaskListItems::Lists lists = TaskListItems::Lists::of(m_ports.tasks);
    const TaskListItems::Options opts = options();
    // With the default limit, 2000 tasks are still grouped here and 2001 go to the worker.
    if (lists.weight(opts) <= m_buildHereUpTo) {
        refresh();
        return;
    }
    m_stale = false;
    if (!m_worker) {
        m_worker = std::make_unique<QThreadPool>();
        // One thread makes the builds run one after another, in the order they were asked for.
        m_worker->setMaxThreadCount(1);
    }
    // Counted up before use, so the first request is 1 and 0 stays free to mean that none is under
    // way.
    const quint64 id = ++m_lastBuild;
    m_building = id;
    QPointer<TaskListsView> self(this);
    // The lists and options are captured as copies; the pool's destructor waits for this work, so
    // the view still exists when the result is posted.
    m_worker->start([self, id, lists, opts] {
        auto built = std::make_shared<TaskListItems>();
        {
            PerfSpan span("viewTaskListsBuild");
            built->rebuild(lists, opts);
        }
        QMetaObject::invokeMethod(
            self.data(),
            [self, id, built] {
                // Taken only while it is the newest request and nothing was made here since.
                if (!self || self->m_building != id)
                    return;
                self->m_building = 0;
                // Moved into the same object, since the canvas holds a reference to it.
                self->m_items = std::move(*built);
                self->m_canvas->reset();
            },
            Qt::QueuedConnection);
    });
}

} // namespace mirvo
