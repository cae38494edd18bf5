#pragma once

#include "core/appstate/TaskRefList.h"
#include "ui/tasks/TaskPorts.h"
#include "ui/tasks/lists/VirtualRows.h"

#include <QAbstractScrollArea>
#include <QMenu>
#include <QPointer>

#include <functional>
#include <optional>

namespace mirvo {

// The cards of one lane in a vertical scroll: only the cards in view are measured and painted, the
// others stand in with the height of the last card measured. An empty lane shows the "drop here"
// placeholder instead, blue while a drag is over the lane. A click opens the task's note at its
// line, a drag carries the task's token as plain text, a right click opens the task's menu.
class KanbanCardList : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int kSpacing = 8;
    static constexpr int kPadY = 2;
    static constexpr int kPlaceholderHeight = 48;
    static constexpr int kPlaceholderCorner = 10;

    explicit KanbanCardList(const TaskActionPorts &ports, QWidget *parent = nullptr);

    void setTasks(const TaskRefList &tasks);
    const TaskRefList &tasks() const { return m_tasks; }
    // A drag is over the lane: the placeholder turns blue.
    void setTargeted(bool targeted);
    bool isTargeted() const { return m_targeted; }

    // Where the card is drawn in the viewport (it may lie outside it); null before it was laid out.
    QRect cardRect(qsizetype index) const;
    std::optional<qsizetype> cardAt(QPoint pos) const;

    // What a click and a right click on a card do, also for the accessibility bus.
    void openCard(qsizetype index);
    void showCardMenu(qsizetype index, QPoint globalPos);
    // The card's menu while it is open, else null.
    QMenu *openMenu() const { return m_menu; }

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
    int cardWidth() const;
    VirtualRows::Hooks rowHooks();
    void setHovered(std::optional<qsizetype> index);
    void paintPlaceholder(QPainter &painter);

    TaskActionPorts m_ports;
    TaskRefList m_tasks;
    VirtualRows m_rows;
    bool m_targeted = false;
    std::optional<qsizetype> m_hovered;
    QPointer<QMenu> m_menu;
};

} // namespace mirvo
