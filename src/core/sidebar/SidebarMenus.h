#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace mirvo {

// One entry of a sidebar menu as data, so that the order and the conditions of the menus are
// decided (and tested) in one place and the widgets only draw them and dispatch on `id`.
struct MenuEntry
{
    enum class Kind {
        action,
        separator,
        submenu,
        toggle, // a check-mark item
        colorChoices, // stands for one item per colour of the palette's colour table
    };
    Kind kind = Kind::action;
    QString id;
    QString title; // a text key
    QString symbol;
    bool destructive = false;
    QList<MenuEntry> children;

    bool operator==(const MenuEntry &) const = default;
};

class SidebarMenus
{
public:
    SidebarMenus() = delete;

    // The secondary-click menu of a folder or note row of a vault tree.
    static QList<MenuEntry> itemMenu(bool isFolder);
    // The menu behind a vault header's button; "Remove vault" needs a second vault to fall back on.
    static QList<MenuEntry> vaultMenu(int vaultCount);
    // The colours, a separator and "Default color".
    static QList<MenuEntry> colorSubmenu();

    // The titles in order, "—" for a separator, a submenu's entries in brackets after its title.
    static QStringList outline(const QList<MenuEntry> &entries);
};

} // namespace mirvo
