#pragma once

#include "ui/notepane/NoteCover.h"

#include <QAbstractButton>

namespace mirvo {

// One preset of the cover picker's colour grid: its gradient from the top left to the bottom
// right in a rounded tile, ringed in the accent colour when it is the note's cover.
class PresetCell : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    static constexpr int kRadius = 6;

    PresetCell(const NoteCover::Preset &preset, bool marked, QWidget *parent = nullptr);

    const NoteCover::Preset &preset() const { return m_preset; }
    bool marked() const { return m_marked; }
    QSize sizeHint() const override { return QSize(80, kHeight); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    NoteCover::Preset m_preset;
    bool m_marked;
};

} // namespace mirvo
