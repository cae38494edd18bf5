// The edge layer of large graphs: counting the lines over each pixel and blending once gives the
// picture that blending line after line gives.
#include "ui/graph/EdgeRaster.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>

using namespace mirvo;

namespace {

// Line after line, one blend per step: the picture the counting must keep.
void blendEachLine(QImage &image, const QList<QLineF> &lines, const QColor &colour)
{
    const QRgb source = qPremultiply(colour.rgba());
    const uint keep = 255 - qAlpha(source);
    for (const QLineF &line : lines) {
        const double dx = line.x2() - line.x1();
        const double dy = line.y2() - line.y1();
        const int steps = std::max(1, int(std::ceil(std::max(std::abs(dx), std::abs(dy)))));
        long fx = std::lround(line.x1() * 65536.0) + 32768;
        long fy = std::lround(line.y1() * 65536.0) + 32768;
        const long sx = std::lround(dx / steps * 65536.0);
        const long sy = std::lround(dy / steps * 65536.0);
        for (int k = 0; k <= steps; ++k, fx += sx, fy += sy) {
            const int x = int(fx >> 16);
            const int y = int(fy >> 16);
            if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
                continue;
            QRgb &d = reinterpret_cast<QRgb *>(image.scanLine(y))[x];
            const uint rb = ((d & 0x00ff00ff) * keep >> 8) & 0x00ff00ff;
            const uint ag = (((d >> 8) & 0x00ff00ff) * keep) & 0xff00ff00;
            d = source + rb + ag;
        }
    }
}

TEST(EdgeRaster, CountingBlendsAsLineAfterLine)
{
    // Many lines through a few hubs, so that pixels are crossed hundreds of times, in two colours
    // the second of which lands on the first.
    QRandomGenerator random(7);
    const QSizeF size(301, 203);
    const QPointF hubs[] = { { 150, 100 }, { 20.5, 30.25 }, { 290, 190 } };
    QList<QLineF> first, second;
    for (int i = 0; i < 3000; ++i) {
        const QPointF a = hubs[i % 3];
        const QPointF b(random.bounded(size.width() - 1), random.bounded(size.height() - 1));
        (i % 4 == 0 ? second : first).append(QLineF(a, b));
    }
    QColor plain(90, 90, 100);
    plain.setAlphaF(0.35f);
    QColor dim(90, 90, 100);
    dim.setAlphaF(0.08f);
    QImage expected(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QImage actual = expected;
    blendEachLine(expected, first, plain);
    blendEachLine(expected, second, dim);
    EdgeRaster::draw(actual, first, plain);
    EdgeRaster::draw(actual, second, dim);
    EXPECT_EQ(actual, expected);
}

} // namespace
