// The sidebar model following the state: each change touches the rows it changes.

#include "ui/sidebar/SidebarModel.h"

#include "core/appstate/ConfigPort.h"
#include "core/appstate/IndexResults.h"
#include "core/appstate/ItemIcons.h"
#include "core/appstate/VaultRuntimes.h"
#include "core/i18n/Localization.h"
#include "core/perf/PerfSpan.h"
#include "ui/style/Brand.h"
#include "ui/style/HexColor.h"

#include <QSet>

namespace mirvo {

namespace {

using Role = SidebarNode::Role;

// Items compare by path and by being a folder: a note that became a folder is another row.
QString keyOf(const QString &path, bool isDirectory)
{
    // A folder named plans gives plans/ and a note of that path gives plans, so the two never
    // match each other.
    return isDirectory ? path + u'/' : path;
}

// Builds the same key from a row as the other overload does from a listing entry, which is what
// lets syncTreeBelow compare the two.
QString keyOf(const SidebarNode &node)
{
    return keyOf(node.id, node.role == Role::folder);
}

} // namespace

void SidebarModel::insertRows(SidebarNode *parent, int at, std::vector<std::unique_ptr<SidebarNode>> rows)
{
    // Without rows the range below would end before it begins, which beginInsertRows does not
    // allow.
    if (rows.empty())
        return;
    // Qt counts the last row in: two rows at 3 are announced as 3 to 4. The notice must come
    // before the first node goes in.
    beginInsertRows(indexOf(parent), at, at + int(rows.size()) - 1);
    for (auto &row : rows)
        parent->insert(at++, std::move(row));
    endInsertRows();
}

// Both ends are included and the range must not be empty. The nodes are destroyed with everything
// below them, so no pointer to them may be used afterwards.
void SidebarModel::removeRows(SidebarNode *parent, int first, int last)
{
    beginRemoveRows(indexOf(parent), first, last);
    parent->children.erase(parent->children.begin() + first, parent->children.begin() + last + 1);
    endRemoveRows();
}

void SidebarModel::syncVaults()
{
    SidebarNode *locations = section(QStringLiteral("Locations"));
    const QList<VaultRuntime> &vaults = m_ports.vaults.list();
    bool sameVaults = int(locations->children.size()) == vaults.size();
    // The order counts as well: A, B turned into B, A is another list, and its rows are made
    // again.
    for (int i = 0; sameVaults && i < vaults.size(); ++i)
        sameVaults = locations->children[size_t(i)]->id == vaults[i].id;
    if (!sameVaults) {
        // Another list of vaults: their rows are made again, unread.
        if (!locations->children.empty())
            removeRows(locations, 0, int(locations->children.size()) - 1);
        std::vector<std::unique_ptr<SidebarNode>> rows;
        for (int i = 0; i < vaults.size(); ++i)
            rows.push_back(vaultNode(i));
        insertRows(locations, 0, std::move(rows));
        return;
    }
    // The same vaults: a name, icon or colour may have changed; the trees stay as read.
    for (int i = 0; i < vaults.size(); ++i) {
        SidebarNode *row = locations->children[size_t(i)].get();
        // Made only for the comparison and then dropped. The existing node stays in place, which
        // keeps its children and the indexes that point to it.
        const auto fresh = vaultNode(i);
        if (row->title == fresh->title && row->symbol == fresh->symbol && row->tint == fresh->tint
            && row->tip == fresh->tip)
            continue;
        row->title = fresh->title;
        row->symbol = fresh->symbol;
        row->tint = fresh->tint;
        row->tip = fresh->tip;
        changed(row);
    }
}

void SidebarModel::syncTree()
{
    PerfSpan span("viewFileTree");
    for (const auto &vault : section(QStringLiteral("Locations"))->children)
        syncTreeBelow(vault.get());
}

void SidebarModel::syncTreeBelow(SidebarNode *node)
{
    // An unread folder has no rows to correct and will be read when it is opened, so the walk ends
    // here.
    if (!node->listed)
        return;
    const QList<FileNode> fresh = listingOf(node);
    QSet<QString> freshKeys;
    freshKeys.reserve(fresh.size());
    for (const FileNode &f : fresh)
        freshKeys.insert(keyOf(f.path, f.isDirectory));
    // Rows of items that are gone, in runs from the end.
    for (int i = int(node->children.size()) - 1; i >= 0; --i) {
        if (freshKeys.contains(keyOf(*node->children[size_t(i)])))
            continue;
        // Extends the run towards the front so that neighbours go in one notice. With a, b, c, d
        // and b and c gone, i stops at 2, first moves to 1, and rows 1 to 2 are removed together.
        int first = i;
        while (first > 0 && !freshKeys.contains(keyOf(*node->children[size_t(first - 1)])))
            --first;
        removeRows(node, first, i);
        // The loop's own step then goes on at first - 1. Working from the end keeps the positions
        // still to be visited unchanged.
        i = first;
    }
    // The rows left keep the listing's order: what is missing goes in at its place.
    for (int i = 0; i < fresh.size(); ++i) {
        const QString key = keyOf(fresh[i].path, fresh[i].isDirectory);
        // Rows before i already match the listing. With rows a, c and the listing a, b, c,
        // position 1 holds c, so b goes in there; c moves to 2 and matches in the next round.
        if (i < int(node->children.size()) && keyOf(*node->children[size_t(i)]) == key)
            continue;
        std::vector<std::unique_ptr<SidebarNode>> row;
        row.push_back(itemNode(fresh[i]));
        insertRows(node, i, std::move(row));
    }
    // With rows b, a and the listing a, b, the loop above puts a second a in front and gets a, b,
    // a. Three rows against two entries reveal the new order.
    if (int(node->children.size()) != fresh.size()) {
        // The order changed under the rows (another collation): the folder is listed afresh.
        removeRows(node, 0, int(node->children.size()) - 1);
        std::vector<std::unique_ptr<SidebarNode>> rows;
        for (const FileNode &f : fresh)
            rows.push_back(itemNode(f));
        insertRows(node, 0, std::move(rows));
    }
    // Folders made just now are unlisted and return at once; only those read earlier are compared
    // further down.
    for (const auto &child : node->children)
        if (child->role == Role::folder)
            syncTreeBelow(child.get());
}

void SidebarModel::syncItemLooks()
{
    PerfSpan span("sidebarLooksSync");
    for (const auto &vault : section(QStringLiteral("Locations"))->children)
        syncItemLooksBelow(vault.get());
}

void SidebarModel::syncItemLooksBelow(SidebarNode *node)
{
    const ItemIcons &icons = m_ports.itemIcons;
    // One notice for the span of changed rows of a folder: the first index publishes the emojis
    // of a whole listing at once.
    int first = -1;
    int last = -1;
    for (int row = 0; row < int(node->children.size()); ++row) {
        SidebarNode *child = node->children[size_t(row)].get();
        // Put together from the row itself, so the looks can be worked out without reading the
        // folder again.
        const FileNode item { child->id, child->title, child->role == Role::folder, std::nullopt };
        const QString symbol = rowIcon(item);
        const std::optional<QColor> tint = HexColor::tint(icons.colorHex(child->id));
        if (symbol != child->symbol || tint != child->tint) {
            child->symbol = symbol;
            child->tint = tint;
            // The span runs from the first to the last changed row: changes in rows 2 and 5 give
            // one notice for 2 to 5, with the unchanged rows between included.
            first = first < 0 ? row : first;
            last = row;
        }
        // Each folder sends its own notice, because the two corners of dataChanged must have the
        // same parent.
        if (child->role == Role::folder)
            syncItemLooksBelow(child);
    }
    if (first >= 0)
        emit dataChanged(
            indexOf(node->children[size_t(first)].get(), 0), indexOf(node->children[size_t(last)].get(), 1));
}

void SidebarModel::syncGraphRow()
{
    SidebarNode *overview = section(QStringLiteral("Overview"));
    const auto graph = SidebarSelection::of(SidebarSelection::Kind::graph);
    int at = -1;
    // Looked up by its selection and not by its position. If the row's presence already fits the
    // option, neither branch below runs.
    for (size_t i = 0; i < overview->children.size(); ++i)
        if (overview->children[i]->selection == graph)
            at = int(i);
    const bool wanted = m_ports.config.config().graphEnabled.value_or(false);
    if (wanted && at < 0) {
        // Position 2 comes after Tasks and Recordings, as in build(). The notice is written out
        // here because addQuiet sends none.
        beginInsertRows(indexOf(overview), 2, 2);
        addQuiet(overview, 2, L("Links"), QStringLiteral("network"), Brand::slate(), graph);
        endInsertRows();
    } else if (!wanted && at >= 0) {
        removeRows(overview, at, at);
    }
}

void SidebarModel::syncTags(const QString &key)
{
    PerfSpan span("sidebarTagsSync");
    SidebarNode *g = group(key);
    // Any key other than mentions gets the hashtag list.
    const bool mentions = key == QStringLiteral("mentions");
    const QList<TagCount> &list = mentions ? m_ports.index.mentionTags() : m_ports.index.hashTags();
    const QString title = mentions ? L("Mentions (%lld)", list.size()) : L("Hashtags (%lld)", list.size());
    if (g->title != title) {
        g->title = title;
        changed(g);
    }
    QHash<QString, qsizetype> wanted;
    wanted.reserve(list.size());
    // Maps each tag to its place in the new list; it serves both to find the tags that are gone
    // and to check the order of those left.
    for (qsizetype i = 0; i < list.size(); ++i)
        wanted.insert(list[i].tag, i);
    for (int i = int(g->children.size()) - 1; i >= 0; --i) {
        if (wanted.contains(g->children[size_t(i)]->id))
            continue;
        int first = i;
        while (first > 0 && !wanted.contains(g->children[size_t(first - 1)]->id))
            --first;
        removeRows(g, first, i);
        i = first;
    }
    // The tags left must keep their order for rows to go in between them; a tag that moved (its
    // count passed another's) has the group listed afresh.
    qsizetype last = -1;
    bool ordered = true;
    for (const auto &row : g->children) {
        // Always found, since rows with tags missing from the list were removed just before.
        const qsizetype at = wanted.value(row->id);
        // The places must rise from row to row. If x, y becomes y, x, the places read 1, 0 and the
        // check fails; starting last at -1 lets place 0 pass.
        ordered = ordered && at > last;
        last = at;
    }
    if (!ordered) {
        // The range is never empty here: a single row cannot be out of order, so there are at
        // least two.
        removeRows(g, 0, int(g->children.size()) - 1);
        std::vector<std::unique_ptr<SidebarNode>> rows;
        for (const TagCount &t : list)
            rows.push_back(tagNode(t));
        insertRows(g, 0, std::move(rows));
        return;
    }
    // The rows left are now in the list's order, so each entry either meets its own row at i or is
    // missing and goes in there. That is why no count is compared afterwards, as syncTreeBelow has
    // to do.
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i < qsizetype(g->children.size()) && g->children[size_t(i)]->id == list[i].tag) {
            SidebarNode *row = g->children[size_t(i)].get();
            const QString count = L("%lld", list[i].count);
            // Compared as shown text, so a row whose count reads the same causes no repaint.
            if (row->count != count) {
                row->count = count;
                changed(row);
            }
            continue;
        }
        std::vector<std::unique_ptr<SidebarNode>> row;
        row.push_back(tagNode(list[i]));
        insertRows(g, int(i), std::move(row));
    }
}

} // namespace mirvo
