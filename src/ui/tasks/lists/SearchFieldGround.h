#pragma once

#include <QWidget>

namespace mirvo {

// The rounded subtle ground the task search fields sit on (the task lists' and the overview's).
class SearchFieldGround : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace mirvo
