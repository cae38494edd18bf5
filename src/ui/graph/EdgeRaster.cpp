#include "ui/graph/EdgeRaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

namespace mirvo {

namespace {

constexpr int kTile = 8;
// Past this many crossings every blend has reached its fixed point (checked when the table is made).
constexpr int kMaxCount = 255;

// Source over destination, both premultiplied, as one line's pixel blends it.
QRgb blend(QRgb d, QRgb source, uint keep)
{
    const uint rb = ((d & 0x00ff00ff) * keep >> 8) & 0x00ff00ff;
    const uint ag = (((d >> 8) & 0x00ff00ff) * keep) & 0xff00ff00;
    return source + rb + ag;
}

struct Counts
{
    int tilesX = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;

    std::uint8_t &at(int x, int y)
    {
        const std::size_t tile = std::size_t(y / kTile) * std::size_t(tilesX) + std::size_t(x / kTile);
        return bytes[tile * kTile * kTile + std::size_t(y % kTile) * kTile + std::size_t(x % kTile)];
    }
};

// One line in 16.16 fixed point, stepped the same way whichever band reads it.
struct Steps
{
    long fx = 0;
    long fy = 0;
    long sx = 0;
    long sy = 0;
    int steps = 0;
};

Steps stepsOf(const QLineF &line, double ratio)
{
    const double x0 = line.x1() * ratio;
    const double y0 = line.y1() * ratio;
    const double dx = line.x2() * ratio - x0;
    const double dy = line.y2() * ratio - y0;
    Steps s;
    s.steps = std::max(1, int(std::ceil(std::max(std::abs(dx), std::abs(dy)))));
    // One addition per pixel and axis.
    s.fx = std::lround(x0 * 65536.0) + 32768;
    s.fy = std::lround(y0 * 65536.0) + 32768;
    s.sx = std::lround(dx / s.steps * 65536.0);
    s.sy = std::lround(dy / s.steps * 65536.0);
    return s;
}

// Counts the pixels of every line in rows [top, bottom).
void countBand(Counts &counts, const std::vector<Steps> &lines, int top, int bottom)
{
    const long topFixed = long(top) << 16;
    const long bottomFixed = long(bottom) << 16;
    for (const Steps &s : lines) {
        int from = 0;
        int to = s.steps;
        // The steps whose row falls in the band, one wider on each side; the check below is exact.
        if (s.sy != 0) {
            const double a = double(topFixed - s.fy) / double(s.sy);
            const double b = double(bottomFixed - s.fy) / double(s.sy);
            from = std::max(from, int(std::floor(std::min(a, b))) - 1);
            to = std::min(to, int(std::ceil(std::max(a, b))) + 1);
        } else if (s.fy < topFixed || s.fy >= bottomFixed) {
            continue;
        }
        long fx = s.fx + long(from) * s.sx;
        long fy = s.fy + long(from) * s.sy;
        for (int k = from; k <= to; ++k, fx += s.sx, fy += s.sy) {
            const int x = int(fx >> 16);
            const int y = int(fy >> 16);
            if (x < 0 || y < top || x >= counts.width || y >= bottom)
                continue;
            std::uint8_t &c = counts.at(x, y);
            c += c < kMaxCount ? 1 : 0;
        }
    }
}

} // namespace

void EdgeRaster::draw(QImage &image, const QList<QLineF> &lines, const QColor &colour)
{
    if (lines.isEmpty() || image.isNull())
        return;
    Q_ASSERT(image.format() == QImage::Format_ARGB32_Premultiplied);
    const QRgb source = qPremultiply(colour.rgba());
    const uint keep = 255 - qAlpha(source);
    const double ratio = image.devicePixelRatio();

    // Kept between frames: a frame only clears it.
    thread_local Counts kept;
    Counts &counts = kept;
    counts.width = image.width();
    counts.height = image.height();
    counts.tilesX = (counts.width + kTile - 1) / kTile;
    const int tilesY = (counts.height + kTile - 1) / kTile;
    counts.bytes.assign(std::size_t(counts.tilesX) * std::size_t(tilesY) * kTile * kTile, 0);

    std::vector<Steps> steps;
    steps.reserve(std::size_t(lines.size()));
    for (const QLineF &line : lines)
        steps.push_back(stepsOf(line, ratio));

    // Bands of whole tile rows, one per thread; each thread writes only its own rows.
    const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
    const int bands = std::min(threads, tilesY);
    const int tileRowsPerBand = (tilesY + bands - 1) / std::max(bands, 1);
    std::vector<std::thread> workers;
    for (int b = 1; b < bands; ++b) {
        const int top = b * tileRowsPerBand * kTile;
        const int bottom = std::min(counts.height, (b + 1) * tileRowsPerBand * kTile);
        if (top < bottom)
            workers.emplace_back([&counts, &steps, top, bottom] { countBand(counts, steps, top, bottom); });
    }
    countBand(counts, steps, 0, std::min(counts.height, tileRowsPerBand * kTile));
    for (std::thread &w : workers)
        w.join();

    // A transparent pixel crossed n times, for every n.
    std::array<QRgb, kMaxCount + 1> fromClear {};
    for (int n = 1; n <= kMaxCount; ++n)
        fromClear[std::size_t(n)] = blend(fromClear[std::size_t(n - 1)], source, keep);
    Q_ASSERT(fromClear[kMaxCount] == fromClear[kMaxCount - 1]);

    const qsizetype stride = image.bytesPerLine() / 4;
    QRgb *const bits = reinterpret_cast<QRgb *>(image.bits());
    for (int y = 0; y < counts.height; ++y) {
        QRgb *row = bits + y * stride;
        for (int x = 0; x < counts.width; ++x) {
            const int n = counts.at(x, y);
            if (n == 0)
                continue;
            QRgb d = row[x];
            if (d == 0) {
                row[x] = fromClear[std::size_t(n)];
                continue;
            }
            for (int k = 0; k < n; ++k) {
                const QRgb next = blend(d, source, keep);
                if (next == d)
                    break;
                d = next;
            }
            row[x] = d;
        }
    }
}

} // namespace mirvo
