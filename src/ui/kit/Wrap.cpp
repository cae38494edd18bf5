/*
 * Arranges layout items in lines that break at the right edge. Measuring and placing share one
 * routine, flow(), so the height heightForWidth() reports is the one setGeometry() uses at the
 * same width. The layout owns its items until takeAt() hands them over, and the destructor deletes
 * those that remain.
 */
#include "ui/kit/Wrap.h"

#include <QWidget>

namespace mirvo {

Wrap::Wrap(int spacing, QWidget *parent)
    : QLayout(parent)
    , m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

Wrap::~Wrap()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void Wrap::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *Wrap::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

int Wrap::heightForWidth(int width) const
{
    return flow(QRect(0, 0, width, 0), false);
}

QSize Wrap::sizeHint() const
{
    return { kOpenWidth, heightForWidth(kOpenWidth) };
}

QSize Wrap::minimumSize() const
{
    // Children overflow rather than forcing a width: a narrow pane keeps its size.
    const QMargins m = contentsMargins();
    return { m.left() + m.right(), m.top() + m.bottom() };
}

void Wrap::setGeometry(const QRect &rect)
{
    // The base class records the rectangle that geometry() reports; it places no item itself.
    QLayout::setGeometry(rect);
    flow(rect, true);
}

int Wrap::flow(const QRect &rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int left = area.x();
    const int right = area.x() + area.width();
    int x = left;
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // The test against `left` keeps an over-wide first item from leaving an empty line above
        // it. In a width of 100 with spacing 6, items of 60 and 30 end at 96 and share a line; a
        // third of 20 would run from 102 to 122, so it wraps.
        if (x > left && x + size.width() > right) {
            x = left;
            y += lineHeight + m_spacing;
            lineHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(x, y), size));
        lineHeight = std::max(lineHeight, size.height());
        x += size.width() + m_spacing;
    }
    const QMargins m = contentsMargins();
    // Subtracting the top turns a position into a height; without visible items only the margins
    // remain.
    return y + lineHeight - area.y() + m.top() + m.bottom();
}

} // namespace mirvo
