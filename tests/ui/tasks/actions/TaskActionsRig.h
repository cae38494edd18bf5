#pragma once

#include "../../PopoverRig.h"

#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskModel.h"
#include "core/work/QtScheduler.h"
#include "ui/kit/Popover.h"
#include "ui/shell/TaskPortsOf.h"
#include "ui/tasks/actions/DueDatePopover.h"
#include "ui/tasks/actions/TaskActions.h"

#include <QMenu>
#include <QWidget>

#include <memory>
#include <string>

namespace mirvo::test {

// The real timers on a clock the test sets: "today" for the menu's quick days.
class SetClock : public QtScheduler
{
public:
    QDateTime at;
    QDateTime now() const override { return at; }
};

// The state over a temporary vault and calendar folder in Berlin, in English, with a window that
// stands in for the list whose row opened the menu.
struct TaskActionsRig : AmericanEnglish, CalendarStateRig
{
    std::shared_ptr<SetClock> clock = std::make_shared<SetClock>();
    QWidget view;
    QRect row { 10, 10, 320, 28 };

    explicit TaskActionsRig(QDate today = QDate(2026, 7, 13), QTime time = QTime(10, 0))
    {
        clock->at = QDateTime(today, time);
        view.resize(400, 200);
    }
    ~TaskActionsRig() { settle(); }

    // Writes the notes and starts the state over them.
    void begin(const QList<std::pair<QString, QByteArray>> &notes)
    {
        for (const auto &[relative, text] : notes)
            write(relative, text);
        start({ {}, clock, {} });
    }

    // The indexed task whose display title is `title`.
    VaultTask task(const QString &title) const
    {
        for (const VaultTask &t : state->tasks().all())
            if (t.displayTitle() == title)
                return t;
        ADD_FAILURE() << "no task " << title.toStdString();
        return {};
    }

    std::unique_ptr<QMenu> menu(const VaultTask &task)
    {
        return std::unique_ptr<QMenu>(TaskActions::menu(taskPortsOf(*state).actions(), task, &view, row));
    }

    // The open due-date popover of the view, or none.
    DueDatePopover *popover() const
    {
        const auto *frame = view.findChild<Popover *>(QStringLiteral("dueDatePopover"));
        return frame && frame->isVisible() ? qobject_cast<DueDatePopover *>(frame->content()) : nullptr;
    }

    QString statusText() const { return state->status().text(); }
};

// The items of a menu, one line each: "—" a divider, " ▸" after a submenu.
inline QStringList items(const QMenu &menu)
{
    QStringList shown;
    for (const QAction *a : menu.actions())
        shown << (a->isSeparator() ? QStringLiteral("—")
                                   : a->text() + (a->menu() ? QStringLiteral(" ▸") : ""));
    return shown;
}

// The submenu whose item has the object name `id` ("status", "priority", "date").
inline QMenu *submenu(const QMenu &menu, const char *id)
{
    for (QAction *a : menu.actions())
        if (a->objectName() == QLatin1String(id))
            return a->menu();
    ADD_FAILURE() << "no submenu " << id;
    return nullptr;
}

// Triggers the item of that text, in the submenu `id` or, without one, in the menu itself.
inline void choose(const QMenu &menu, const char *id, const QString &text)
{
    const QMenu *in = id ? submenu(menu, id) : &menu;
    ASSERT_TRUE(in);
    for (QAction *a : in->actions())
        if (a->text() == text) {
            a->trigger();
            return;
        }
    ADD_FAILURE() << "no item " << text.toStdString();
}

// The row names of a table: its `name` field.
template<typename Row> std::string rowName(const testing::TestParamInfo<Row> &row)
{
    return std::string(row.param.name);
}

} // namespace mirvo::test
