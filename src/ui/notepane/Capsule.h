#pragma once

#include <QWidget>

class QHBoxLayout;

namespace mirvo {

// A row of small controls on a light, translucent capsule, laid over a cover picture so that the
// controls stay readable whatever the picture behind them.
class Capsule : public QWidget
{
    Q_OBJECT
public:
    Capsule(int spacing, const QMargins &padding, QWidget *parent = nullptr);

    QHBoxLayout &row() { return *m_row; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *m_row = nullptr;
};

} // namespace mirvo
