/*
 * Sorts node indices into nested squares and sums pushes by walking them. build() partitions
 * m_order in place, so every cell owns one contiguous run of it, and stores the cells in one array
 * with the root at index 0. push() starts there, takes far cells as a whole, opens near ones and
 * goes pair by pair in leaves. It changes no member, so several threads may call it at once.
 */
#include "core/graph/RepulsionTree.h"

#include <algorithm>
#include <numeric>

namespace mirvo {

namespace {
// Deeper than this the cells would be narrower than a rounding error of the positions: nodes on one
// spot stay together in a leaf of their own.
constexpr int kMaxDepth = 40;
} // namespace

RepulsionTree::RepulsionTree(const double *x, const double *y, std::size_t n)
    : m_x(x)
    , m_y(y)
    , m_order(n)
{
    std::iota(m_order.begin(), m_order.end(), 0);
    if (n == 0)
        return;
    const auto [minX, maxX] = std::minmax_element(x, x + n);
    const auto [minY, maxY] = std::minmax_element(y, y + n);
    // The minimum of 1 gives nodes on one spot a square with an area, and the slight enlargement
    // keeps the outermost nodes inside the right and bottom borders.
    const double width = std::max({ *maxX - *minX, *maxY - *minY, 1.0 }) * 1.0001;
    m_cells.reserve(n / 2 + 16);
    build(0, int(n), *minX, *minY, width, 0);
}

int RepulsionTree::build(int first, int size, double left, double top, double width, int depth)
{
    // The slot is reserved before the recursion so that a parent precedes its children. They may
    // reallocate m_cells, so the cell is filled as a local and stored by index at the end.
    const int index = int(m_cells.size());
    m_cells.emplace_back();
    double sumX = 0;
    double sumY = 0;
    for (int k = first; k < first + size; ++k) {
        sumX += m_x[m_order[std::size_t(k)]];
        sumY += m_y[m_order[std::size_t(k)]];
    }
    Cell cell;
    cell.massX = sumX / size;
    cell.massY = sumY / size;
    cell.count = size;
    cell.width = width;
    cell.first = first;
    cell.size = size;
    if (size > kLeafSize && depth < kMaxDepth) {
        cell.leaf = false;
        const double half = width / 2;
        const double midX = left + half;
        const double midY = top + half;
        int *const begin = m_order.data() + first;
        int *const end = begin + size;
        // Splitting by x and then each half by y leaves four runs in the order left top, left
        // bottom, right top, right bottom; the child origins below rely on it. Empty quarters keep
        // -1, so size is never 0 in a call.
        int *const splitX = std::partition(begin, end, [&](int j) { return m_x[j] < midX; });
        int *const splitLeft = std::partition(begin, splitX, [&](int j) { return m_y[j] < midY; });
        int *const splitRight = std::partition(splitX, end, [&](int j) { return m_y[j] < midY; });
        const int *const bounds[5] = { begin, splitLeft, splitX, splitRight, end };
        for (int q = 0; q < 4; ++q) {
            const int count = int(bounds[q + 1] - bounds[q]);
            if (count == 0)
                continue;
            const int childFirst = int(bounds[q] - m_order.data());
            cell.child[std::size_t(q)]
                = build(childFirst, count, q < 2 ? left : midX, q % 2 == 0 ? top : midY, half, depth + 1);
        }
    }
    m_cells[std::size_t(index)] = cell;
    return index;
}

void RepulsionTree::push(std::size_t i, double strength, double &fx, double &fy) const
{
    if (m_cells.empty())
        return;
    const double xi = m_x[i];
    const double yi = m_y[i];
    double sumX = 0;
    double sumY = 0;
    // Each visit replaces one cell by at most four: the depth bounds the stack.
    std::array<int, 4 * kMaxDepth + 8> stack;
    std::size_t top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Cell &cell = m_cells[std::size_t(stack[--top])];
        const double dx = xi - cell.massX;
        const double dy = yi - cell.massY;
        const double q = dx * dx + dy * dy;
        // Compared in squares to save a root: a cell of width 10 is taken whole only beyond a
        // distance of 20. This also rules out q = 0 in the division.
        if (cell.width * cell.width < kTheta * kTheta * q) {
            const double s = strength * cell.count / q;
            sumX += dx * s;
            sumY += dy * s;
            continue;
        }
        if (!cell.leaf) {
            for (int child : cell.child)
                if (child >= 0)
                    stack[top++] = child;
            continue;
        }
        // A near leaf is summed exactly, leaving out the node itself, which may be among its
        // members.
        for (int k = cell.first; k < cell.first + cell.size; ++k) {
            const std::size_t j = std::size_t(m_order[std::size_t(k)]);
            if (j == i)
                continue;
            addPairPush(i, j, xi - m_x[j], yi - m_y[j], strength, sumX, sumY);
        }
    }
    fx += sumX;
    fy += sumY;
}

} // namespace mirvo
