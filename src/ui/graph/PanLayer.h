#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>

#include <functional>

class QPainter;

namespace mirvo {

// A layer of the canvas kept between frames, on a transparent image: a frame whose view only
// moved by whole device pixels moves the kept picture and draws just the strips it uncovered;
// any other change draws it all. What is drawn must depend on the clip alone (every item that
// touches the clip, in the same order), so that a picture built strip by strip equals the one
// drawn in one go.
class PanLayer
{
public:
    // What the picture depends on besides the pan: canvas size, pixel ratio, zoom, and whatever
    // the caller folds into `content` (hover, colours, fonts).
    struct Frame
    {
        QSize size;
        double ratio = 1.0;
        double scale = 1.0;
        // Where layout point (0, 0) lands on the canvas.
        QPointF origin;
        size_t content = 0;
    };
    using Draw = std::function<void(QPainter &, const QRectF &clip)>;

    // Forgets the picture: the positions moved.
    void invalidate() { m_valid = false; }

    // The layer for the frame, in device pixels with the frame's ratio; `draw` is called with a
    // painter in canvas coordinates for each part that needs drawing, clipped to it.
    const QImage &update(const Frame &frame, const Draw &draw);

private:
    void drawPart(const QRect &devicePart, const Draw &draw);

    bool m_valid = false;
    Frame m_frame;
    QPointF m_fraction;
    long m_originX = 0;
    long m_originY = 0;
    QImage m_image;
};

} // namespace mirvo
