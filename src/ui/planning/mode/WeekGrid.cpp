/*
 * Draws the hour labels and lines of a week and positions seven day columns over them. The columns
 * are created once and reused: a placement hands them new dates, events and a width. The grid does
 * not choose that width itself. It signals its own size changes, and its owner answers by calling
 * place() again.
 */
#include "ui/planning/mode/WeekGrid.h"

#include "core/calendar/CalendarService.h"
#include "ui/planning/mode/WeekDayColumn.h"
#include "ui/planning/mode/WeekGeometry.h"
#include "ui/style/Brand.h"
#include "ui/style/FixedFont.h"

#include <QPainter>

namespace mirvo {

using namespace WeekGeometry;

WeekGrid::WeekGrid(const EventPorts &ports, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("weekGrid"));
    setMinimumSize(int(kGutter + 7 * kMinColumnWidth), int(kGridHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (int i = 0; i < 7; ++i)
        m_columns.append(new WeekDayColumn(ports, this));
}

void WeekGrid::place(QDate weekStart, QDate today,
    const QMap<QString, QList<platform::CalendarEvent>> &eventsByDay, double columnWidth)
{
    m_columnWidth = columnWidth;
    // A day without a key in the map gets this empty list. Being static, it stays valid after the
    // call, as the map's own lists must.
    static const QList<platform::CalendarEvent> none;
    for (int i = 0; i < 7; ++i) {
        const QDate day = weekStart.addDays(i);
        const auto found = eventsByDay.constFind(CalendarService::formatDate(day));
        WeekDayColumn *column = m_columns[i];
        // The left edge is cut to whole pixels from the full product, so rounding does not add up:
        // at a width of 100.6, column 3 starts 301 or 302 pixels after the gutter, not 300.
        column->setGeometry(int(columnWidth * i + kGutter), 0, int(columnWidth), int(kGridHeight));
        column->place(day, day == today, found == eventsByDay.cend() ? none : *found, columnWidth);
    }
}

void WeekGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QFont digits = FixedFont::over(font());
    digits.setPixelSize(10);
    p.setFont(digits);
    const QColor rule = Brand::hairline(palette());
    const double labelWidth = kGutter - 8;
    for (int hour = kStartHour; hour < kEndHour; ++hour) {
        const double top = kHourHeight * (hour - kStartHour);
        p.setPen(Brand::slate());
        // Padded to two digits, so hour 6 reads "06".
        p.drawText(QRectF(0, top, labelWidth, 14), Qt::AlignRight | Qt::AlignTop,
            QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')));
        // Half a point on the other platform: one pixel here, the hairline colour keeps it quiet.
        p.fillRect(QRectF(labelWidth + 4, top, width() - labelWidth - 4, 1), rule);
    }
}

void WeekGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit resized();
}

} // namespace mirvo
