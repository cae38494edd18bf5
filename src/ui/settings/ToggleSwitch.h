#pragma once

#include <QAbstractButton>

namespace mirvo {

// An on/off switch: a rounded track with a knob, the track in the accent colour while on. Reads
// better than a check box for a setting that turns a whole feature on or off.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace mirvo
