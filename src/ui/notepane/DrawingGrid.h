#pragma once

#include <QListView>

namespace mirvo {

class DrawingCellDelegate;

// The drawing picker's grid: as many columns of at least 150 points as the width holds, 12
// points apart, the cells sharing the rest. Only the cells in sight are painted, so a vault with a
// thousand drawings scrolls as smoothly as one with ten.
class DrawingGrid : public QListView
{
    Q_OBJECT
public:
    static constexpr int kGap = 12;
    static constexpr int kVerticalPadding = 4;

    explicit DrawingGrid(QWidget *parent = nullptr);

    int columns() const { return m_columns; }
    DrawingCellDelegate &cells() { return *m_delegate; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void layoutCells();

    DrawingCellDelegate *m_delegate = nullptr;
    int m_columns = 1;
};

} // namespace mirvo
