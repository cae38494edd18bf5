/*
 * Stores a selection in column 0 of a tree item under three user roles and rebuilds it from them.
 */
#include "ui/sidebar/SidebarRows.h"

namespace mirvo {

void SidebarRows::tag(QTreeWidgetItem &item, const SidebarSelection &selection)
{
    // The three values are written whatever the kind; reading picks the one that kind uses.
    item.setData(0, kKindRole, int(selection.kind()));
    item.setData(0, kTextRole, selection.text());
    item.setData(0, kOffsetRole, selection.dayOffset());
}

std::optional<SidebarSelection> SidebarRows::selectionOf(const QTreeWidgetItem &item)
{
    // An item that was never tagged has no kind and yields none.
    const QVariant kind = item.data(0, kKindRole);
    if (!kind.isValid())
        return std::nullopt;
    using K = SidebarSelection::Kind;
    const K k = K(kind.toInt());
    // Kinds without a text or day offset are rebuilt from the kind alone.
    switch (k) {
    case K::file:
        return SidebarSelection::file(item.data(0, kTextRole).toString());
    case K::folder:
        return SidebarSelection::folder(item.data(0, kTextRole).toString());
    case K::tag:
        return SidebarSelection::tag(item.data(0, kTextRole).toString());
    case K::daily:
        return SidebarSelection::daily(item.data(0, kOffsetRole).toInt());
    default:
        return SidebarSelection::of(k);
    }
}

} // namespace mirvo
