/*
 * Builds the sidebar menus as plain lists of entries, with no widgets and no state, so each call
 * returns a fresh tree for the same input. Small helpers fill in the entries, and both menus take
 * their colour part from colorSubmenu. outline turns such a tree back into titles, which gives a
 * short form for comparing order and conditions.
 */
#include "core/sidebar/SidebarMenus.h"

namespace mirvo {

namespace {

// Titles are read as UTF-8 because some hold characters such as "…"; ids and symbols are plain
// ASCII. The values are given by position, so they must follow the field order of MenuEntry.
MenuEntry action(const char *id, const char *title, const char *symbol, bool destructive = false)
{
    return MenuEntry { MenuEntry::Kind::action, QString::fromLatin1(id), QString::fromUtf8(title),
        QString::fromLatin1(symbol), destructive, {} };
}

// Has no id, so there is nothing to dispatch on.
MenuEntry separator()
{
    return MenuEntry { MenuEntry::Kind::separator, {}, {}, {}, false, {} };
}

MenuEntry submenu(const char *id, const char *title, const char *symbol, QList<MenuEntry> children)
{
    return MenuEntry { MenuEntry::Kind::submenu, QString::fromLatin1(id), QString::fromUtf8(title),
        QString::fromLatin1(symbol), false, std::move(children) };
}

} // namespace

QList<MenuEntry> SidebarMenus::colorSubmenu()
{
    // The first entry is a placeholder without title or symbol; whoever draws the menu has to put
    // the colours in its place.
    return { MenuEntry { MenuEntry::Kind::colorChoices, QStringLiteral("color"), {}, {}, false, {} },
        separator(), action("defaultColor", "Default color", "arrow.uturn.backward") };
}

QList<MenuEntry> SidebarMenus::itemMenu(bool isFolder)
{
    QList<MenuEntry> m;
    // The folder block brings its own closing separator, so the menu of a note does not start with
    // one.
    if (isFolder) {
        m << action("newNoteHere", "New note here", "square.and.pencil")
          << action("newSubfolder", "New subfolder", "folder.badge.plus") << separator();
    }
    m << action("rename", "Rename…", "pencil") << action("reveal", "Show in file manager", "folder")
      << action("copyPath", "Copy relative path", "doc.on.doc");
    if (!isFolder) {
        m << action("duplicate", "Duplicate", "plus.square.on.square")
          << action("sharePdf", "Share as PDF…", "square.and.arrow.up")
          << action("exportPdf", "Export as PDF…", "doc.richtext");
    }
    m << separator() << action("icon", "Change icon…", "star")
      << submenu("colorMenu", "Change color", "paintpalette", colorSubmenu()) << separator();
    // A folder gets two separate actions, a note a single check mark. MenuEntry has no field for
    // the checked state, so the widget has to find that out itself.
    if (isFolder) {
        m << submenu("tasksMenu", "Tasks in lists", "checklist",
            { action("hideTasks", "Hide all", "eye.slash"), action("showTasks", "Show all", "eye") });
    } else {
        m << MenuEntry { MenuEntry::Kind::toggle, QStringLiteral("tasksToggle"),
            QStringLiteral("Show tasks in lists"), {}, false, {} };
    }
    // Only the trash entry is flagged destructive; archiving is not.
    m << separator() << action("archive", "Archive", "archivebox")
      << action("trash", "Move to Trash", "trash", true);
    return m;
}

QList<MenuEntry> SidebarMenus::vaultMenu(int vaultCount)
{
    // The ids "icon", "colorMenu" and "defaultColor" also occur in the item menu, so an id alone
    // does not tell which menu was used.
    QList<MenuEntry> m { action("newNote", "New note", "doc.badge.plus"),
        action("newFolder", "New folder", "folder.badge.plus"), separator(),
        action("renameVault", "Rename vault", "pencil"), action("icon", "Change icon…", "star"),
        submenu("colorMenu", "Color", "paintpalette", colorSubmenu()) };
    // The separator is added together with the action, so with fewer than two vaults the menu does
    // not end in a stray line.
    if (vaultCount >= 2)
        m << separator() << action("removeVault", "Remove vault", "trash", true);
    return m;
}

QStringList SidebarMenus::outline(const QList<MenuEntry> &entries)
{
    QStringList out;
    for (const MenuEntry &e : entries) {
        switch (e.kind) {
        case MenuEntry::Kind::separator:
            out << QStringLiteral("—");
            break;
        case MenuEntry::Kind::colorChoices:
            out << QStringLiteral("<colours>");
            break;
        case MenuEntry::Kind::submenu:
            // Goes down into the children and joins them on one line: the colour entry of the
            // vault menu becomes "Color [<colours>, —, Default color]".
            out << e.title + QStringLiteral(" [") + outline(e.children).join(QStringLiteral(", ")) + u']';
            break;
        // Actions and toggles look alike in the outline; id, symbol and the destructive flag do
        // not show in it.
        case MenuEntry::Kind::action:
        case MenuEntry::Kind::toggle:
            out << e.title;
            break;
        }
    }
    return out;
}

} // namespace mirvo
