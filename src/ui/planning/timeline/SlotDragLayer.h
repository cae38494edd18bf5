#pragma once

#include "ui/planning/timeline/CalendarSlot.h"

#include <QDateTime>
#include <QWidget>

namespace mirvo {

// The transparent layer over a day's hour grid on which a vertical drag draws a new time range.
// Its top edge stands for `dayStart`; `hourHeight` pixels make an hour. Hosts put it behind the
// event blocks, so that the blocks keep their own gestures.
class SlotDragLayer : public QWidget
{
    Q_OBJECT
public:
    SlotDragLayer(double hourHeight, const QDateTime &dayStart, QWidget *parent = nullptr);

    double hourHeight() const { return m_hourHeight; }
    const QDateTime &dayStart() const { return m_dayStart; }
    void setGrid(double hourHeight, const QDateTime &dayStart);

signals:
    // A finished drag of at least a quarter hour.
    void picked(const mirvo::CalendarSlot &slot);

private:
    double m_hourHeight;
    QDateTime m_dayStart;
};

} // namespace mirvo
