#pragma once

#include "core/tasks/VaultTask.h"

#include <QRect>
#include <QString>

class QPainter;
class QWidget;

namespace mirvo {

// What a TaskListCanvas draws: a flat run of items, each a group header or a task row. The planning
// panel's lists and the task overview's list each say what their headers look like and where the
// items stand; the canvas measures, paints and handles the pointer the same way for both.
class TaskListSource
{
public:
    // Room around the column and between its items.
    struct Spacing
    {
        int side = 10;
        int top = 10;
        int bottom = 10;
        int between = 10;
    };

    virtual ~TaskListSource() = default;

    virtual qsizetype itemCount() const = 0;
    virtual bool isHeader(qsizetype item) const = 0;
    // The task of a row.
    virtual VaultTask taskAt(qsizetype item) const = 0;
    virtual int headerHeight(qsizetype item, const QWidget &view) const = 0;
    virtual void paintHeader(
        qsizetype item, QPainter &painter, const QRect &rect, const QWidget &view) const = 0;
    // The line shown when there are no items.
    virtual QString emptyMessage() const = 0;

    virtual Spacing spacing() const { return {}; }
    // Rows name the task's note below the title.
    virtual bool showsSource() const { return false; }
    // Whether a click on the header does something, and doing it.
    virtual bool headerClickable(qsizetype) const { return false; }
    virtual void clickHeader(qsizetype) { }
};

} // namespace mirvo
