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
//
// At zoom 1 over 10,000 notes the edges still step through some sixteen million pixels, each
// blended into a 4-byte pixel somewhere in a 4 MB image. So the stepping only counts the lines
// over each pixel, in bytes kept in 8 × 8 tiles (a line in any direction stays in one cache line
// for several steps), in horizontal bands on several threads; one pass then blends each pixel as
// often as it was crossed. Blending one colour n times is a fixed function of the pixel, so the
// picture is the same as blending line after line.
class EdgeRaster
{
public:
    EdgeRaster() = delete;

    // The lines must lie inside the image (clipped beforehand).
    static void draw(QImage &image, const QList<QLineF> &lines, const QColor &colour);
};

} // namespace mirvo
