/*
 * Checks GraphBuilder::build with a table of small vaults, each row giving the input and the node
 * ids and edges it must produce. Edges refer to nodes by their index in the node list, so the
 * order of the nodes is part of the result: notes as given, then missing link targets, then tags.
 * A separate test compares whole nodes, with their labels and kinds.
 */
#include "core/graph/GraphBuilder.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

// The name is the last path section without its ending, so "/v/x/Project.md" gives "Project"; a
// path must therefore end in three characters such as ".md".
NoteMeta note(const QString &path, QSet<QString> links = {})
{
    NoteMeta n;
    n.url = path;
    n.name = path.section(u'/', -1).chopped(3);
    n.wikilinks = QStringList(links.cbegin(), links.cend());
    // A QSet has no fixed order, so sorting keeps the links the same from run to run.
    n.wikilinks.sort();
    return n;
}

QStringList ids(const GraphBuilder::Graph &g)
{
    QStringList out;
    for (const GraphNode &n : g.nodes)
        out << n.id;
    return out;
}

using Edges = QList<GraphEdge>;

// One row of the table; tags maps a tag or mention to the paths of the notes that carry it.
struct BuildRow
{
    const char *name;
    QList<NoteMeta> notes;
    QHash<QString, QSet<QString>> tags;
    GraphBuilder::Options options;
    QStringList ids;
    Edges edges;
};

class GraphRebuild : public ::testing::TestWithParam<BuildRow>
{
};

TEST_P(GraphRebuild, NodesAndEdges)
{
    const BuildRow &row = GetParam();
    const auto g = GraphBuilder::build(row.notes, row.tags, row.options);
    EXPECT_EQ(ids(g), row.ids);
    EXPECT_EQ(g.edges, row.edges);
}

// The first flag lets tags in, the second keeps only nodes that have an edge.
const GraphBuilder::Options kPlain { true, false };

// In the row with the lone note, A and B would be 1 and 2; with Lone dropped they become 0 and 1,
// and the edge has to follow. "#gone" names only a note outside the list, so it gets no node.
INSTANTIATE_TEST_SUITE_P(Table, GraphRebuild,
    ::testing::Values(BuildRow { "empty", {}, {}, kPlain, {}, {} },
        BuildRow { "selfLinkGivesNoEdge", { note("/v/A.md", { "A" }) }, {}, kPlain, { "/v/A.md" }, {} },
        BuildRow { "mutualLinksAreOneEdge", { note("/v/A.md", { "B" }), note("/v/B.md", { "A", "b" }) }, {},
            kPlain, { "/v/A.md", "/v/B.md" }, Edges { { 0, 1 } } },
        BuildRow { "caseBlindAndFirstOfANameWins",
            { note("/v/x/Project.md"), note("/v/y/project.md"), note("/v/C.md", { "PROJECT" }) }, {}, kPlain,
            { "/v/x/Project.md", "/v/y/project.md", "/v/C.md" }, Edges { { 0, 2 } } },
        BuildRow { "missingTargetsShareANode", { note("/v/A.md", { "Idea" }), note("/v/B.md", { "idea" }) },
            {}, kPlain, { "/v/A.md", "/v/B.md", "fehlt:idea" }, Edges { { 0, 2 }, { 1, 2 } } },
        BuildRow { "tagsJoinTheirNotesMentionsNever", { note("/v/A.md"), note("/v/B.md") },
            { { "#web", { "/v/A.md", "/v/B.md" } }, { "@anna", { "/v/A.md" } }, { "#gone", { "/v/Z.md" } } },
            kPlain, { "/v/A.md", "/v/B.md", "tag:#web" }, Edges { { 0, 2 }, { 1, 2 } } },
        BuildRow { "tagsOff", { note("/v/A.md") }, { { "#web", { "/v/A.md" } } }, { false, false },
            { "/v/A.md" }, {} },
        BuildRow { "onlyLinkedDropsLoneNotesAndRenumbers",
            { note("/v/Lone.md"), note("/v/A.md", { "B" }), note("/v/B.md") }, {}, { true, true },
            { "/v/A.md", "/v/B.md" }, Edges { { 0, 1 } } },
        BuildRow { "onlyLinkedWithoutEdgesIsEmpty", { note("/v/A.md"), note("/v/B.md") }, {}, { true, true },
            {}, {} }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(GraphRebuild, LabelsAndKinds)
{
    const auto g = GraphBuilder::build(
        { note("/v/A.md", { "Idea" }) }, { { "#web", { "/v/A.md" } } }, GraphBuilder::Options {});
    ASSERT_EQ(g.nodes.size(), 3);
    EXPECT_EQ(g.nodes.at(0), (GraphNode { "/v/A.md", "A", GraphNode::Kind::note, "/v/A.md" }));
    // The id is lower-cased so that "Idea" and "idea" meet in one node, while the label keeps the
    // spelling of the link.
    EXPECT_EQ(g.nodes.at(1), (GraphNode { "fehlt:idea", "Idea", GraphNode::Kind::missing, {} }));
    EXPECT_EQ(g.nodes.at(2), (GraphNode { "tag:#web", "#web", GraphNode::Kind::tag, "#web" }));
}

} // namespace
} // namespace mirvo
