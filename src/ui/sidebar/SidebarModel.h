#pragma once

#include "core/appstate/FileNode.h"
#include "core/appstate/SidebarSelection.h"
#include "ui/sidebar/SidebarNode.h"
#include "ui/sidebar/SidebarPorts.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QPalette>

#include <optional>

namespace mirvo {

struct TagCount;

// The rows of the sidebar: Overview, Days, Locations (one tree per vault), Smart folders and
// Tags. A vault's or folder's listing is read when the folder is first opened (fetchMore) or a
// row in it is looked up. The model follows the state by changing only the rows a change touches:
// a new vault list, the tree said to have changed (the read folders are read again and compared),
// note emojis, item icons and colours, the tag lists and the Links row. Nothing here walks the
// whole vault: the work follows the rows that have been read.
class SidebarModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    static constexpr int kKindRole = Qt::UserRole + 1; // the selection value's kind
    static constexpr int kTextRole = Qt::UserRole + 2;
    static constexpr int kOffsetRole = Qt::UserRole + 3;
    static constexpr int kIdentityRole = Qt::UserRole + 10; // vault id, item path or group key
    static constexpr int kRowRoleRole = Qt::UserRole + 11; // SidebarNode::Role

    // The font and palette are the view's: the rows' fonts and icons are drawn from them.
    SidebarModel(SidebarPorts ports, const QFont &font, const QPalette &palette, QObject *parent = nullptr);
    ~SidebarModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The view's marks: a grip icon and its tip in the second column, a background in the first.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // The row that carries the selection value, reading the folders on the way to an item; an
    // invalid index when there is none.
    QModelIndex indexOf(const SidebarSelection &selection);
    static SidebarNode::Role roleOf(const QModelIndex &index);
    static std::optional<SidebarSelection> selectionOf(const QModelIndex &index);
    // The icon value of a tree row: the item's own icon, else (notes only) the emoji its
    // frontmatter sets, else a folder or a page.
    QString rowIcon(const FileNode &node) const;

private:
    SidebarNode *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOf(const SidebarNode *node, int column = 0) const;
    void changed(const SidebarNode *node);
    void build();
    SidebarNode *addSection(const char *title);
    SidebarNode *addQuiet(SidebarNode *parent, int at, const QString &title, const QString &symbol,
        const QColor &tint, const std::optional<SidebarSelection> &selection);
    std::unique_ptr<SidebarNode> vaultNode(int index) const;
    std::unique_ptr<SidebarNode> itemNode(const FileNode &node) const;
    std::unique_ptr<SidebarNode> tagNode(const TagCount &tag) const;
    QList<FileNode> listingOf(const SidebarNode *node) const;
    SidebarNode *section(const QString &id) const;
    SidebarNode *group(const QString &key) const;

    // What follows the state (SidebarModelSync.cpp).
    void syncVaults();
    void syncTree();
    void syncTreeBelow(SidebarNode *node);
    void syncItemLooks();
    void syncItemLooksBelow(SidebarNode *node);
    void syncGraphRow();
    void syncTags(const QString &key);
    void insertRows(SidebarNode *parent, int at, std::vector<std::unique_ptr<SidebarNode>> rows);
    void removeRows(SidebarNode *parent, int first, int last);

    SidebarPorts m_ports;
    QFont m_font;
    QPalette m_palette;
    SidebarNode m_root;
};

} // namespace mirvo
