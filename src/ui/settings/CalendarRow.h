#pragma once

#include "platform/calendarstore/CalendarInfo.h"

#include <QAbstractButton>
#include <QColor>

namespace mirvo {

// One calendar of the settings' calendar list, drawn in one line: a check box symbol, a dot in the
// calendar's colour and the title. The whole line takes clicks; checked means the calendar is shown.
class CalendarRow : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CalendarRow(const platform::CalendarInfo &calendar, QWidget *parent = nullptr);

    const platform::CalendarInfo &calendar() const { return m_calendar; }
    // The folder's colour, grey for a calendar without one.
    QColor dotColor() const { return m_dot; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    platform::CalendarInfo m_calendar;
    QColor m_dot;
};

} // namespace mirvo
