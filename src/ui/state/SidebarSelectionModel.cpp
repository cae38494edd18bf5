/*
 * Derives the highlighted row from the state in current() and writes a chosen row back to the
 * state in apply(). Two tables, plainSelection and plainScope, translate the kinds that need
 * neither a text nor a day, and they must mirror each other. The default branches dereference a
 * table's result, so a new kind needs either a case of its own there or a table entry.
 */
#include "ui/state/SidebarSelectionModel.h"

#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"

namespace mirvo {

namespace {

std::optional<SidebarSelection::Kind> plainSelection(BrowseScope::Kind kind)
{
    using K = BrowseScope::Kind;
    using S = SidebarSelection::Kind;
    // The switch has no default label, so a compiler can warn when a new kind is not listed.
    // Folder, tag and day give nothing, since the kind alone does not say which one is meant.
    switch (kind) {
    case K::recent:
        return S::recent;
    case K::archive:
        return S::archive;
    case K::templates:
        return S::templates;
    case K::trash:
        return S::trash;
    case K::tasks:
        return S::tasks;
    case K::recordings:
        return S::recordings;
    case K::graph:
        return S::graph;
    case K::folder:
    case K::tag:
    case K::day:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<BrowseScope::Kind> SidebarSelectionModel::plainScope(SidebarSelection::Kind kind)
{
    using K = BrowseScope::Kind;
    using S = SidebarSelection::Kind;
    switch (kind) {
    case S::recent:
        return K::recent;
    case S::archive:
        return K::archive;
    case S::templates:
        return K::templates;
    case S::trash:
        return K::trash;
    case S::tasks:
        return K::tasks;
    case S::recordings:
        return K::recordings;
    case S::graph:
        return K::graph;
    case S::file:
    case S::folder:
    case S::tag:
    case S::daily:
        break;
    }
    return std::nullopt;
}

std::optional<SidebarSelection> SidebarSelectionModel::current(
    const std::optional<BrowseScope> &scope, const std::optional<QString> &selectedFile, const QDateTime &now)
{
    if (scope) {
        switch (scope->kind()) {
        case BrowseScope::Kind::folder:
            return SidebarSelection::folder(scope->text());
        case BrowseScope::Kind::tag:
            return SidebarSelection::tag(scope->text());
        case BrowseScope::Kind::day: {
            const QDate day = scope->when().date();
            // daysTo() returns 0 for an invalid date, which would highlight today.
            if (!day.isValid() || !now.date().isValid())
                return std::nullopt;
            // Counts calendar days, not hours: with `now` on 10 May, 9 May gives -1 and its row,
            // while 12 May gives 2 and no row. The selected file is not consulted in that case.
            const qint64 offset = now.date().daysTo(day);
            if (offset < -1 || offset > 1)
                return std::nullopt;
            return SidebarSelection::daily(int(offset));
        }
        default:
            // The three kinds without a table entry are handled above, so there is a value to
            // dereference.
            return SidebarSelection::of(*plainSelection(scope->kind()));
        }
    }
    if (selectedFile)
        return SidebarSelection::file(*selectedFile);
    return std::nullopt;
}

std::optional<SidebarSelection> SidebarSelectionModel::current(
    const Navigation &navigation, const OpenNote &note, const QDateTime &now)
{
    return current(navigation.browseScope(), note.selectedFile(), now);
}

void SidebarSelectionModel::apply(
    Navigation &nav, OpenNote &note, const std::optional<SidebarSelection> &chosen, const QDateTime &now)
{
    if (!chosen)
        return;
    switch (chosen->kind()) {
    case SidebarSelection::Kind::file:
        // A file goes through open() alone; the browse scope is not set from here.
        note.open(chosen->text());
        return;
    case SidebarSelection::Kind::folder:
        // The folder's path also becomes the selected file, whereas tag, day and plain rows clear
        // that field.
        note.setSelectedFile(chosen->text());
        nav.setBrowseScope(BrowseScope::folder(chosen->text()));
        return;
    case SidebarSelection::Kind::tag:
        note.setSelectedFile(std::nullopt);
        nav.setBrowseScope(BrowseScope::tag(chosen->text()));
        return;
    case SidebarSelection::Kind::daily: {
        // The time of day stays: from 10 May 14:00 an offset of 1 leads to 11 May 14:00. If the
        // result is not valid, `now` is used as it stands.
        QDateTime day = now.addDays(chosen->dayOffset());
        if (!day.isValid())
            day = now;
        note.setSelectedFile(std::nullopt);
        nav.setBrowseScope(BrowseScope::day(day));
        return;
    }
    default:
        note.setSelectedFile(std::nullopt);
        nav.setBrowseScope(BrowseScope::of(*plainScope(chosen->kind())));
        return;
    }
}

} // namespace mirvo
