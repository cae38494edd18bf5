/*
 * Paints a checkable QAbstractButton as a fixed-size pill with a knob at one end; the base class
 * keeps the checked state and handles clicks, so painting only reads the button's current state.
 */
#include "ui/settings/ToggleSwitch.h"

#include "ui/style/Brand.h"

#include <QPainter>

namespace mirvo {

namespace {

constexpr int kWidth = 38;
constexpr int kHeight = 22;
constexpr int kKnobInset = 2;

} // namespace

ToggleSwitch::ToggleSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const
{
    return { kWidth, kHeight };
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.5);
    // Centres the track in a taller widget: at height 30 it starts at (30 - 22) / 2.0 = 4.
    const QRectF track = QRectF(0, 0, kWidth, kHeight).translated(0, (height() - kHeight) / 2.0);
    const qreal radius = track.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? Brand::blue() : Brand::hairline(palette()).darker(130));
    p.drawRoundedRect(track, radius, radius);
    // The knob is 22 - 2 * 2 = 18 wide, so x is 2 when off and 38 - 2 - 18 = 18 when on.
    const qreal knob = track.height() - 2 * kKnobInset;
    const qreal x = isChecked() ? track.right() - kKnobInset - knob : track.left() + kKnobInset;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + kKnobInset, knob, knob));
    if (hasFocus()) {
        QPen ring(palette().color(QPalette::Highlight), 1.5);
        p.setPen(ring);
        p.setBrush(Qt::NoBrush);
        // Insetting by half the 1.5 pen keeps the ring inside the track.
        p.drawRoundedRect(track.adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
    }
}

} // namespace mirvo
