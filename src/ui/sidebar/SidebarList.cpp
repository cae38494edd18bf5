#include "ui/sidebar/SidebarList.h"

#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/i18n/Localization.h"
#include "ui/sidebar/SidebarModel.h"
#include "ui/state/SidebarSelectionModel.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

namespace mirvo {

namespace {

using Role = SidebarNode::Role;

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

} // namespace

SidebarList::SidebarList(SidebarPorts ports, QWidget *parent)
    : QTreeView(parent)
    , m_navigation(ports.navigation)
    , m_note(ports.note)
{
    setObjectName(QStringLiteral("sidebarList"));
    setAccessibleName(L("Sidebar"));
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setIndentation(14);
    setItemDelegate(new RowHeightDelegate(this));
    setIconSize(QSize(16, 16));
    // Every row is one line high: the view lays out only what it shows, at any size of vault.
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_model = new SidebarModel(ports, font(), palette(), this);
    // A removed current row makes the view choose its neighbour: that is no choice of the user's.
    // Connected before the view's own handlers so that the flag is up when they run.
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { m_removing = true; });
    setModel(m_model);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] {
        m_removing = false;
        if (highlighted() != SidebarSelectionModel::current(m_navigation, m_note))
            syncHighlight();
    });
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &SidebarList::userSelected);
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &row) {
        remember(row, true);
        // Qt reads more only for rows it lays out itself; an expansion stored before the first
        // layout is read here.
        if (m_model->canFetchMore(row))
            m_model->fetchMore(row);
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex &row) { remember(row, false); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &SidebarList::openInserted);
    connect(&m_navigation, &Navigation::browseScopeChanged, this, &SidebarList::syncHighlight);
    connect(&m_note, &OpenNote::selectedFileChanged, this, &SidebarList::syncHighlight);
    openInserted(QModelIndex(), 0, m_model->rowCount() - 1);
    syncHighlight();
}

void SidebarList::openInserted(const QModelIndex &parent, int first, int last)
{
    for (int r = first; r <= last; ++r) {
        const QModelIndex row = m_model->index(r, 0, parent);
        const QString id = row.data(SidebarModel::kIdentityRole).toString();
        switch (SidebarModel::roleOf(row)) {
        case Role::section:
            expand(row);
            openInserted(row, 0, m_model->rowCount(row) - 1);
            break;
        case Role::vault:
            if (!m_collapsedVaults.contains(id))
                expand(row);
            break;
        case Role::folder:
            if (m_expandedFolders.contains(id))
                expand(row);
            break;
        case Role::group:
            if (m_expandedGroups.contains(id))
                expand(row);
            break;
        default:
            break;
        }
    }
    // A row made for the state's selection (a new note, a renamed folder) takes the highlight.
    const auto wanted = SidebarSelectionModel::current(m_navigation, m_note);
    if (!m_syncing && wanted && highlighted() != wanted)
        syncHighlight();
}

void SidebarList::remember(const QModelIndex &row, bool expanded)
{
    // Folders opened to show the highlighted row (a new note or folder, a moved note) are
    // remembered like folders the user opened, so that a row made again opens as well.
    const QString id = row.data(SidebarModel::kIdentityRole).toString();
    switch (SidebarModel::roleOf(row)) {
    case Role::vault:
        if (expanded)
            m_collapsedVaults.remove(id);
        else
            m_collapsedVaults.insert(id);
        break;
    case Role::folder:
        if (expanded)
            m_expandedFolders.insert(id);
        else
            m_expandedFolders.remove(id);
        break;
    case Role::group:
        if (expanded)
            m_expandedGroups.insert(id);
        else
            m_expandedGroups.remove(id);
        break;
    default:
        break;
    }
}

std::optional<QString> SidebarList::vaultIdOf(const QModelIndex &row)
{
    if (SidebarModel::roleOf(row) != Role::vault)
        return std::nullopt;
    return row.siblingAtColumn(0).data(SidebarModel::kIdentityRole).toString();
}

QString SidebarList::rowIcon(const FileNode &node) const
{
    return m_model->rowIcon(node);
}

QModelIndex SidebarList::rowFor(const SidebarSelection &selection) const
{
    return m_model->indexOf(selection);
}

std::optional<SidebarSelection> SidebarList::highlighted() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? std::nullopt : SidebarModel::selectionOf(rows.first());
}

void SidebarList::syncHighlight()
{
    highlight(true);
}

void SidebarList::highlight(bool moveCurrent)
{
    const auto wanted = SidebarSelectionModel::current(m_navigation, m_note);
    const QModelIndex row = wanted ? rowFor(*wanted) : QModelIndex();
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    if (row.isValid()) {
        if (moveCurrent) {
            selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
            scrollTo(row);
        }
        selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        clearSelection();
    }
    m_syncing = wasSyncing;
}

void SidebarList::userSelected()
{
    if (m_syncing || m_removing)
        return;
    const auto chosen = highlighted();
    // The list reporting "nothing" (also the keyboard passing a section header) leaves the state
    // alone; the highlight goes back to its row while the keyboard stays where it is.
    if (!chosen) {
        highlight(false);
        return;
    }
    SidebarSelectionModel::apply(m_navigation, m_note, chosen);
    syncHighlight();
}

} // namespace mirvo
