#pragma once

#include "core/sidebar/SidebarMenus.h"
#include "core/sidebar/SpringLoader.h"
#include "ui/sidebar/SidebarPorts.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <QPoint>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QMimeData;

namespace mirvo {

class SidebarList;
class SidebarPrompts;

// What the vault trees of the sidebar do besides choosing: the grip of a hovered row from which
// the item is dragged (as a move token), folder rows and vault headers that take a dropped item
// (a folder under the drag lights up and opens after a moment), the item and vault menus, and
// the icon picker they open.
class SidebarTreeControls : public QObject
{
    Q_OBJECT
public:
    SidebarTreeControls(SidebarPorts ports, SidebarList &list, SidebarPrompts &prompts);
    ~SidebarTreeControls() override;

    // The icon picker; tests answer it themselves.
    using PickIcon = std::function<void(
        const std::optional<QString> &current, std::function<void(const std::optional<QString> &)> onPick)>;
    void setPickIcon(PickIcon pick) { m_pickIcon = std::move(pick); }

    // The menu of a row (a vault header, a folder or a note); none for other rows.
    std::unique_ptr<QMenu> menuFor(const QModelIndex &row);
    // A drop of the mime data on the row: true when it was taken and the move asked for.
    bool dropOn(const QModelIndex &row, const QMimeData &data);
    // The folder row a drag is over, or none.
    std::optional<QString> dropTarget() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hoverRow(const QPoint &pos);
    void setDropTarget(const QModelIndex &row);
    void startDrag(const QString &path);
    bool onHandle(const QModelIndex &row, const QPoint &pos) const;
    QModelIndex rowAt(const QPoint &pos) const;
    void fill(QMenu &menu, const QList<MenuEntry> &entries, const std::function<void(const QString &)> &act,
        const std::function<void(const std::optional<QString> &)> &color,
        const std::function<bool(const QString &)> &checked);
    void itemAction(const QString &id, const QString &path);
    void vaultAction(const QString &id, const QString &vaultId);
    QStringList vaultRoots() const;
    QString vaultRoot(const QString &vaultId) const;

    SidebarPorts m_ports;
    SidebarList &m_list;
    SidebarPrompts &m_prompts;
    SpringLoader m_spring;
    PickIcon m_pickIcon;
    QPersistentModelIndex m_hovered;
    QPersistentModelIndex m_dropRow;
    std::optional<QString> m_dropFolder;
    std::optional<QString> m_pressPath;
    QPoint m_pressAt;
    bool m_picking = false;
};

} // namespace mirvo
