#pragma once

#include "core/appstate/SidebarSelection.h"

#include <QSet>
#include <QTreeWidget>

#include <optional>

namespace mirvo {

class AppState;
struct FileNode;

// The sectioned list of the sidebar: Overview, Days, Locations (one tree per vault), Smart folders
// and Tags. The highlighted row always follows the state; choosing a row writes to the state. The
// list keeps only its expansion: vaults and tag groups by identity, folders by path, so a reload
// of the tree keeps what was open.
class SidebarList : public QTreeWidget
{
    Q_OBJECT
public:
    static constexpr int kMinRowHeight = 28;

    explicit SidebarList(AppState &state, QWidget *parent = nullptr);

    // The row that carries the selection value, or none.
    QTreeWidgetItem *rowFor(const SidebarSelection &selection) const;
    std::optional<SidebarSelection> highlighted() const;
    // Rebuilds the rows from the state (also on every change it publishes).
    void rebuild();
    // The id of the vault whose header the row is, or none.
    static std::optional<QString> vaultIdOf(const QTreeWidgetItem &item);
    // The icon value of a tree row: the item's own icon, else (notes only) the emoji its
    // frontmatter sets, else a folder or a page.
    QString rowIcon(const FileNode &node) const;

private:
    QTreeWidgetItem *section(const char *title);
    QTreeWidgetItem *quietRow(QTreeWidgetItem *parent, const QString &title, const QString &symbol,
        const QColor &tint, const std::optional<SidebarSelection> &selection);
    void addVault(QTreeWidgetItem *parent, int index);
    void addNodes(QTreeWidgetItem *parent, const QList<FileNode> &nodes);
    void addTagGroup(
        QTreeWidgetItem *parent, const QString &key, const QString &title, const QString &symbol, int which);
    void syncHighlight();
    void highlight(bool moveCurrent);
    void userSelected();
    void remember(QTreeWidgetItem *item, bool expanded);

    AppState &m_state;
    bool m_syncing = false;
    bool m_rebuilding = false;
    QSet<QString> m_collapsedVaults;
    QSet<QString> m_expandedFolders;
    QSet<QString> m_expandedGroups;
};

} // namespace mirvo
