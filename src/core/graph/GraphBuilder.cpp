/*
 * Builds the graph in passes whose order fixes the numbering: notes come first, so a note's place
 * in the list is also its node index, then link targets without a note, then tags. Edges collect
 * in a set, which merges repeated and opposite links, and are sorted at the end because a hash set
 * has no stable order. With onlyLinked, the finished graph is filtered and renumbered.
 */
#include "core/graph/GraphBuilder.h"

#include <algorithm>

namespace mirvo {

namespace {

QStringList sorted(const QSet<QString> &set)
{
    QStringList list(set.begin(), set.end());
    std::sort(list.begin(), list.end());
    return list;
}

// Dropping a node shifts the indices after it, so edges are rewritten through a table: with three
// nodes and the single edge (0, 2), mapped becomes 0, -1, 1 and the edge (0, 1). An edge's ends
// both have a degree above 0, so -1 is never looked up for one.
GraphBuilder::Graph keepLinked(const GraphBuilder::Graph &graph)
{
    QList<int> degree(graph.nodes.size(), 0);
    for (const GraphEdge &e : graph.edges) {
        ++degree[e.a];
        ++degree[e.b];
    }
    GraphBuilder::Graph out;
    QList<int> mapped(graph.nodes.size(), -1);
    for (int i = 0; i < graph.nodes.size(); ++i) {
        if (degree.at(i) > 0) {
            mapped[i] = int(out.nodes.size());
            out.nodes.append(graph.nodes.at(i));
        }
    }
    for (const GraphEdge &e : graph.edges)
        out.edges.append(GraphEdge::between(mapped.at(e.a), mapped.at(e.b)));
    std::sort(out.edges.begin(), out.edges.end());
    return out;
}

} // namespace

GraphBuilder::Graph GraphBuilder::build(
    const QList<NoteMeta> &notes, const QHash<QString, QSet<QString>> &tagFiles, Options options)
{
    Graph graph;
    QHash<QString, int> byPath;
    QHash<QString, int> byName;
    QHash<QString, int> missing;
    QSet<GraphEdge> edges;

    for (const NoteMeta &note : notes) {
        const int index = int(graph.nodes.size());
        graph.nodes.append({ note.url, note.name, GraphNode::Kind::note, note.url });
        byPath.insert(note.url, index);
        const QString key = note.name.toLower();
        if (!byName.contains(key))
            byName.insert(key, index);
    }
    for (int source = 0; source < notes.size(); ++source) {
        for (const QString &target : notes.at(source).wikilinks) {
            const QString key = target.toLower();
            int to = byName.value(key, -1);
            if (to < 0)
                to = missing.value(key, -1);
            // The first link to an unknown name creates its node; later ones find it in the
            // missing map, whatever their case.
            if (to < 0) {
                to = int(graph.nodes.size());
                graph.nodes.append({ QStringLiteral("fehlt:") + key, target, GraphNode::Kind::missing, {} });
                missing.insert(key, to);
            }
            // A note linking to itself gets no edge, so such a link alone does not keep it under
            // onlyLinked.
            if (to != source)
                edges.insert(GraphEdge::between(source, to));
        }
    }
    if (options.showTags) {
        QStringList tags = tagFiles.keys();
        std::sort(tags.begin(), tags.end());
        for (const QString &tag : tags) {
            if (!tag.startsWith(u'#'))
                continue;
            QList<int> carriers;
            for (const QString &file : sorted(tagFiles.value(tag))) {
                const int at = byPath.value(file, -1);
                if (at >= 0)
                    carriers.append(at);
            }
            // Files outside the note list are skipped above; a tag left without carriers gets no
            // node.
            if (carriers.isEmpty())
                continue;
            const int node = int(graph.nodes.size());
            graph.nodes.append({ QStringLiteral("tag:") + tag, tag, GraphNode::Kind::tag, tag });
            for (int c : carriers)
                edges.insert(GraphEdge::between(node, c));
        }
    }
    graph.edges = QList<GraphEdge>(edges.begin(), edges.end());
    std::sort(graph.edges.begin(), graph.edges.end());
    return options.onlyLinked ? keepLinked(graph) : graph;
}

} // namespace mirvo
