/*
 * Paints one day number in a button of fixed size. setDay() stores the facts, sets text, tooltip
 * and font and asks for a repaint; paintEvent() then works from what was stored, so a cell can be
 * given another day at any time.
 */
#include "ui/kit/DayCell.h"

#include "ui/style/Brand.h"
#include "ui/style/FixedFont.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

namespace mirvo {

DayCell::DayCell(QWidget *parent)
    : QAbstractButton(parent)
{
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
}

void DayCell::setDay(const QDateTime &day, QDate wallDay, bool inMonth, bool selected, bool today)
{
    m_day = day;
    m_inMonth = inMonth;
    m_selected = selected;
    m_today = today;
    // Number and tooltip come from wallDay, so the caller decides which calendar date the moment
    // in day stands for.
    setText(QString::number(wallDay.day()));
    setToolTip(QLocale().toString(wallDay, QLocale::LongFormat));
    QFont f = FixedFont::over(font());
    f.setPixelSize(11);
    f.setWeight(selected || today ? QFont::DemiBold : QFont::Normal);
    setFont(f);
    update();
}

QColor DayCell::textColor() const
{
    // The order ranks the states: today, when selected, is white, since coral ink would fade into
    // the coral fill.
    if (m_selected)
        return Qt::white;
    if (m_today)
        return Brand::coralInk(palette());
    if (m_inMonth)
        return palette().color(QPalette::WindowText);
    QColor faded = Brand::slate();
    faded.setAlphaF(0.45f);
    return faded;
}

void DayCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_selected) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 6, 6);
        p.fillPath(shape, Brand::coral());
    }
    p.setPen(textColor());
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace mirvo
