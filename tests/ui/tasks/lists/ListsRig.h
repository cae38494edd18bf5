#pragma once

#include "../../UiRig.h"
#include "core/appstate/Navigation.h"
#include "ui/shell/TaskPortsOf.h"
#include "ui/tasks/lists/TaskListCanvas.h"
#include "ui/tasks/lists/TaskListsView.h"

#include <QDate>

#include <memory>

namespace mirvo::test {

// Task lists of a state over a temporary vault, shown at a fixed size with their groups made.
struct ListsRig : UiRig
{
    std::unique_ptr<TaskListsView> view;

    static QString day(int offset)
    {
        return QDate::currentDate().addDays(offset).toString(QStringLiteral("yyyy-MM-dd"));
    }

    TaskListsView &show(QSize size = QSize(320, 600))
    {
        if (!state)
            start();
        view = std::make_unique<TaskListsView>(taskPortsOf(*state));
        view->resize(size);
        view->show();
        settle();
        return *view;
    }
    // The lists of the tab over a vault holding one note.
    TaskListsView &showTab(TaskTab tab, const QString &note, const QByteArray &content)
    {
        put(note, content);
        start();
        state->navigation().setTaskTab(tab);
        return show();
    }
    // The queued refresh has run and the rows in view are measured.
    void settle() const
    {
        QCoreApplication::processEvents();
        view->canvas().viewport()->repaint();
    }
    QWidget &viewport() const { return *view->canvas().viewport(); }

    QStringList groupIds() const
    {
        QStringList ids;
        for (const auto &g : view->items().groups())
            ids << g.id;
        return ids;
    }
    // The first row showing a task with this title.
    std::optional<qsizetype> rowOf(const QString &title) const
    {
        const TaskListItems &items = view->items();
        for (qsizetype i = 0; i < items.count(); ++i) {
            if (!items.item(i).isHeader() && items.task(items.item(i)).title == title)
                return i;
        }
        return std::nullopt;
    }
    QStringList rowTitles() const
    {
        QStringList titles;
        const TaskListItems &items = view->items();
        for (qsizetype i = 0; i < items.count(); ++i) {
            if (!items.item(i).isHeader())
                titles << items.task(items.item(i)).title;
        }
        return titles;
    }
};

} // namespace mirvo::test
