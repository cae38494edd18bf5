/*
 * Keeps a small arrow pointing at a wanted x position, placing it again on every resize.
 */
#include "ui/tasks/TaskMetaArrow.h"

#include "ui/kit/UpArrow.h"

#include <algorithm>

namespace mirvo {

TaskMetaArrow::TaskMetaArrow(int offset, QWidget *parent)
    : QWidget(parent)
    , m_offset(offset)
    , m_arrow(new UpArrow(this))
{
    setFixedHeight(kHeight);
    m_arrow->resize(2 * kHalfBase, kHeight);
}

// The left limit is applied last, so a strip 20 wide yields 12, not 8.
int TaskMetaArrow::tipX(int width, int offset)
{
    return std::max(kEdge, std::min(offset, width - kEdge));
}

void TaskMetaArrow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_arrow->move(tipX(width(), m_offset) - kHalfBase, 0);
}

} // namespace mirvo
