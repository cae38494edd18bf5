/*
 * Paints a rounded lane background and leaves the painter's state as it found it. The opacities
 * multiply the lane colour's own alpha instead of replacing it: a lane colour at alpha 0.5 is
 * filled at 0.1 * 0.5 = 0.05.
 */
#include "ui/tasks/kanban/KanbanSurface.h"

#include "core/appstate/LaneStyles.h"
#include "ui/style/Brand.h"
#include "ui/tasks/LaneStyle.h"

#include <QPainter>
#include <QPainterPath>

namespace mirvo::KanbanSurface {

void paint(QPainter &p, const QRectF &rect, LaneStyles &styles, TaskStatus status, const QPalette &palette)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect, kCorner, kCorner);
    if (styles.lanesFilled()) {
        const QColor lane = LaneStyle::color(styles, status, palette);
        QColor fill = lane;
        fill.setAlphaF(float(kFillOpacity) * lane.alphaF());
        p.fillPath(path, fill);
        QColor outline = lane;
        outline.setAlphaF(float(kOutlineOpacity) * lane.alphaF());
        p.setPen(QPen(outline, 1));
        p.setBrush(Qt::NoBrush);
        // Half a pixel inwards keeps the 1 pixel pen wholly inside the rect, and the radius
        // shrinks by the same half to follow the fill's corner.
        p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), kCorner - 0.5, kCorner - 0.5);
    } else {
        p.fillPath(path, Brand::surfaceSubtle(palette));
    }
    p.restore();
}

} // namespace mirvo::KanbanSurface
