#pragma once

#include "ui/planning/EventPorts.h"
#include "ui/planning/timeline/DayGrid.h"
#include "ui/tasks/CalendarSlot.h"

#include <QHash>
#include <QWidget>

#include <optional>

namespace mirvo {

class EventBlockView;
class NowLine;
class SlotDragLayer;

// The scrolling part of the day timeline: the hour rows, the slot layer, the event blocks and the
// now line, from back to front; and the drop target for tasks dragged from the task lists.
class HourGrid : public QWidget
{
    Q_OBJECT
public:
    explicit HourGrid(const EventPorts &ports, QWidget *parent = nullptr);

    // Lays the grid out anew. Blocks whose event and geometry stayed are kept as they are, so that
    // a refresh that changed nothing replaces no widget.
    void apply(const DayGrid &grid, double layoutWidth, const QDateTime &now);
    // Only the time moved on: the now line follows it, and the blocks that ended since are drawn
    // again; the blocks themselves stay where they are.
    void tick(double layoutWidth, const QDateTime &now);

    const std::optional<DayGrid> &grid() const { return m_grid; }
    SlotDragLayer &slotLayer() { return *m_slotLayer; }
    QList<EventBlockView *> blocks() const;
    // Blocks made since the grid was built (tests: a refresh that changed nothing makes none).
    int blocksMade() const { return m_blocksMade; }
    // The top of an hour's row; none for an hour the grid does not show.
    std::optional<int> rowTop(int hour) const;

    static bool isTaskToken(const QString &text);

signals:
    void slotPicked(const mirvo::CalendarSlot &slot);

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    struct Placed
    {
        EventBlockView *view = nullptr;
        QString shape; // what the block was made with; a different shape needs a new block
    };
    void placeBlocks(const DayGrid &grid, double layoutWidth);
    void placeNowLine(double layoutWidth, const QDateTime &now);

    EventPorts m_ports;
    std::optional<DayGrid> m_grid;
    SlotDragLayer *m_slotLayer;
    NowLine *m_nowLine;
    QHash<QString, Placed> m_blocks;
    int m_blocksMade = 0;
    QDateTime m_shownAt; // the time the grid was last drawn for
};

} // namespace mirvo
