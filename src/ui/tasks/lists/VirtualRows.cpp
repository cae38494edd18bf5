/*
 * Places a long column of items of differing heights while measuring just those in view.
 * Unmeasured items count with an estimated height, and layout turns the heights into top positions
 * that the visible range, the item rectangles and hit testing read. Measuring can shift what is in
 * view, so measureVisible alternates between the two until they settle or its rounds run out. The
 * hooks supply the window, the spacing and the measuring, and press state is kept here for clicks
 * and drags.
 */
#include "ui/tasks/lists/VirtualRows.h"

#include <QApplication>
#include <QScrollBar>

#include <algorithm>

namespace mirvo {

VirtualRows::VirtualRows(Hooks hooks)
    : m_hooks(std::move(hooks))
{ }

void VirtualRows::reset(qsizetype count)
{
    // -1 marks a height as not measured yet. The press is forgotten too, since its index may now
    // mean another item.
    m_heights.fill(-1, count);
    m_pressed.reset();
    layout(count);
}

void VirtualRows::layout(qsizetype count)
{
    if (m_heights.size() != count)
        m_heights.fill(-1, count);
    if (m_estimate <= 0)
        m_estimate = m_hooks.firstEstimate();
    const Spacing room = m_hooks.spacing();
    // One entry more than there are items, the last being the content height. With all spacing at
    // 10 and heights of 30 and 40, the tops are 10 and 50 and the content is 100 high.
    m_tops.resize(count + 1);
    int y = room.top;
    for (qsizetype i = 0; i < count; ++i) {
        m_tops[i] = y;
        y += (m_heights[i] >= 0 ? m_heights[i] : m_estimate) + room.between;
    }
    m_tops[count] = count ? y - room.between + room.bottom : 0;
    m_hooks.laidOut(m_tops[count]);
}

std::pair<qsizetype, qsizetype> VirtualRows::visibleRange() const
{
    const qsizetype n = count();
    if (!n || m_tops.size() != n + 1)
        return { 0, 0 };
    const Window view = m_hooks.window();
    const int bottom = view.offset + view.height;
    // The first item whose end lies below the top edge.
    auto first = std::upper_bound(m_tops.begin(), m_tops.begin() + n, view.offset) - m_tops.begin();
    // The search finds the first top below the edge, so the item before it may still reach into
    // view. For tops 10 and 50 and an offset of 30 that is item 0; an offset of 0 would give -1
    // and is raised to 0.
    first = std::max<qsizetype>(0, first - 1);
    qsizetype last = first;
    while (last < n && m_tops[last] < bottom)
        ++last;
    return { first, last };
}

void VirtualRows::measureVisible()
{
    const int width = m_hooks.window().width;
    // Heights belong to the width they were measured at, so a new width discards them all.
    if (m_measuredWidth != width) {
        m_measuredWidth = width;
        m_heights.fill(-1, count());
        layout(count());
    }
    // A measured item may be taller or shorter than the estimate and so bring others into view.
    for (int round = 0; round < 4; ++round) {
        bool changed = false;
        const auto [first, last] = visibleRange();
        for (qsizetype i = first; i < last; ++i) {
            if (m_heights[i] >= 0)
                continue;
            m_heights[i] = m_hooks.measure(i);
            // Without the hook, each newly measured item sets the estimate.
            if (!m_hooks.setsEstimate || m_hooks.setsEstimate(i))
                m_estimate = m_heights[i];
            changed = true;
        }
        if (!changed)
            return;
        layout(count());
    }
}

QRect VirtualRows::itemRect(qsizetype item) const
{
    if (item < 0 || item >= count() || m_tops.size() != count() + 1)
        return {};
    const Window view = m_hooks.window();
    const int height = m_heights[item] >= 0 ? m_heights[item] : m_estimate;
    return QRect(view.left, m_tops[item] - view.offset, view.width, height);
}

std::optional<qsizetype> VirtualRows::itemAt(QPoint pos) const
{
    const auto [first, last] = visibleRange();
    for (qsizetype i = first; i < last; ++i) {
        if (itemRect(i).contains(pos))
            return i;
    }
    return std::nullopt;
}

void VirtualRows::press(std::optional<qsizetype> item, QPoint pos)
{
    m_pressed = item;
    m_pressPos = pos;
}

std::optional<qsizetype> VirtualRows::dragFrom(QPoint pos, Qt::MouseButtons buttons) const
{
    // The distance is the sum of both axes: 6 across and 4 down count as 10.
    if (m_pressed && (buttons & Qt::LeftButton)
        && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
        return m_pressed;
    return std::nullopt;
}

std::optional<qsizetype> VirtualRows::takePressed()
{
    // Clears the press as it is read, so a second call returns nothing.
    return std::exchange(m_pressed, std::nullopt);
}

void VirtualRows::fitScrollBar(QScrollBar &bar, int contentHeight, int viewportHeight)
{
    bar.setPageStep(viewportHeight);
    // Content of 1200 in a viewport of 500 scrolls from 0 to 700; content that fits gives the
    // range 0 to 0.
    bar.setRange(0, std::max(0, contentHeight - viewportHeight));
}

} // namespace mirvo
