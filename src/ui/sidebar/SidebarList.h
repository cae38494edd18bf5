#pragma once

#include "core/appstate/SidebarSelection.h"
#include "ui/sidebar/SidebarPorts.h"

#include <QSet>
#include <QTreeView>

#include <optional>

namespace mirvo {

class SidebarModel;
struct FileNode;

// The sectioned list of the sidebar over its model: Overview, Days, Locations (one tree per
// vault), Smart folders and Tags. The highlighted row always follows the state; choosing a row
// writes to the state. Rows are uniform in height; a folder's listing is read when it is opened.
// The list remembers its expansion: vaults and tag groups by identity, folders by path, so that
// a row made again (a renamed vault list, a folder listed afresh) opens as it was.
class SidebarList : public QTreeView
{
    Q_OBJECT
public:
    static constexpr int kMinRowHeight = 28;

    explicit SidebarList(SidebarPorts ports, QWidget *parent = nullptr);

    SidebarModel &sidebarModel() { return *m_model; }
    // The row that carries the selection value (the first column), or an invalid index. The
    // folders on the way to an item are read, not opened.
    QModelIndex rowFor(const SidebarSelection &selection) const;
    std::optional<SidebarSelection> highlighted() const;
    // The id of the vault whose header the row is, or none.
    static std::optional<QString> vaultIdOf(const QModelIndex &row);
    // The icon value of a tree row: the item's own icon, else (notes only) the emoji its
    // frontmatter sets, else a folder or a page.
    QString rowIcon(const FileNode &node) const;

private:
    void openInserted(const QModelIndex &parent, int first, int last);
    void syncHighlight();
    void highlight(bool moveCurrent);
    void userSelected();
    void remember(const QModelIndex &row, bool expanded);

    Navigation &m_navigation;
    OpenNote &m_note;
    SidebarModel *m_model = nullptr;
    bool m_syncing = false;
    bool m_removing = false;
    QSet<QString> m_collapsedVaults;
    QSet<QString> m_expandedFolders;
    QSet<QString> m_expandedGroups;
};

} // namespace mirvo
