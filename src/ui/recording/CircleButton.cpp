#include "ui/recording/CircleButton.h"

#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace mirvo {

CircleButton::CircleButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // A click on a button must not take the focus (and so the caret) from the editor.
    setFocusPolicy(Qt::NoFocus);
    resize(sizeHint());
}

void CircleButton::configure(const QString &symbol, bool prominent)
{
    m_isProminent = prominent;
    m_diameter = prominent ? 30 : 26;
    m_symbol = symbol;
    updateGeometry();
    update();
}

void CircleButton::setActionLabel(const QString &label)
{
    m_actionLabel = label;
    setToolTip(label);
    setAccessibleName(label);
}

void CircleButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = QRectF(rect());
    QPainterPath circle;
    circle.addEllipse(disc);
    const QPalette &pal = palette();
    if (m_isProminent) {
        p.fillPath(circle, Brand::coral());
    } else {
        p.fillPath(circle, Brand::surfaceStrong(pal));
        p.setPen(QPen(Brand::hairline(pal), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (isDown())
        p.fillPath(circle, QColor(0, 0, 0, m_isProminent ? 46 : 26));

    // The symbol's size: 13 on the prominent disc, 11 on the quiet one, for the shape itself. The
    // icon font draws its shapes about 18 units tall in squares of 24, so the square is a third
    // larger. A symbol this machine cannot draw leaves the disc empty.
    const int size = int(std::lround((m_isProminent ? 13 : 11) * 4.0 / 3.0));
    const QColor tint = m_isProminent ? QColor(Qt::white) : Brand::slate();
    const QPixmap image = SymbolIcons::pixmap(m_symbol, size, tint, devicePixelRatioF());
    if (image.isNull())
        return;
    const QPointF at(disc.center().x() - size / 2.0, disc.center().y() - size / 2.0);
    p.drawPixmap(at, image);
}

} // namespace mirvo
