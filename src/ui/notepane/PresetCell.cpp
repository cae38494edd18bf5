/*
 * Paints one clickable colour tile and gives it a tooltip and an accessible name. The preset and
 * the mark are taken over by the constructor and nothing here changes them later, so a cell whose
 * mark should change has to be built again.
 */
#include "ui/notepane/PresetCell.h"

#include "core/i18n/Localization.h"
#include "ui/style/HexColor.h"

#include <QPainter>
#include <QPainterPath>

namespace mirvo {

PresetCell::PresetCell(const NoteCover::Preset &preset, bool marked, QWidget *parent)
    : QAbstractButton(parent)
    , m_preset(preset)
    , m_marked(marked)
{
    setObjectName(QStringLiteral("preset-") + preset.id);
    setToolTip(L(preset.label));
    setAccessibleName(L(preset.label));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PresetCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    QPainterPath tile;
    tile.addRoundedRect(r, kRadius, kRadius);
    QList<QColor> stops;
    for (const QString &hex : m_preset.colors) {
        if (const auto c = HexColor::parse(hex))
            stops.append(*c);
    }
    QLinearGradient g(r.topLeft(), r.bottomRight());
    // The stops are spread evenly over the colours that parsed: three give 0, 0.5 and 1. A single
    // one sits at 0.0, which avoids dividing zero by zero and fills the tile flat.
    for (int i = 0; i < stops.size(); ++i)
        g.setColorAt(stops.size() == 1 ? 0.0 : double(i) / (stops.size() - 1), stops[i]);
    painter.fillPath(tile, g);
    if (m_marked) {
        // Drawn inside the tile's edge, so the ring is cut by the same rounded corners.
        painter.setClipPath(tile);
        // The pen is centred on the outline, so the clip takes away its outer half and 2 of the 4
        // units show.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 4));
        painter.drawPath(tile);
    }
}

} // namespace mirvo
