#pragma once

#include <QWidget>

namespace mirvo {

// The coral line at the current time across the day's grid, with its dot at the hour labels' edge.
// Takes no clicks.
class NowLine : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDot = 7;

    explicit NowLine(QWidget *parent = nullptr);

    // Places the line at height y of the grid, `length` wide, starting at x.
    void place(double x, double y, double length);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace mirvo
