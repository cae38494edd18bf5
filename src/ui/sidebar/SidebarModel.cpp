/*
 * Keeps the sidebar's rows as a tree of nodes under m_root and answers a Qt view from it, each
 * index carrying a raw pointer to its node. The constructor builds the sections first and then
 * connects to the ports, whose signals lead to the sync methods that alter the tree. Vault and
 * folder nodes begin unlisted; fetchMore fills them, either for the view or for a lookup by
 * selection. A node's selection leaves through data() as plain role values, from which selectionOf
 * puts it together again. Once a view is attached, rows must come and go between Qt's begin and
 * end calls.
 */
#include "ui/sidebar/SidebarModel.h"

#include "core/appstate/ConfigPort.h"
#include "core/appstate/IndexResults.h"
#include "core/appstate/ItemIcons.h"
#include "core/appstate/VaultRuntimes.h"
#include "core/i18n/Localization.h"
#include "core/sidebar/VaultBadge.h"
#include "ui/icons/ItemIcon.h"
#include "ui/style/Brand.h"
#include "ui/style/GroupTitle.h"
#include "ui/style/HexColor.h"
#include "ui/style/PlainText.h"
#include "ui/style/Tones.h"

#include <QIcon>

namespace mirvo {

namespace {

using Role = SidebarNode::Role;

} // namespace

// The font and palette are kept as copies, so a later change to the view's own does not reach the
// rows of this model.
SidebarModel::SidebarModel(SidebarPorts ports, const QFont &font, const QPalette &palette, QObject *parent)
    : QAbstractItemModel(parent)
    , m_ports(ports)
    , m_font(font)
    , m_palette(palette)
{
    // build() adds nodes without row notices, which holds only because no view can be attached
    // yet. It also has to come before the connections, since the sync methods use the sections
    // without checking that they exist.
    build();
    connect(&m_ports.vaults, &VaultRuntimes::vaultsChanged, this, &SidebarModel::syncVaults);
    connect(&m_ports.vaults, &VaultRuntimes::treeChanged, this, &SidebarModel::syncTree);
    connect(&m_ports.index, &IndexResults::noteEmojisChanged, this, &SidebarModel::syncItemLooks);
    // Passing this as the context ends the connection together with the model; the key names the
    // tag group that syncTags looks up.
    connect(&m_ports.index, &IndexResults::mentionTagsChanged, this,
        [this] { syncTags(QStringLiteral("mentions")); });
    connect(&m_ports.index, &IndexResults::hashTagsChanged, this,
        [this] { syncTags(QStringLiteral("hashtags")); });
    // The signal does not say what changed, so both parts are compared again; each one leaves rows
    // alone that already look right.
    connect(&m_ports.config, &ConfigPort::configChanged, this, [this] {
        syncGraphRow();
        syncItemLooks();
    });
}

SidebarModel::~SidebarModel() = default;

// An invalid index stands for the root, as Qt has it for the top level. The const_cast is there
// because const queries and the changing methods share this one lookup.
SidebarNode *SidebarModel::nodeOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return const_cast<SidebarNode *>(&m_root);
    return static_cast<SidebarNode *>(index.internalPointer());
}

// The inverse of nodeOf: the root, like null, gives an invalid index. The row number is asked of
// the node at the time of the call, so an index made before an insertion or removal must not be
// kept as a plain QModelIndex.
QModelIndex SidebarModel::indexOf(const SidebarNode *node, int column) const
{
    if (!node || node == &m_root)
        return {};
    return createIndex(node->row(), column, const_cast<SidebarNode *>(node));
}

void SidebarModel::changed(const SidebarNode *node)
{
    emit dataChanged(indexOf(node, 0), indexOf(node, 1));
}

QModelIndex SidebarModel::index(int row, int column, const QModelIndex &parent) const
{
    const SidebarNode *p = nodeOf(parent);
    // Views may ask for positions that do not exist, so the range is checked before children is
    // accessed; the columns are 0 for the title and 1 for the count or grip.
    if (row < 0 || column < 0 || column > 1 || row >= int(p->children.size()))
        return {};
    return createIndex(row, column, p->children[size_t(row)].get());
}

QModelIndex SidebarModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    // The parent is given in column 0, the only column whose cells have children here.
    return indexOf(nodeOf(child)->parent);
}

int SidebarModel::rowCount(const QModelIndex &parent) const
{
    // An invalid parent has column -1 and so passes this test, which lets the root report its
    // sections.
    if (parent.column() > 0)
        return 0;
    return int(nodeOf(parent)->children.size());
}

int SidebarModel::columnCount(const QModelIndex &) const
{
    return 2;
}

bool SidebarModel::hasChildren(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return false;
    const SidebarNode *node = nodeOf(parent);
    // Folders and tag groups always show the indicator, also while empty; a vault while unread.
    if (node->role == Role::folder || node->role == Role::group)
        return true;
    // An unlisted vault claims children without having looked, so that the view offers to open it
    // and fetchMore gets its turn. Once listed, the real rows decide.
    return !node->listed || !node->children.empty();
}

Qt::ItemFlags SidebarModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const SidebarNode *node = nodeOf(index);
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    // Section titles, vault headers and tag groups carry no selection, so they stay enabled but
    // cannot be chosen.
    if (node->selection)
        f |= Qt::ItemIsSelectable;
    // Groups are left out although addQuiet makes them: build() changes their role afterwards, and
    // a view would otherwise never ask for their tags.
    if (node->role == Role::note || node->role == Role::tag || node->role == Role::quiet)
        f |= Qt::ItemNeverHasChildren;
    return f;
}

QVariant SidebarModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const SidebarNode *node = nodeOf(index);
    // Both columns share one node, so the second column is handled apart and returns before the
    // title's roles are reached. Its text roles stay empty without a count, while the grip and its
    // tip are given whatever the count is.
    if (index.column() == 1) {
        switch (role) {
        case Qt::DisplayRole:
            return node->count.isEmpty() ? QVariant() : QVariant(node->count);
        case Qt::DecorationRole:
            return node->grip;
        case Qt::ToolTipRole:
            return node->gripTip;
        case Qt::TextAlignmentRole:
            return node->count.isEmpty() ? QVariant() : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
        case Qt::ForegroundRole:
            return node->count.isEmpty() ? QVariant() : QVariant(Tones::tertiary(m_palette));
        case Qt::FontRole: {
            if (node->count.isEmpty())
                return {};
            QFont caption = m_font;
            // The count is drawn at 85 percent of the row's font: 10 points become 8.5.
            caption.setPointSizeF(m_font.pointSizeF() * 0.85);
            return caption;
        }
        default:
            return {};
        }
    }
    switch (role) {
    case Qt::DisplayRole:
        return node->title;
    case Qt::DecorationRole:
        if (node->symbol.isEmpty())
            return {};
        // The pixmap is made anew on each request from the node's symbol and tint, so a sync has
        // only to change those two and send a notice. A row without a tint takes the secondary
        // tone of the palette.
        return QIcon(ItemIcon::pixmap(
            node->symbol, node->tint.value_or(ItemIcon::secondary(m_palette)), m_palette, m_font, 16));
    case Qt::ToolTipRole:
        return node->tip.isEmpty() ? QVariant() : QVariant(PlainText::tip(node->tip));
    case Qt::FontRole:
        if (node->role == Role::section)
            return GroupTitle::font(m_font);
        if (node->role == Role::vault) {
            QFont bold = m_font;
            bold.setWeight(QFont::DemiBold);
            return bold;
        }
        return {};
    case Qt::ForegroundRole:
        return node->role == Role::section ? QVariant(Brand::slate()) : QVariant();
    case Qt::BackgroundRole:
        return node->background;
    case kKindRole:
        // The kind, text and day offset are given as plain values for selectionOf; a row without a
        // selection answers with an invalid QVariant, which is how selectionOf tells that there is
        // none.
        return node->selection ? QVariant(int(node->selection->kind())) : QVariant();
    case kTextRole:
        return node->selection ? QVariant(node->selection->text()) : QVariant();
    case kOffsetRole:
        return node->selection ? QVariant(node->selection->dayOffset()) : QVariant();
    case kIdentityRole:
        return node->id;
    case kRowRoleRole:
        return int(node->role);
    default:
        return {};
    }
}

// Three pairs of column and role are accepted; everything else returns false before a notice is
// sent. The marks live in the node, so a row that is made again begins without them.
bool SidebarModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    SidebarNode *node = nodeOf(index);
    if (index.column() == 1 && role == Qt::DecorationRole)
        node->grip = value;
    else if (index.column() == 1 && role == Qt::ToolTipRole)
        node->gripTip = value;
    else if (index.column() == 0 && role == Qt::BackgroundRole)
        node->background = value;
    else
        return false;
    emit dataChanged(index, index, { role });
    return true;
}

bool SidebarModel::canFetchMore(const QModelIndex &parent) const
{
    // Vaults and folders start unlisted and notes start listed, so a note never asks to be read.
    // The root is excluded by the test for a valid index.
    return parent.isValid() && parent.column() == 0 && !nodeOf(parent)->listed;
}

void SidebarModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    SidebarNode *node = nodeOf(parent);
    // Set before the rows go in: insertRows notifies the view, which may ask canFetchMore again at
    // once and would otherwise start a second read. It also keeps an empty folder from being read
    // again at each request.
    node->listed = true;
    std::vector<std::unique_ptr<SidebarNode>> rows;
    for (const FileNode &item : listingOf(node))
        rows.push_back(itemNode(item));
    if (rows.empty())
        emit dataChanged(parent, parent); // a vault without items loses its indicator
    else
        insertRows(node, 0, std::move(rows));
}

// A folder's id is its path and is read directly; a vault's id is first looked up in the current
// list. An id that is no longer there gives an empty listing.
QList<FileNode> SidebarModel::listingOf(const SidebarNode *node) const
{
    if (node->role == Role::folder)
        return FileNode::listingOf(node->id);
    for (const VaultRuntime &vault : m_ports.vaults.list())
        if (vault.id == node->id)
            return VaultRuntimes::topLevelOf(vault.vault);
    return {};
}

void SidebarModel::build()
{
    using S = SidebarSelection;
    using K = SidebarSelection::Kind;
    SidebarNode *overview = addSection("Overview");
    addQuiet(overview, 0, L("Tasks"), QStringLiteral("checklist"), Brand::slate(), S::of(K::tasks));
    addQuiet(overview, 1, L("Recordings"), QStringLiteral("waveform"), Brand::slate(), S::of(K::recordings));
    // An unset option counts as off. Position 2 is also where syncGraphRow puts the row when the
    // option is turned on later.
    if (m_ports.config.config().graphEnabled.value_or(false))
        addQuiet(overview, 2, L("Links"), QStringLiteral("network"), Brand::slate(), S::of(K::graph));

    SidebarNode *days = addSection("Days");
    // Daily selections hold an offset from today, here -1, 0 and 1, and not a date, so these rows
    // need no change at midnight.
    addQuiet(days, 0, L("Yesterday"), QStringLiteral("calendar"), Brand::slate(), S::daily(-1));
    addQuiet(days, 1, L("Today"), QStringLiteral("sun.max"), Brand::coral(), S::daily(0));
    addQuiet(days, 2, L("Tomorrow"), QStringLiteral("calendar"), Brand::slate(), S::daily(1));

    SidebarNode *locations = addSection("Locations");
    for (int i = 0; i < m_ports.vaults.list().size(); ++i)
        locations->insert(i, vaultNode(i));

    SidebarNode *smart = addSection("Smart folders");
    addQuiet(
        smart, 0, L("Recent"), QStringLiteral("clock.arrow.circlepath"), Brand::slate(), S::of(K::recent));
    addQuiet(smart, 1, L("Archive"), QStringLiteral("archivebox"), Brand::slate(), S::of(K::archive));
    addQuiet(smart, 2, L("Templates"), QStringLiteral("doc.on.doc"), Brand::slate(), S::of(K::templates));
    addQuiet(smart, 3, L("Trash"), QStringLiteral("trash"), Brand::slate(), S::of(K::trash));

    SidebarNode *tags = addSection("Tags");
    const auto addGroup
        = [&](const QString &key, const QString &title, const QString &symbol, const QList<TagCount> &list) {
              // A group begins as a quiet row without a selection and is then given its role and
              // key; group() finds it again by that key, so the key must be the one passed to
              // syncTags.
              SidebarNode *g = addQuiet(tags, int(tags->children.size()), title, symbol, Brand::slate(), {});
              g->role = Role::group;
              g->id = key;
              for (const TagCount &t : list)
                  g->insert(int(g->children.size()), tagNode(t));
          };
    addGroup(QStringLiteral("mentions"), L("Mentions (%lld)", m_ports.index.mentionTags().size()),
        QStringLiteral("at"), m_ports.index.mentionTags());
    addGroup(QStringLiteral("hashtags"), L("Hashtags (%lld)", m_ports.index.hashTags().size()),
        QStringLiteral("number"), m_ports.index.hashTags());
}

SidebarNode *SidebarModel::addSection(const char *title)
{
    auto node = std::make_unique<SidebarNode>();
    node->role = Role::section;
    // The id is the untranslated title, so section("Locations") finds its node in any language,
    // while the shown title is translated and set in capitals. Renaming a section here means
    // changing its lookups too, as their result is used unchecked.
    node->id = QString::fromLatin1(title);
    node->title = L(title).toUpper();
    return m_root.insert(int(m_root.children.size()), std::move(node));
}

// Sends no row notice. build() needs none, and syncGraphRow wraps the call in beginInsertRows and
// endInsertRows; any other caller with a view attached must do the same.
SidebarNode *SidebarModel::addQuiet(SidebarNode *parent, int at, const QString &title, const QString &symbol,
    const QColor &tint, const std::optional<SidebarSelection> &selection)
{
    auto node = std::make_unique<SidebarNode>();
    node->role = Role::quiet;
    node->title = title;
    node->symbol = symbol;
    node->tint = tint;
    node->selection = selection;
    return parent->insert(at, std::move(node));
}

// The index counts in the current vault list and must be within it. The node does not always
// become a row: syncVaults also makes one just to compare it with the row that is there.
std::unique_ptr<SidebarNode> SidebarModel::vaultNode(int index) const
{
    const VaultRuntime &vault = m_ports.vaults.list().at(index);
    // Worked out when the vault's row is made or its entry changes: cheap unless a folder has to
    // be looked at.
    const VaultBadge badge = VaultBadge::detect(vault.vault.root(), vault.manualShared);
    auto node = std::make_unique<SidebarNode>();
    node->role = Role::vault;
    node->id = vault.id;
    node->title = vault.name;
    // An icon set for the vault wins over the badge's symbol, but the tip still names the badge.
    node->symbol = vault.icon.value_or(badge.symbol());
    node->tint = HexColor::tint(vault.color);
    node->tip = badge.label();
    node->listed = false;
    return node;
}

std::unique_ptr<SidebarNode> SidebarModel::itemNode(const FileNode &item) const
{
    auto node = std::make_unique<SidebarNode>();
    node->role = item.isDirectory ? Role::folder : Role::note;
    node->id = item.path;
    node->title = item.name;
    node->tip = item.name;
    node->symbol = rowIcon(item);
    node->tint = HexColor::tint(m_ports.itemIcons.colorHex(item.path));
    node->selection
        = item.isDirectory ? SidebarSelection::folder(item.path) : SidebarSelection::file(item.path);
    // A folder waits to be read by fetchMore; a note counts as listed from the start and so never
    // shows an indicator.
    node->listed = !item.isDirectory;
    return node;
}

std::unique_ptr<SidebarNode> SidebarModel::tagNode(const TagCount &tag) const
{
    auto node = std::make_unique<SidebarNode>();
    node->role = Role::tag;
    node->id = tag.tag;
    node->title = tag.tag;
    node->count = L("%lld", tag.count);
    node->selection = SidebarSelection::tag(tag.tag);
    return node;
}

QString SidebarModel::rowIcon(const FileNode &node) const
{
    // A note's frontmatter emoji stands in for an icon of its own; a folder never takes one.
    if (!node.isDirectory && !m_ports.itemIcons.customIconName(node.path)) {
        const auto &emojis = m_ports.index.noteEmojis();
        const auto it = emojis.constFind(node.path);
        // An empty entry counts as no emoji and falls through to the usual icon.
        if (it != emojis.constEnd() && !it->isEmpty())
            return *it;
    }
    return m_ports.itemIcons.iconName(node);
}

SidebarNode *SidebarModel::section(const QString &id) const
{
    for (const auto &s : m_root.children)
        if (s->id == id)
            return s.get();
    return nullptr;
}

SidebarNode *SidebarModel::group(const QString &key) const
{
    for (const auto &g : section(QStringLiteral("Tags"))->children)
        if (g->id == key)
            return g.get();
    return nullptr;
}

// Not const, because finding an item can read folders and insert their rows on the way.
QModelIndex SidebarModel::indexOf(const SidebarSelection &selection)
{
    using K = SidebarSelection::Kind;
    if (selection.kind() == K::file || selection.kind() == K::folder) {
        const QString path = selection.text();
        for (const auto &vault : section(QStringLiteral("Locations"))->children) {
            SidebarNode *at = vault.get();
            bool descended = true;
            while (descended) {
                // Does nothing for a node already read. For the others the rows appear here, so it
                // has to run before the loop below takes hold of the children.
                fetchMore(indexOf(at));
                descended = false;
                for (const auto &child : at->children) {
                    if (child->selection == selection)
                        return indexOf(child.get());
                    // The slash keeps a sibling with a longer name out: for work/a.md the folder
                    // work matches, but the folder wo does not, since wo/ is no prefix. The search
                    // then goes on in that one folder; when no child leads further, the next vault
                    // is tried.
                    if (child->role == Role::folder && path.startsWith(child->id + u'/')) {
                        at = child.get();
                        descended = true;
                        break;
                    }
                }
            }
        }
        return {};
    }
    for (const auto &s : m_root.children) {
        for (const auto &row : s->children) {
            // A row without a selection compares unequal to any value, so vault headers and groups
            // can be passed over without a test of their role.
            if (row->selection == selection)
                return indexOf(row.get());
            if (row->role == Role::group)
                for (const auto &tag : row->children)
                    if (tag->selection == selection)
                        return indexOf(tag.get());
        }
    }
    return {};
}

SidebarNode::Role SidebarModel::roleOf(const QModelIndex &index)
{
    // Asked in column 0, as data() does not answer this role in the second column. An invalid
    // index yields no value and is taken for the root.
    const QVariant v = index.siblingAtColumn(0).data(kRowRoleRole);
    return v.isValid() ? Role(v.toInt()) : Role::root;
}

std::optional<SidebarSelection> SidebarModel::selectionOf(const QModelIndex &index)
{
    const QModelIndex first = index.siblingAtColumn(0);
    const QVariant kind = first.data(kKindRole);
    if (!kind.isValid())
        return std::nullopt;
    using K = SidebarSelection::Kind;
    const K k = K(kind.toInt());
    // Only these kinds carry a text or an offset; the others are fully given by the kind itself. A
    // new kind with a value of its own needs a case here, or that value is lost.
    switch (k) {
    case K::file:
        return SidebarSelection::file(first.data(kTextRole).toString());
    case K::folder:
        return SidebarSelection::folder(first.data(kTextRole).toString());
    case K::tag:
        return SidebarSelection::tag(first.data(kTextRole).toString());
    case K::daily:
        return SidebarSelection::daily(first.data(kOffsetRole).toInt());
    default:
        return SidebarSelection::of(k);
    }
}

} // namespace mirvo
