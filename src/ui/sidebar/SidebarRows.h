#pragma once

#include "core/appstate/SidebarSelection.h"

#include <QTreeWidgetItem>

#include <optional>

namespace mirvo {

// The selection value a sidebar row carries, stored in the row's item data.
class SidebarRows
{
public:
    static constexpr int kKindRole = Qt::UserRole + 1;
    static constexpr int kTextRole = Qt::UserRole + 2;
    static constexpr int kOffsetRole = Qt::UserRole + 3;

    static void tag(QTreeWidgetItem &item, const SidebarSelection &selection);
    static std::optional<SidebarSelection> selectionOf(const QTreeWidgetItem &item);
};

} // namespace mirvo
