// The task context menu. Its actions carry copies of what they need (the parts, the task as the row
// drew it, the view), since choosing one refreshes the planning and may rebuild the row that opened
// the menu; the line writer refuses a task whose line changed since.
#include "ui/tasks/actions/TaskActions.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/TaskLineEdits.h"
#include "core/appstate/TaskNoteConversion.h"
#include "core/appstate/TimeBlocking.h"
#include "core/calendar/CalendarService.h"
#include "core/calendar/DayCalendar.h"
#include "core/i18n/Localization.h"
#include "core/work/Scheduler.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/kit/ApplyCancelRow.h"
#include "ui/kit/Popover.h"
#include "ui/style/Brand.h"
#include "ui/tasks/LaneStyle.h"
#include "ui/tasks/PriorityLook.h"
#include "ui/tasks/actions/DueDatePopover.h"

#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace mirvo::TaskActions {

namespace {

QAction *addItem(QMenu &menu, const QString &text, const QString &symbol, const QColor &color)
{
    QAction *action = menu.addAction(text);
    if (!symbol.isEmpty())
        action->setIcon(SymbolIcons::icon(symbol, color));
    return action;
}

QMenu *addSubmenu(QMenu &menu, const char *id, const QString &text, const QString &symbol)
{
    QMenu *sub = menu.addMenu(SymbolIcons::icon(symbol, menu.palette().color(QPalette::WindowText)), text);
    sub->menuAction()->setObjectName(QString::fromLatin1(id));
    return sub;
}

void addStatusItems(QMenu &menu, const TaskActionPorts &ports, const VaultTask &task)
{
    for (const TaskStatus status : TaskStatus::allCases()) {
        QAction *item = addItem(menu, LaneStyle::title(ports.laneStyles, status), LaneStyle::symbol(status),
            LaneStyle::color(ports.laneStyles, status, menu.palette()));
        QObject::connect(item, &QAction::triggered, &menu,
            [p = ports, task, status] { p.taskEdits.setTaskStatus(task, status); });
    }
}

void addPriorityItems(QMenu &menu, const TaskActionPorts &ports, const VaultTask &task)
{
    const auto all = TaskPriority::allCases();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const TaskPriority priority = *it;
        const PriorityLook look = PriorityLook::of(priority);
        // The row without priority shows its dash in the menu's own ink, not in the chip's clear.
        const QColor ink = look.symbol ? look.symbolColor : menu.palette().color(QPalette::WindowText);
        QAction *item
            = addItem(menu, priority.displayName(), look.symbol.value_or(QStringLiteral("minus")), ink);
        QObject::connect(item, &QAction::triggered, &menu,
            [p = ports, task, priority] { p.taskEdits.setTaskPriority(task, priority); });
    }
}

void addDateItems(
    QMenu &menu, const TaskActionPorts &ports, const VaultTask &task, QWidget *view, const QRect &rect)
{
    const std::pair<const char *, int> days[] = { { "Today", 0 }, { "Tomorrow", 1 }, { "In one week", 7 } };
    for (const auto &[label, offset] : days) {
        // The day is taken when the item is chosen: a menu left open over midnight means the new day.
        QObject::connect(menu.addAction(L(label)), &QAction::triggered, &menu, [p = ports, task, offset] {
            p.taskEdits.setTaskDate(task, offsetDay(p.scheduler.now(), offset));
        });
    }
    QObject::connect(menu.addAction(L("Choose date…")), &QAction::triggered, &menu,
        [p = ports, task, view = QPointer<QWidget>(view), rect] {
            if (view)
                openDatePicker(p, task, view, rect);
        });
    menu.addSeparator();
    QObject::connect(menu.addAction(L("Clear date")), &QAction::triggered, &menu,
        [p = ports, task] { p.taskEdits.setTaskDate(task, std::nullopt); });
}

void addNoteItem(QMenu &menu, const TaskActionPorts &ports, const VaultTask &task, const QColor &ink)
{
    if (const auto note = ports.taskNoteConversion.noteURL(task)) {
        QAction *open = addItem(menu, L("Open note"), QStringLiteral("doc.text.magnifyingglass"), ink);
        open->setObjectName(QStringLiteral("openNote"));
        QObject::connect(open, &QAction::triggered, &menu, [p = ports, file = *note] { p.note.open(file); });
    } else if (!task.linkedNoteName()) {
        QAction *convert = addItem(menu, L("Convert to note"), QStringLiteral("doc.badge.plus"), ink);
        convert->setObjectName(QStringLiteral("convertToNote"));
        QObject::connect(convert, &QAction::triggered, &menu,
            [p = ports, task] { p.taskNoteConversion.convertToNote(task, true); });
    }
    // A link to a note that does not exist offers neither: converting would link a second note.
}

} // namespace

QDate offsetDay(const QDateTime &now, int days)
{
    const QDate today = DayCalendar::current().dayOf(now);
    return today.isValid() ? today.addDays(days) : now.date().addDays(days);
}

QMenu *menu(const TaskActionPorts &ports, const VaultTask &task, QWidget *view, const QRect &rect)
{
    auto *root = new QMenu(view);
    const QColor ink = root->palette().color(QPalette::WindowText);

    addStatusItems(
        *addSubmenu(*root, "status", L("Status"), QStringLiteral("arrow.left.arrow.right")), ports, task);
    addPriorityItems(*addSubmenu(*root, "priority", L("Priority"), QStringLiteral("flag")), ports, task);
    addDateItems(*addSubmenu(*root, "date", L("Date"), QStringLiteral("calendar")), ports, task, view, rect);
    root->addSeparator();

    if (task.eventID) {
        // Coral like every other removal the menus offer.
        QAction *remove = addItem(
            *root, L("Remove from calendar"), QStringLiteral("calendar.badge.minus"), Brand::coral());
        remove->setObjectName(QStringLiteral("removeFromCalendar"));
        remove->setProperty("destructive", true);
        QObject::connect(
            remove, &QAction::triggered, root, [p = ports, task] { p.timeBlocking.unscheduleTask(task); });
    }
    addNoteItem(*root, ports, task, ink);

    QAction *go = addItem(*root, L("Go to task"), QStringLiteral("doc.text"), ink);
    go->setObjectName(QStringLiteral("goToTask"));
    QObject::connect(go, &QAction::triggered, root, [p = ports, task] {
        p.note.open(task.file, task.lineIndex >= 0 ? std::optional(task.lineIndex) : std::nullopt);
    });
    return root;
}

void openDatePicker(const TaskActionPorts &ports, const VaultTask &task, QWidget *view, const QRect &rect)
{
    const QDateTime now = ports.scheduler.now();
    QDateTime picked = now;
    if (task.date) {
        // A date that does not read as a day opens on today, like no date at all.
        if (const auto day = CalendarService::parseDate(*task.date))
            picked = DayCalendar::current().midnight(*day);
    }
    auto *content = new DueDatePopover(picked, now,
        [p = ports, task](const std::optional<QDate> &day) { p.taskEdits.setTaskDate(task, day); });
    auto *popover = new Popover(content,
        QMargins(DueDatePopover::kPadding, DueDatePopover::kPadding, DueDatePopover::kPadding,
            DueDatePopover::kPadding),
        0, view);
    popover->setObjectName(QStringLiteral("dueDatePopover"));
    // Return and Escape reach Apply and Cancel only while the focus is inside the popover; set once
    // the content has its place in it, since moving a widget into another window drops its focus.
    content->applyCancel()->applyButton()->setFocus();
    // Beside the task, on its trailing edge.
    popover->showAt(view->mapToGlobal(QPoint(rect.right() + 4, rect.top())));
}

} // namespace mirvo::TaskActions
