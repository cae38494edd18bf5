#pragma once

#include <QWidget>

namespace mirvo {

class UpArrow;

// The strip above the task meta editor's card with the small arrow that points up at the task's
// chip. The tip stands `offset` from the strip's left edge, but never nearer to either edge than 12,
// so the arrow's foot always lies on the card's straight top edge.
class TaskMetaArrow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 8;
    static constexpr int kHalfBase = 8;
    static constexpr int kEdge = 12;

    explicit TaskMetaArrow(int offset, QWidget *parent = nullptr);

    // Where the tip stands in a strip `width` wide.
    static int tipX(int width, int offset);
    UpArrow *arrow() const { return m_arrow; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_offset;
    UpArrow *m_arrow;
};

} // namespace mirvo
