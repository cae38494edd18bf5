#pragma once

#include "core/appstate/TaskRefList.h"
#include "core/tasks/TaskStatus.h"
#include "ui/tasks/TaskPorts.h"
#include "ui/tasks/lanes/LaneBindings.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace mirvo {

class GroupTitle;
class KanbanCardList;

// An expanded lane of the board: a header with the lane's symbol, title and count, whose add and
// (on the done and cancelled lanes) collapse buttons show while the pointer is over it or the
// keyboard focus is in the lane (Tab reaches them) and whose context menu is the lane's menu;
// below it the lane's cards. The whole lane takes dropped tasks.
class KanbanLane : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 250;
    static constexpr int kPadding = 10;
    static constexpr int kSpacing = 8;
    static constexpr int kHeaderHeight = 20;
    static constexpr int kButtonSize = 18;

    KanbanLane(
        const TaskActionPorts &ports, LaneBindings bindings, TaskStatus status, QWidget *parent = nullptr);

    TaskStatus status() const { return m_status; }
    void setTasks(const TaskRefList &tasks);
    // The lane's title or colour, or the surface style, changed.
    void refreshLook();

    KanbanCardList &cards() const { return *m_cards; }
    QToolButton *addButton() const { return m_add; }
    // None on lanes that cannot be collapsed.
    QToolButton *collapseButton() const { return m_collapse; }
    bool buttonsShown() const;
    QString countText() const;

signals:
    void addRequested(TaskStatus status);
    void collapseRequested(TaskStatus status);

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows or blanks the header's buttons as the pointer and the focus have it.
    void followButtons();

    TaskActionPorts m_ports;
    LaneBindings m_bindings;
    TaskStatus m_status;
    QWidget *m_header;
    QLabel *m_symbol;
    GroupTitle *m_title;
    QLabel *m_count;
    QToolButton *m_add;
    QToolButton *m_collapse = nullptr;
    KanbanCardList *m_cards;
    bool m_hovered = false;
    bool m_buttonsShown = true;
};

} // namespace mirvo
