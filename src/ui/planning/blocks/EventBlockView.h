#pragma once

#include "platform/calendarstore/CalendarEvent.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

namespace mirvo {

class AppState;

// One timed event as a block in a timeline column: title, times, the linked task's status and
// the linked note, coloured by whose block it is. The host places and sizes it (`blockHeight` is
// its resting height, never below 18); the day timeline gives no `dayWidth`, the week view the
// width of a day column, across which a move can jump to another day.
class EventBlockView : public QWidget
{
    Q_OBJECT
public:
    enum class Look {
        normal,
        overdue, // an own block whose linked task is still open after the event ended
        finished, // an own block whose linked task is done or cancelled
        past, // an own block without a linked task that has ended
    };

    EventBlockView(AppState &state, const platform::CalendarEvent &event, double hourHeight,
        const QDateTime &dayStart, double blockHeight, std::optional<double> dayWidth,
        QWidget *parent = nullptr);

    const platform::CalendarEvent &event() const { return m_event; }
    double hourHeight() const { return m_hourHeight; }
    const QDateTime &dayStart() const { return m_dayStart; }
    double blockHeight() const { return m_blockHeight; }
    const std::optional<double> &dayWidth() const { return m_dayWidth; }

private:
    AppState &m_state;
    platform::CalendarEvent m_event;
    double m_hourHeight;
    QDateTime m_dayStart;
    double m_blockHeight;
    std::optional<double> m_dayWidth;
};

} // namespace mirvo
