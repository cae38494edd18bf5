/*
 * Keeps one image between frames and repaints as little of it as the change of view allows.
 * update() compares the new frame with the stored one, stores the new one, then either redraws
 * everything or shifts the kept rows and passes the uncovered strips to drawPart(). drawPart()
 * clears a rectangle of device pixels and calls the draw function with that rectangle in canvas
 * units. The returned reference is to the member image, so the next update() changes it.
 */
#include "ui/graph/PanLayer.h"

#include <QPainter>

#include <cmath>
#include <cstring>

namespace mirvo {

void PanLayer::drawPart(const QRect &devicePart, const Draw &draw)
{
    // A pan along one axis leaves the strip for the other axis empty.
    if (devicePart.isEmpty())
        return;
    const double ratio = m_image.devicePixelRatio();
    // Four zero bytes are one transparent pixel. Without the clearing, the drawing would blend
    // over what the shift left behind.
    for (int y = devicePart.top(); y <= devicePart.bottom(); ++y)
        std::memset(
            m_image.scanLine(y) + std::size_t(devicePart.left()) * 4, 0, std::size_t(devicePart.width()) * 4);
    const QRectF clip(devicePart.x() / ratio, devicePart.y() / ratio, devicePart.width() / ratio,
        devicePart.height() / ratio);
    QPainter p(&m_image);
    p.setClipRect(clip);
    draw(p, clip);
}

const QImage &PanLayer::update(const Frame &frame, const Draw &draw)
{
    const QSize pixels = (QSizeF(frame.size) * frame.ratio).toSize();
    const double ox = frame.origin.x() * frame.ratio;
    const double oy = frame.origin.y() * frame.ratio;
    // floor keeps the fraction in [0, 1) on both sides of zero: 20.5 splits into 20 and 0.5, -0.5
    // into -1 and 0.5, so dx between them is a true 21 pixels.
    const QPointF fraction(ox - std::floor(ox), oy - std::floor(oy));
    const long originX = long(std::floor(ox));
    const long originY = long(std::floor(oy));
    const long dx = originX - m_originX;
    const long dy = originY - m_originY;
    // Only a move by whole device pixels keeps the picture: anything else puts every item on
    // other pixels.
    const bool moved = m_valid && pixels == m_image.size() && frame.size == m_frame.size
        && frame.ratio == m_frame.ratio && frame.scale == m_frame.scale && frame.content == m_frame.content
        && fraction == m_fraction && std::labs(dx) < pixels.width() && std::labs(dy) < pixels.height();
    m_frame = frame;
    m_fraction = fraction;
    m_originX = originX;
    m_originY = originY;
    m_valid = !pixels.isEmpty();
    if (!m_valid)
        return m_image;
    if (!moved) {
        if (m_image.size() != pixels)
            m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_image.setDevicePixelRatio(frame.ratio);
        drawPart(QRect(QPoint(0, 0), pixels), draw);
        return m_image;
    }
    if (dx == 0 && dy == 0)
        return m_image;
    // The rows move in place: from the bottom up when the picture moves down.
    const int w = pixels.width();
    const int h = pixels.height();
    // With w = 100, dx = 3 copies 97 columns from column 0 to 3, and dx = -3 copies them from 3 to
    // 0.
    const int keptWidth = w - int(std::labs(dx));
    const int fromX = dx > 0 ? 0 : int(-dx);
    const int toX = dx > 0 ? int(dx) : 0;
    const qsizetype stride = m_image.bytesPerLine();
    uchar *bits = m_image.bits();
    const auto moveRow = [&](int y) {
        // memmove, because source and target overlap in the same row when dy is 0.
        std::memmove(
            bits + y * stride + toX * 4, bits + (y - dy) * stride + fromX * 4, std::size_t(keptWidth) * 4);
    };
    if (dy > 0) {
        for (int y = h - 1; y >= int(dy); --y)
            moveRow(y);
    } else {
        for (int y = 0; y < h + int(dy); ++y)
            moveRow(y);
    }
    // Uncovered: the rows above or below the kept part, and the columns beside it.
    const QRect kept(int(std::max(0L, dx)), int(std::max(0L, dy)), keptWidth, h - int(std::labs(dy)));
    drawPart(
        dy > 0 ? QRect(0, 0, w, kept.top()) : QRect(0, kept.bottom() + 1, w, h - kept.bottom() - 1), draw);
    // Limited to the kept rows, since the first strip already covers the corner.
    drawPart(dx > 0 ? QRect(0, kept.top(), kept.left(), kept.height())
                    : QRect(kept.right() + 1, kept.top(), w - kept.right() - 1, kept.height()),
        draw);
    return m_image;
}

} // namespace mirvo
