#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace mirvo {

// A Barnes–Hut quadtree over the node positions of one layout iteration. Seen from far enough, a
// square of nodes pushes like one node of their number at their centre of mass, so the push on a
// node costs about log n cell visits instead of n pairs; nearby nodes still push pair by pair.
class RepulsionTree
{
public:
    // A cell is taken whole when its width is below this share of its distance. At most 1/√2, so
    // that a node is never inside a cell that is taken whole.
    static constexpr double kTheta = 0.5;
    static constexpr int kLeafSize = 8;

    // Two nodes on one spot have no direction of their own: the pair (a, b), a < b, takes the fixed
    // one (fixedX(a), fixedY(b)), pointing from b to a.
    static constexpr double fixedX(std::size_t a) { return double(int(a % 7) - 3); }
    static constexpr double fixedY(std::size_t b) { return double(int(b % 5) - 2); }

    // Adds the exact push on node i from node j, whose distance from it is (dx, dy).
    static void addPairPush(
        std::size_t i, std::size_t j, double dx, double dy, double strength, double &sumX, double &sumY)
    {
        double q = dx * dx + dy * dy;
        if (q < 0.01) {
            // The pair's fixed direction points from its higher node to its lower one.
            const double sign = i < j ? 1.0 : -1.0;
            dx = sign * fixedX(std::min(i, j));
            dy = sign * fixedY(std::max(i, j));
            q = dx * dx + dy * dy + 0.01;
        }
        const double s = strength / q;
        sumX += dx * s;
        sumY += dy * s;
    }

    // The arrays must outlive the tree and stay unchanged while it is used.
    RepulsionTree(const double *x, const double *y, std::size_t n);

    // The summed push on node i of all others, each `strength` × d / |d|² for the distance d from
    // the other (or from a far cell's centre of mass, times the cell's number of nodes).
    void push(std::size_t i, double strength, double &fx, double &fy) const;

private:
    struct Cell
    {
        double massX = 0, massY = 0; // centre of mass
        double count = 0;
        double width = 0;
        int first = 0; // a leaf's nodes: m_order[first, first + size)
        int size = 0;
        std::array<int, 4> child { -1, -1, -1, -1 };
        bool leaf = true;
    };

    int build(int first, int size, double left, double top, double width, int depth);

    const double *m_x;
    const double *m_y;
    std::vector<int> m_order;
    std::vector<Cell> m_cells;
};

} // namespace mirvo
