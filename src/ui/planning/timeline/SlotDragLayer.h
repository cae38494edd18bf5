#pragma once

#include "ui/tasks/CalendarSlot.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

namespace mirvo {

// The transparent layer over a day's hour grid on which a vertical drag draws a new time range.
// Its top edge stands for `dayStart`; `hourHeight` pixels make an hour. Hosts put it behind the
// event blocks, so that the blocks keep their own gestures.
class SlotDragLayer : public QWidget
{
    Q_OBJECT
public:
    // A press has to move this far before it draws anything.
    static constexpr int kMinDragDistance = 6;

    SlotDragLayer(double hourHeight, const QDateTime &dayStart, QWidget *parent = nullptr);
    ~SlotDragLayer() override;

    double hourHeight() const { return m_hourHeight; }
    const QDateTime &dayStart() const { return m_dayStart; }
    void setGrid(double hourHeight, const QDateTime &dayStart);

    // The range the drag under way shows; none while idle, cancelled or inside one quarter hour.
    std::optional<CalendarSlot> currentSlot() const;

signals:
    // A finished drag of at least a quarter hour.
    void picked(const mirvo::CalendarSlot &slot);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Bounds
    {
        double top;
        double bottom;
    };
    std::optional<Bounds> bounds() const;
    void follow(double y);
    void watchEscape();
    void reset();

    double m_hourHeight;
    QDateTime m_dayStart;
    std::optional<double> m_pressY; // a press that has not moved far enough yet
    QPoint m_pressPos;
    std::optional<double> m_anchorY;
    double m_currentY = 0;
    bool m_dragging = false;
    bool m_cancelled = false;
    bool m_watchingEscape = false;
};

} // namespace mirvo
