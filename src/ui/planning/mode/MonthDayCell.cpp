/*
 * Paints one day of the month page and turns double clicks and drops on it into signals.
 * `setLines` replaces the events and asks for a repaint; painting goes from the top down, with the
 * number, the lines that fit and the count of the rest. Both counts are derived from the list and
 * the current height, so a resize needs no bookkeeping. A drop passes through `dropText`, which
 * emits `taskDropped` only for a task token. The cell itself neither opens notes nor schedules
 * tasks; that is left to whoever is connected.
 */
#include "ui/planning/mode/MonthDayCell.h"

#include "core/i18n/Localization.h"
#include "ui/planning/mode/MonthGeometry.h"
#include "ui/style/Brand.h"
#include "ui/tasks/TaskToken.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace mirvo {

namespace {

constexpr int kPadding = 3;
constexpr int kNumberBox = 16;
// The lines are drawn a pixel closer than the room counted for them (13), so that the count of
// the rest still fits below the last line in a cell that is only just tall enough for it.
constexpr int kLinePitch = 12;
constexpr int kMoreHeight = 10;

} // namespace

MonthDayCell::MonthDayCell(QDate day, bool today, QWidget *parent)
    : QWidget(parent)
    , m_day(day)
    , m_today(today)
{
    setAcceptDrops(true);
    setToolTip(L("Double-click: daily note · drop: schedule task"));
}

void MonthDayCell::setLines(QList<Line> lines)
{
    m_lines = std::move(lines);
    update();
}

int MonthDayCell::shownLines() const
{
    // With five events and room for three this gives 3, and `hiddenCount` gives 2.
    return std::min(int(m_lines.size()), MonthGeometry::linesPerCell(height()));
}

int MonthDayCell::hiddenCount() const
{
    return int(m_lines.size()) - shownLines();
}

bool MonthDayCell::dropText(const QString &text)
{
    if (!isTaskToken(text))
        return false;
    emit taskDropped(text, m_day);
    return true;
}

void MonthDayCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Brand::surfaceSubtle(palette()));
    const QColor text = palette().color(QPalette::WindowText);

    QFont number = font();
    number.setPixelSize(11);
    number.setBold(m_today);
    p.setFont(number);
    const QString digits = L("%lld", qint64(m_day.day()));
    // Grows with the digits but is never narrower than the box is high: digits 14 pixels wide give
    // 20, narrow ones stay at 16.
    const int numberWidth = std::max(QFontMetrics(number).horizontalAdvance(digits) + 6, kNumberBox);
    const QRect numberBox(kPadding, 2, numberWidth, kNumberBox);
    if (m_today) {
        p.setPen(Qt::NoPen);
        p.setBrush(Brand::coral());
        p.drawEllipse(numberBox);
        p.setPen(Qt::white);
    } else {
        p.setPen(text);
    }
    p.drawText(numberBox, Qt::AlignCenter, digits);

    QFont title = font();
    title.setPixelSize(10);
    title.setBold(false);
    p.setFont(title);
    const QFontMetrics metrics(title);
    // Starts at 19, one pixel below the number's box; the lines then follow at 31, 43 and so on.
    int y = 2 + kNumberBox + 1;
    const int shown = shownLines();
    for (int i = 0; i < shown; ++i) {
        const Line &line = m_lines[i];
        p.setPen(Qt::NoPen);
        p.setBrush(line.dot);
        // A dot of 5 pixels set 3.5 down is centred in the 12 pixel line.
        p.drawEllipse(QRectF(kPadding + 1, y + 3.5, 5, 5));
        p.setPen(text);
        // The text starts 2 pixels right of the dot and ends at the right padding: a cell 100 wide
        // leaves 86 for it.
        const QRect textBox(kPadding + 8, y, width() - kPadding * 2 - 8, kLinePitch);
        p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(line.title, Qt::ElideRight, textBox.width()));
        y += kLinePitch;
    }
    // `y` already stands below the last line drawn, so the count takes the next row.
    if (const int hidden = hiddenCount(); hidden > 0) {
        QFont more = title;
        more.setPixelSize(9);
        p.setFont(more);
        QColor tertiary = text;
        tertiary.setAlphaF(0.45f);
        p.setPen(tertiary);
        p.drawText(QRect(kPadding + 1, y, width() - kPadding * 2, kMoreHeight),
            Qt::AlignLeft | Qt::AlignVCenter, L("+%lld more", qint64(hidden)));
    }
}

void MonthDayCell::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    emit openDay(m_day);
}

void MonthDayCell::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag not accepted here sends the cell no further move or drop events.
    if (carriesTaskToken(event->mimeData()))
        event->acceptProposedAction();
}

void MonthDayCell::dragMoveEvent(QDragMoveEvent *event)
{
    if (carriesTaskToken(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MonthDayCell::dropEvent(QDropEvent *event)
{
    if (dropText(event->mimeData()->text()))
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace mirvo
