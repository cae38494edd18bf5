#include "ui/notepane/DrawingGrid.h"

#include "ui/notepane/DrawingCellDelegate.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

namespace mirvo {

DrawingGrid::DrawingGrid(QWidget *parent)
    : QListView(parent)
{
    setObjectName(QStringLiteral("drawingGrid"));
    m_delegate = new DrawingCellDelegate(this);
    setItemDelegate(m_delegate);
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(24);
    setViewportMargins(0, kVerticalPadding, 0, kVerticalPadding);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::PointingHandCursor);
    layoutCells();
}

void DrawingGrid::resizeEvent(QResizeEvent *e)
{
    layoutCells();
    QListView::resizeEvent(e);
}

void DrawingGrid::layoutCells()
{
    // The list lays its cells out in the room left beside a scroll bar whether one shows or not;
    // the columns are worked out for that room, so that they never change with the scroll bar.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    const int width = std::max(1, maximumViewportSize().width() - bar);
    m_columns = std::max(1, (width + kGap) / (DrawingCellDelegate::kMinWidth + kGap));
    // The list wraps a row once a cell would reach the right edge itself: the slots leave one
    // point free, or the last column would drop to the next row.
    const int slot = std::max(1, (width - 1) / m_columns);
    m_delegate->setCellWidth(slot - kGap);
    setGridSize(QSize(slot, m_delegate->cellHeight() + kGap));
}

} // namespace mirvo
