/*
 * Draws a list row as two lines, the item's display text and under it the date string kept under
 * kDateRole, and reserves the height they need. The style paints the rest of the row first, then
 * both lines go into the text area it reports. Painting and measuring take the date's font from
 * one place, so the height reserved fits the text drawn.
 */
#include "ui/folderlist/NoteRowDelegate.h"

#include "ui/style/FixedFont.h"
#include "ui/style/Tones.h"

#include <QApplication>
#include <QPainter>

namespace mirvo {

QFont NoteRowDelegate::dateFont(const QFont &base)
{
    QFont f = FixedFont::over(base);
    f.setPointSizeF(base.pointSizeF() * 0.8);
    return f;
}

void NoteRowDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString date = index.data(kDateRole).toString();
    // The style must not draw the name itself, or it would show behind the two lines; the name is
    // read from the index again below.
    opt.text.clear();
    const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    const bool selected = opt.state & QStyle::State_Selected;
    const QColor ink = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    painter->save();
    const QFontMetrics nameMetrics(opt.font);
    painter->setFont(opt.font);
    painter->setPen(ink);
    const QRect nameRect(text.left(), text.top() + 4, text.width(), nameMetrics.height());
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
        nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
    const QFont small = dateFont(opt.font);
    painter->setFont(small);
    QPalette faint = opt.palette;
    faint.setColor(QPalette::WindowText, ink);
    painter->setPen(selected ? ink : Tones::tertiary(faint));
    painter->drawText(QRect(text.left(), nameRect.bottom() + 1, text.width(), QFontMetrics(small).height()),
        Qt::AlignLeft | Qt::AlignVCenter, date);
    painter->restore();
}

QSize NoteRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    const int height
        = QFontMetrics(option.font).height() + 1 + QFontMetrics(dateFont(option.font)).height() + 8;
    s.setHeight(qMax(s.height(), height));
    return s;
}

} // namespace mirvo
