#include "ui/sidebar/SidebarList.h"

#include "core/appstate/AppState.h"
#include "core/appstate/IndexResults.h"
#include "core/appstate/ItemIcons.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/VaultRuntimes.h"
#include "core/i18n/Localization.h"
#include "core/perf/Perf.h"
#include "core/sidebar/VaultBadge.h"
#include "ui/icons/ItemIcon.h"
#include "ui/sidebar/SidebarRows.h"
#include "ui/state/SidebarSelectionModel.h"
#include "ui/style/Brand.h"
#include "ui/style/GroupTitle.h"
#include "ui/style/HexColor.h"
#include "ui/style/Tones.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

namespace mirvo {

namespace {

constexpr int kIdentityRole = Qt::UserRole + 10; // vault id, folder path or tag-group key
constexpr int kRoleKindRole = Qt::UserRole + 11;
enum class RowRole { section, vault, folder, group, other };

class RowHeightDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(qMax(s.height(), SidebarList::kMinRowHeight));
        return s;
    }
};

RowRole roleOf(const QTreeWidgetItem *item)
{
    const QVariant v = item->data(0, kRoleKindRole);
    return v.isValid() ? RowRole(v.toInt()) : RowRole::other;
}

} // namespace

SidebarList::SidebarList(AppState &state, QWidget *parent)
    : QTreeWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("sidebarList"));
    setColumnCount(2);
    setHeaderHidden(true);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setIndentation(14);
    setItemDelegate(new RowHeightDelegate(this));
    setIconSize(QSize(16, 16));

    connect(this, &QTreeWidget::itemSelectionChanged, this, &SidebarList::userSelected);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { remember(item, true); });
    connect(
        this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) { remember(item, false); });

    connect(&m_state.vaults(), &VaultRuntimes::vaultsChanged, this, &SidebarList::rebuild);
    connect(&m_state.index(), &IndexResults::mentionTagsChanged, this, &SidebarList::rebuild);
    connect(&m_state.index(), &IndexResults::hashTagsChanged, this, &SidebarList::rebuild);
    connect(&m_state.index(), &IndexResults::noteEmojisChanged, this, &SidebarList::rebuild);
    connect(&m_state, &AppState::configChanged, this, &SidebarList::rebuild);
    connect(&m_state.navigation(), &Navigation::browseScopeChanged, this, &SidebarList::syncHighlight);
    connect(&m_state.note(), &OpenNote::selectedFileChanged, this, &SidebarList::syncHighlight);
    rebuild();
}

QTreeWidgetItem *SidebarList::section(const char *title)
{
    auto *item = new QTreeWidgetItem(this);
    item->setText(0, L(title).toUpper());
    item->setFont(0, GroupTitle::font(font()));
    item->setForeground(0, Brand::slate());
    item->setFlags(Qt::ItemIsEnabled);
    item->setData(0, kRoleKindRole, int(RowRole::section));
    item->setExpanded(true);
    return item;
}

QTreeWidgetItem *SidebarList::quietRow(QTreeWidgetItem *parent, const QString &title, const QString &symbol,
    const QColor &tint, const std::optional<SidebarSelection> &selection)
{
    auto *item = new QTreeWidgetItem(parent);
    item->setText(0, title);
    item->setIcon(0, QIcon(ItemIcon::pixmap(symbol, tint, palette(), font(), 16)));
    if (selection) {
        SidebarRows::tag(*item, *selection);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    } else {
        item->setFlags(Qt::ItemIsEnabled);
    }
    return item;
}

void SidebarList::rebuild()
{
    PerfSpan span("viewFileTree");
    m_syncing = true;
    m_rebuilding = true;
    clear();
    using S = SidebarSelection;
    using K = SidebarSelection::Kind;

    QTreeWidgetItem *overview = section("Overview");
    quietRow(overview, L("Tasks"), QStringLiteral("checklist"), Brand::slate(), S::of(K::tasks));
    quietRow(overview, L("Recordings"), QStringLiteral("waveform"), Brand::slate(), S::of(K::recordings));
    if (m_state.config().graphEnabled.value_or(false))
        quietRow(overview, L("Links"), QStringLiteral("network"), Brand::slate(), S::of(K::graph));

    QTreeWidgetItem *days = section("Days");
    quietRow(days, L("Yesterday"), QStringLiteral("calendar"), Brand::slate(), S::daily(-1));
    quietRow(days, L("Today"), QStringLiteral("sun.max"), Brand::coral(), S::daily(0));
    quietRow(days, L("Tomorrow"), QStringLiteral("calendar"), Brand::slate(), S::daily(1));

    QTreeWidgetItem *locations = section("Locations");
    for (int i = 0; i < m_state.vaults().list().size(); ++i)
        addVault(locations, i);

    QTreeWidgetItem *smart = section("Smart folders");
    quietRow(smart, L("Recent"), QStringLiteral("clock.arrow.circlepath"), Brand::slate(), S::of(K::recent));
    quietRow(smart, L("Archive"), QStringLiteral("archivebox"), Brand::slate(), S::of(K::archive));
    quietRow(smart, L("Templates"), QStringLiteral("doc.on.doc"), Brand::slate(), S::of(K::templates));
    quietRow(smart, L("Trash"), QStringLiteral("trash"), Brand::slate(), S::of(K::trash));

    QTreeWidgetItem *tags = section("Tags");
    addTagGroup(tags, QStringLiteral("mentions"), L("Mentions (%lld)", m_state.index().mentionTags().size()),
        QStringLiteral("at"), 0);
    addTagGroup(tags, QStringLiteral("hashtags"), L("Hashtags (%lld)", m_state.index().hashTags().size()),
        QStringLiteral("number"), 1);

    m_syncing = false;
    m_rebuilding = false;
    syncHighlight();
}

void SidebarList::addVault(QTreeWidgetItem *parent, int index)
{
    const VaultRuntime &vault = m_state.vaults().list().at(index);
    // Computed afresh at every rebuild: cheap unless a folder has to be looked at.
    const VaultBadge badge = VaultBadge::detect(vault.vault.root(), vault.manualShared);
    const QString symbol = vault.icon.value_or(badge.symbol());
    const std::optional<QColor> tint = HexColor::tint(vault.color);
    QTreeWidgetItem *item
        = quietRow(parent, vault.name, symbol, tint.value_or(ItemIcon::secondary(palette())), {});
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    item->setFont(0, bold);
    item->setToolTip(0, badge.label());
    item->setData(0, kIdentityRole, vault.id);
    item->setData(0, kRoleKindRole, int(RowRole::vault));
    addNodes(item, vault.children);
    item->setExpanded(!m_collapsedVaults.contains(vault.id));
}

void SidebarList::addNodes(QTreeWidgetItem *parent, const QList<FileNode> &nodes)
{
    const ItemIcons &icons = m_state.itemIcons();
    for (const FileNode &node : nodes) {
        const std::optional<QColor> tint = HexColor::tint(icons.colorHex(node.path));
        const auto selection
            = node.isDirectory ? SidebarSelection::folder(node.path) : SidebarSelection::file(node.path);
        QTreeWidgetItem *item = quietRow(
            parent, node.name, rowIcon(node), tint.value_or(ItemIcon::secondary(palette())), selection);
        item->setToolTip(0, node.name);
        if (node.isDirectory) {
            item->setData(0, kIdentityRole, node.path);
            item->setData(0, kRoleKindRole, int(RowRole::folder));
            addNodes(item, node.children.value_or(QList<FileNode>()));
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            item->setExpanded(m_expandedFolders.contains(node.path));
        }
    }
}

QString SidebarList::rowIcon(const FileNode &node) const
{
    // A note's frontmatter emoji stands in for an icon of its own; a folder never takes one.
    if (!node.isDirectory && !m_state.itemIcons().customIconName(node.path)) {
        const auto &emojis = m_state.index().noteEmojis();
        const auto it = emojis.constFind(node.path);
        if (it != emojis.constEnd() && !it->isEmpty())
            return *it;
    }
    return m_state.itemIcons().iconName(node);
}

void SidebarList::addTagGroup(
    QTreeWidgetItem *parent, const QString &key, const QString &title, const QString &symbol, int which)
{
    QTreeWidgetItem *group = quietRow(parent, title, symbol, Brand::slate(), {});
    group->setData(0, kIdentityRole, key);
    group->setData(0, kRoleKindRole, int(RowRole::group));
    group->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    const auto &list = which == 0 ? m_state.index().mentionTags() : m_state.index().hashTags();
    const QColor tertiary = Tones::tertiary(palette());
    QFont caption = font();
    caption.setPointSizeF(font().pointSizeF() * 0.85);
    for (const TagCount &t : list) {
        auto *row = new QTreeWidgetItem(group);
        row->setText(0, t.tag);
        row->setText(1, L("%lld", t.count));
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        row->setForeground(1, tertiary);
        row->setFont(1, caption);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        SidebarRows::tag(*row, SidebarSelection::tag(t.tag));
    }
    group->setExpanded(m_expandedGroups.contains(key));
}

void SidebarList::remember(QTreeWidgetItem *item, bool expanded)
{
    // Rows being built take their expansion from the sets. Folders opened to show the highlighted
    // row (a new note or folder, a moved note) are remembered like folders the user opened, so
    // that the next rebuild does not close them again.
    if (m_rebuilding)
        return;
    const QString id = item->data(0, kIdentityRole).toString();
    switch (roleOf(item)) {
    case RowRole::vault:
        if (expanded)
            m_collapsedVaults.remove(id);
        else
            m_collapsedVaults.insert(id);
        break;
    case RowRole::folder:
        if (expanded)
            m_expandedFolders.insert(id);
        else
            m_expandedFolders.remove(id);
        break;
    case RowRole::group:
        if (expanded)
            m_expandedGroups.insert(id);
        else
            m_expandedGroups.remove(id);
        break;
    case RowRole::section:
    case RowRole::other:
        break;
    }
}

std::optional<QString> SidebarList::vaultIdOf(const QTreeWidgetItem &item)
{
    if (roleOf(&item) != RowRole::vault)
        return std::nullopt;
    return item.data(0, kIdentityRole).toString();
}

QTreeWidgetItem *SidebarList::rowFor(const SidebarSelection &selection) const
{
    for (QTreeWidgetItemIterator it(const_cast<SidebarList *>(this)); *it; ++it) {
        const auto s = SidebarRows::selectionOf(**it);
        if (s && *s == selection)
            return *it;
    }
    return nullptr;
}

std::optional<SidebarSelection> SidebarList::highlighted() const
{
    const QList<QTreeWidgetItem *> items = selectedItems();
    return items.isEmpty() ? std::nullopt : SidebarRows::selectionOf(*items.first());
}

void SidebarList::syncHighlight()
{
    highlight(true);
}

void SidebarList::highlight(bool moveCurrent)
{
    const auto wanted = SidebarSelectionModel::current(m_state);
    QTreeWidgetItem *row = wanted ? rowFor(*wanted) : nullptr;
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    if (row) {
        if (moveCurrent) {
            setCurrentItem(row);
            scrollToItem(row);
        }
        row->setSelected(true);
    } else {
        clearSelection();
    }
    m_syncing = wasSyncing;
}

void SidebarList::userSelected()
{
    if (m_syncing)
        return;
    const auto chosen = highlighted();
    // The list reporting "nothing" (also the keyboard passing a section header) leaves the state
    // alone; the highlight goes back to its row while the keyboard stays where it is.
    if (!chosen) {
        highlight(false);
        return;
    }
    SidebarSelectionModel::apply(m_state, chosen);
    syncHighlight();
}

} // namespace mirvo
