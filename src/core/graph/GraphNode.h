#pragma once

#include <QHashFunctions>
#include <QString>

namespace mirvo {

// One node of the link graph: a note, a hashtag, or a link target that names no note.
struct GraphNode
{
    enum class Kind { note, tag, missing };

    // A note's path, "tag:" and the tag, or "fehlt:" and the lower-cased link target.
    QString id;
    // A note's name, the tag with its "#", or the target as the first link spelled it.
    QString label;
    Kind kind = Kind::note;
    // The note's path or the tag; empty for a missing note.
    QString value;

    bool operator==(const GraphNode &) const = default;
};

// An undirected edge between two node indices, kept as (smaller, larger).
struct GraphEdge
{
    int a = 0;
    int b = 0;

    static GraphEdge between(int x, int y) { return x < y ? GraphEdge { x, y } : GraphEdge { y, x }; }
    bool operator==(const GraphEdge &) const = default;
    bool operator<(const GraphEdge &o) const { return a != o.a ? a < o.a : b < o.b; }
};

inline size_t qHash(const GraphEdge &e, size_t seed = 0)
{
    return qHashMulti(seed, e.a, e.b);
}

} // namespace mirvo
