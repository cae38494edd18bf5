#include "ui/graph/EdgeLayerCache.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

namespace mirvo {

namespace {

// Past this many crossings every blend has reached its fixed point.
constexpr int kMaxBlends = 255;

} // namespace

void EdgeLayerCache::step(const GraphEdge &e, const Rect &r, int delta)
{
    const long ax = m_fx[std::size_t(e.a)];
    const long ay = m_fy[std::size_t(e.a)];
    const long bx = m_fx[std::size_t(e.b)];
    const long by = m_fy[std::size_t(e.b)];
    // Most lines miss a strip by far: their box says so before any division. The pixel
    // stepping starts half a pixel in, so the box is a pixel wider.
    const long left = (long(r.left) - 1) << 16;
    const long top = (long(r.top) - 1) << 16;
    const long right = (long(r.right) + 1) << 16;
    const long bottom = (long(r.bottom) + 1) << 16;
    if ((ax < left && bx < left) || (ax >= right && bx >= right) || (ay < top && by < top)
        || (ay >= bottom && by >= bottom))
        return;
    const long dx = bx - ax;
    const long dy = by - ay;
    const int steps = std::max(1, int(std::ceil(double(std::max(std::labs(dx), std::labs(dy))) / 65536.0)));
    const long sx = std::lround(double(dx) / steps);
    const long sy = std::lround(double(dy) / steps);
    const long fx0 = ax + 32768;
    const long fy0 = ay + 32768;
    // Only the steps inside the rectangle, one wider on each side; the check per pixel is exact.
    // A line to a node far off the canvas is not walked along its whole length.
    double from = 0;
    double to = steps;
    const auto narrow = [&](long f, long s, int low, int high) {
        if (s == 0) {
            if (f < (long(low) << 16) || f >= (long(high) << 16))
                to = -1;
            return;
        }
        const double a = double((long(low) << 16) - f) / double(s);
        const double b = double((long(high) << 16) - f) / double(s);
        from = std::max(from, std::floor(std::min(a, b)) - 1);
        to = std::min(to, std::ceil(std::max(a, b)) + 1);
    };
    narrow(fx0, sx, r.left, r.right);
    narrow(fy0, sy, r.top, r.bottom);
    if (from > to)
        return;
    const std::size_t width = std::size_t(m_pixels.width());
    long fx = fx0 + long(from) * sx;
    long fy = fy0 + long(from) * sy;
    for (long k = long(from); k <= long(to); ++k, fx += sx, fy += sy) {
        const int x = int(fx >> 16);
        const int y = int(fy >> 16);
        if (x < r.left || y < r.top || x >= r.right || y >= r.bottom)
            continue;
        m_counts[std::size_t(y) * width + std::size_t(x)] += std::uint16_t(delta);
    }
}

void EdgeLayerCache::inBands(const std::function<void(const Rect &band)> &work) const
{
    // Bands of rows, one per thread; each thread writes only its own rows.
    const int w = m_pixels.width();
    const int h = m_pixels.height();
    const int bands = std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
    const int rowsPerBand = (h + bands - 1) / bands;
    std::vector<std::thread> workers;
    for (int b = 1; b < bands; ++b) {
        const Rect band { 0, b * rowsPerBand, w, std::min(h, (b + 1) * rowsPerBand) };
        if (!band.isEmpty())
            workers.emplace_back(work, band);
    }
    work(Rect { 0, 0, w, std::min(h, rowsPerBand) });
    for (std::thread &t : workers)
        t.join();
}

void EdgeLayerCache::recount(const QList<GraphEdge> &edges, const std::vector<char> &drawn)
{
    m_counts.assign(std::size_t(m_pixels.width()) * std::size_t(m_pixels.height()), 0);
    inBands([this, &edges, &drawn](const Rect &band) {
        for (qsizetype k = 0; k < edges.size(); ++k)
            if (drawn[std::size_t(k)])
                step(edges.at(k), band, 1);
    });
}

bool EdgeLayerCache::shift(int dx, int dy, const QList<GraphEdge> &edges, const std::vector<char> &drawn)
{
    // A frame that neither moved nor changed the lines (a hover outside the picture, a repaint)
    // keeps the counts as they are.
    if (dx == 0 && dy == 0 && drawn == m_drawn)
        return false;
    const int w = m_pixels.width();
    const int h = m_pixels.height();
    // The last frame's counts where they still show, moved by the shift.
    const Rect kept { std::max(0, dx), std::max(0, dy), std::min(w, w + dx), std::min(h, h + dy) };
    m_spare.assign(std::size_t(w) * std::size_t(h), 0);
    for (int y = kept.top; y < kept.bottom; ++y)
        std::memcpy(&m_spare[std::size_t(y) * std::size_t(w) + std::size_t(kept.left)],
            &m_counts[std::size_t(y - dy) * std::size_t(w) + std::size_t(kept.left - dx)],
            std::size_t(kept.right - kept.left) * sizeof(std::uint16_t));
    m_counts.swap(m_spare);
    // Uncovered: the rows above or below the kept part, and the columns beside it.
    const Rect rows = dy > 0 ? Rect { 0, 0, w, kept.top } : Rect { 0, kept.bottom, w, h };
    const Rect columns = dx > 0 ? Rect { 0, kept.top, kept.left, kept.bottom }
                                : Rect { kept.right, kept.top, w, kept.bottom };
    // Lines that came into or went out of the picture are stepped whole: a node crossing the
    // canvas edge takes all its lines along, some thousand at zoom 1, so this runs in bands too.
    inBands([&](const Rect &band) {
        const Rect bandRows = rows & band;
        const Rect bandColumns = columns & band;
        const Rect bandKept = kept & band;
        for (qsizetype k = 0; k < edges.size(); ++k) {
            const bool now = drawn[std::size_t(k)];
            const bool before = m_drawn[std::size_t(k)];
            if (now) {
                if (!bandRows.isEmpty())
                    step(edges.at(k), bandRows, 1);
                if (!bandColumns.isEmpty())
                    step(edges.at(k), bandColumns, 1);
            }
            if (now != before && !bandKept.isEmpty())
                step(edges.at(k), bandKept, now ? 1 : -1);
        }
    });
    return true;
}

void EdgeLayerCache::blend(const QColor &colour)
{
    m_colour = colour;
    // A transparent pixel crossed n times, for every n: blending one colour n times is a fixed
    // function of the pixel, so the picture is the one of blending line after line.
    const QRgb source = qPremultiply(colour.rgba());
    const uint keep = 255 - qAlpha(source);
    std::array<QRgb, kMaxBlends + 1> blended {};
    for (int k = 1; k <= kMaxBlends; ++k) {
        const QRgb d = blended[std::size_t(k - 1)];
        const uint rb = ((d & 0x00ff00ff) * keep >> 8) & 0x00ff00ff;
        const uint ag = (((d >> 8) & 0x00ff00ff) * keep) & 0xff00ff00;
        blended[std::size_t(k)] = source + rb + ag;
    }
    if (m_layer.size() != m_pixels)
        m_layer = QImage(m_pixels, QImage::Format_ARGB32_Premultiplied);
    m_layer.setDevicePixelRatio(m_ratio);
    const int w = m_pixels.width();
    for (int y = 0; y < m_pixels.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(m_layer.scanLine(y));
        const std::uint16_t *counts = &m_counts[std::size_t(y) * std::size_t(w)];
        for (int x = 0; x < w; ++x)
            row[x] = blended[std::min<std::size_t>(counts[x], kMaxBlends)];
    }
}

void EdgeLayerCache::paint(QPainter &p, const QSize &size, double ratio, double scale, const QPointF &origin,
    const QList<QPointF> &positions, const QList<GraphEdge> &edges, const std::vector<char> &drawn,
    const QColor &colour)
{
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    // Below the zoom where edges show there is nothing to keep.
    if (pixels.isEmpty() || std::find(drawn.cbegin(), drawn.cend(), 1) == drawn.cend()) {
        m_valid = false;
        return;
    }
    const double ox = origin.x() * ratio;
    const double oy = origin.y() * ratio;
    const QPointF fraction(ox - std::floor(ox), oy - std::floor(oy));
    const long originX = long(std::floor(ox));
    const long originY = long(std::floor(oy));
    const long shiftX = originX - m_originX;
    const long shiftY = originY - m_originY;
    // Only a move by whole device pixels keeps the counts; a zoom, a new size or a move by a
    // fraction of a pixel puts every line on other pixels.
    const bool moved = m_valid && pixels == m_pixels && ratio == m_ratio && scale == m_scale
        && fraction == m_fraction && drawn.size() == m_drawn.size() && std::labs(shiftX) < pixels.width()
        && std::labs(shiftY) < pixels.height();

    const std::size_t n = std::size_t(positions.size());
    m_fx.resize(n);
    m_fy.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF &at = positions[qsizetype(i)];
        m_fx[i] = std::lround((at.x() * scale * ratio + fraction.x()) * 65536.0) + (originX << 16);
        m_fy[i] = std::lround((at.y() * scale * ratio + fraction.y()) * 65536.0) + (originY << 16);
    }
    m_pixels = pixels;
    m_ratio = ratio;
    bool counted = true;
    if (moved)
        counted = shift(int(shiftX), int(shiftY), edges, drawn);
    else
        recount(edges, drawn);
    m_valid = true;
    m_scale = scale;
    m_fraction = fraction;
    m_originX = originX;
    m_originY = originY;
    m_drawn = drawn;
    if (counted || colour != m_colour || m_layer.size() != pixels)
        blend(colour);
    p.drawImage(QPointF(0, 0), m_layer);
}

} // namespace mirvo
