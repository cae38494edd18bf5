#pragma once

#include "core/tasks/VaultTask.h"
#include "ui/tasks/TaskPorts.h"
#include "ui/tasks/lists/VirtualRows.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>

#include <functional>
#include <optional>

namespace mirvo {

class TaskListSource;

// The scrolling part of the task lists: group headers and task rows, painted. Only the items on
// screen are measured and drawn, the others stand in with the height of the last row measured, so a
// list of ten thousand tasks costs what the few rows in view cost. A click opens the task's note at
// its line, a click on the status button toggles the task, a drag carries the task's drag token as
// plain text, a right click opens the task's menu; a header that takes clicks answers them.
class TaskListCanvas : public QAbstractScrollArea
{
    Q_OBJECT
public:
    TaskListCanvas(const TaskActionPorts &ports, TaskListSource &items, QWidget *parent = nullptr);

    // The items changed: everything is measured anew as it comes into view.
    void reset();
    // Where the item is drawn in the viewport (it may lie outside it); null before it was laid out.
    QRect itemRect(qsizetype item) const;
    // The item under a point of the viewport.
    std::optional<qsizetype> itemAt(QPoint pos) const;

    // Tests take the dragged text here instead of a system drag.

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    int rowWidth() const;
    int measure(qsizetype item) const;
    VirtualRows::Hooks rowHooks();
    std::optional<VaultTask> taskAt(qsizetype item) const;
    void setHovered(std::optional<qsizetype> item);

    TaskActionPorts m_ports;
    TaskListSource &m_items;
    VirtualRows m_rows;
    std::optional<qsizetype> m_hovered;
};

} // namespace mirvo
