#include "ui/graph/EdgeRaster.h"

#include <algorithm>
#include <cmath>

namespace mirvo {

void EdgeRaster::draw(QImage &image, const QList<QLineF> &lines, const QColor &colour)
{
    if (lines.isEmpty() || image.isNull())
        return;
    Q_ASSERT(image.format() == QImage::Format_ARGB32_Premultiplied);
    const QRgb source = qPremultiply(colour.rgba());
    const uint keep = 255 - qAlpha(source);
    const int width = image.width();
    const int height = image.height();
    const qsizetype stride = image.bytesPerLine() / 4;
    QRgb *const bits = reinterpret_cast<QRgb *>(image.bits());
    const double ratio = image.devicePixelRatio();
    for (const QLineF &line : lines) {
        const double x0 = line.x1() * ratio;
        const double y0 = line.y1() * ratio;
        const double dx = line.x2() * ratio - x0;
        const double dy = line.y2() * ratio - y0;
        const int steps = std::max(1, int(std::ceil(std::max(std::abs(dx), std::abs(dy)))));
        // 16.16 fixed point: one addition per pixel and axis.
        long fx = std::lround(x0 * 65536.0) + 32768;
        long fy = std::lround(y0 * 65536.0) + 32768;
        const long sx = std::lround(dx / steps * 65536.0);
        const long sy = std::lround(dy / steps * 65536.0);
        for (int k = 0; k <= steps; ++k, fx += sx, fy += sy) {
            const int x = int(fx >> 16);
            const int y = int(fy >> 16);
            if (x < 0 || y < 0 || x >= width || y >= height)
                continue;
            QRgb &d = bits[y * stride + x];
            // Source over destination, both premultiplied.
            const uint rb = ((d & 0x00ff00ff) * keep >> 8) & 0x00ff00ff;
            const uint ag = (((d >> 8) & 0x00ff00ff) * keep) & 0xff00ff00;
            d = source + rb + ag;
        }
    }
}

} // namespace mirvo
