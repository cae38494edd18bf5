#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QList>

namespace mirvo {

// Lines of one colour and one pixel's width blended straight into an image. QPainter hands every
// long span of a line to its thread pool and waits for it: with tens of thousands of edges across
// the canvas that waiting took seconds a frame, while plain stepping along each line takes
// milliseconds.
class EdgeRaster
{
public:
    EdgeRaster() = delete;

    // The lines must lie inside the image (clipped beforehand).
    static void draw(QImage &image, const QList<QLineF> &lines, const QColor &colour);
};

} // namespace mirvo
