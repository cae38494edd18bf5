#pragma once

#include "core/graph/GraphNode.h"
#include "core/vault/NoteMeta.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace mirvo {

// Turns the note index into the link graph: a node per note, an edge per pair of notes joined by
// a wikilink (either way, any number of times), a "missing" node per link target that names no
// note, and optionally a node per hashtag joined to the notes that carry it.
class GraphBuilder
{
public:
    struct Options
    {
        bool showTags = true;
        bool onlyLinked = false;
    };
    struct Graph
    {
        QList<GraphNode> nodes;
        QList<GraphEdge> edges; // sorted
    };

    GraphBuilder() = delete;

    // Links reach notes by name, ignoring case; of two notes with one name the first in the list
    // takes every link. Link targets and tags are visited in sorted order, so the same index always
    // gives the same graph.
    static Graph build(
        const QList<NoteMeta> &notes, const QHash<QString, QSet<QString>> &tagFiles, Options options);
};

} // namespace mirvo
