#pragma once

#include "core/appstate/BrowseScope.h"
#include "core/appstate/SidebarSelection.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace mirvo {

class Navigation;
class OpenNote;

// The two directions between the sidebar's highlighted row and the state. The highlight is never
// stored: it is derived from the browse scope and the selected file every time, so navigation done
// anywhere else moves it too.
class SidebarSelectionModel
{
public:
    // The row to highlight. A browse scope alone decides when one is set; a day scope highlights a
    // day row only for yesterday, today and tomorrow as counted from `now`.
    static std::optional<SidebarSelection> current(const std::optional<BrowseScope> &scope,
        const std::optional<QString> &selectedFile, const QDateTime &now = QDateTime::currentDateTime());
    static std::optional<SidebarSelection> current(const Navigation &navigation, const OpenNote &note,
        const QDateTime &now = QDateTime::currentDateTime());

    // Carries out the choice of a row. Where two fields change, the selected file is written before
    // the browse scope. Choosing nothing changes nothing.
    static void apply(Navigation &navigation, OpenNote &note, const std::optional<SidebarSelection> &chosen,
        const QDateTime &now = QDateTime::currentDateTime());

    // The browse scope a plain row stands for (recent, archive, … graph).
    static std::optional<BrowseScope::Kind> plainScope(SidebarSelection::Kind kind);
};

} // namespace mirvo
