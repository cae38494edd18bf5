#pragma once

#include "core/tasks/TaskStatus.h"
#include "ui/tasks/TaskPorts.h"
#include "ui/tasks/lanes/LaneBindings.h"

#include <QAbstractButton>

namespace mirvo {

// A collapsed lane: a narrow strip with a chevron, the lane symbol, the number of its tasks and its
// title turned a quarter turn. A click anywhere on it expands the lane; it takes dropped tasks like
// the lane does and offers the lane's menu. It is a button named after the lane, so that a screen
// reader can find it and press it too.
class KanbanStrip : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kWidth = 42;
    static constexpr int kPadY = 10;
    static constexpr int kSpacing = 10;
    static constexpr int kTitleFrame = 120;

    KanbanStrip(
        const TaskActionPorts &ports, LaneBindings bindings, TaskStatus status, QWidget *parent = nullptr);

    TaskStatus status() const { return m_status; }
    void setCount(qsizetype count);
    qsizetype count() const { return m_count; }
    // The lane's title or colour changed.
    void refreshLook();

signals:
    void expandRequested(TaskStatus status);

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    TaskActionPorts m_ports;
    LaneBindings m_bindings;
    TaskStatus m_status;
    qsizetype m_count = 0;
};

} // namespace mirvo
