/*
 * Pins the wording, order and grouping of the sidebar's menus. outline() turns a menu into a list
 * of strings, with a dash for each separator and a submenu in square brackets after its title, so
 * one comparison covers the whole menu. The menus depend only on their argument: folder or note
 * for itemMenu(), the number of vaults for vaultMenu().
 */
#include "core/sidebar/SidebarMenus.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

// How outline() writes the colour submenu: the colours themselves are folded into one placeholder,
// so a changed palette does not break these tests.
const QString kColors = QStringLiteral("[<colours>, —, Default color]");

TEST(SidebarMenus, FolderMenu)
{
    EXPECT_EQ(SidebarMenus::outline(SidebarMenus::itemMenu(true)),
        (QStringList { "New note here", "New subfolder", "—", "Rename…", "Show in file manager",
            "Copy relative path", "—", "Change icon…", "Change color " + kColors, "—",
            "Tasks in lists [Hide all, Show all]", "—", "Archive", "Move to Trash" }));
}

TEST(SidebarMenus, NoteMenu)
{
    // For a note, the tasks entry is a single item, where a folder has a submenu to hide or show
    // them all.
    EXPECT_EQ(SidebarMenus::outline(SidebarMenus::itemMenu(false)),
        (QStringList { "Rename…", "Show in file manager", "Copy relative path", "Duplicate", "Share as PDF…",
            "Export as PDF…", "—", "Change icon…", "Change color " + kColors, "—", "Show tasks in lists", "—",
            "Archive", "Move to Trash" }));
}

TEST(SidebarMenus, VaultMenuOffersRemovalOnlyWithASecondVault)
{
    const QStringList one { "New note", "New folder", "—", "Rename vault", "Change icon…",
        "Color " + kColors };
    EXPECT_EQ(SidebarMenus::outline(SidebarMenus::vaultMenu(1)), one);
    // The separator comes together with the removal entry, so a single vault's menu does not end
    // in a stray line.
    EXPECT_EQ(SidebarMenus::outline(SidebarMenus::vaultMenu(2)), one + QStringList({ "—", "Remove vault" }));
}

// Three vaults make sure the removal entry is present. Only the top level of each menu is walked,
// and Archive is expected not to be marked.
TEST(SidebarMenus, OnlyTheRemovingEntriesAreDestructive)
{
    QStringList destructive;
    for (const auto &menu :
        { SidebarMenus::itemMenu(true), SidebarMenus::itemMenu(false), SidebarMenus::vaultMenu(3) })
        for (const MenuEntry &e : menu)
            if (e.destructive)
                destructive << e.id;
    EXPECT_EQ(destructive, (QStringList { "trash", "trash", "removeVault" }));
}

} // namespace
} // namespace mirvo
