#pragma once

#include "UiRig.h"

#include "core/sidebar/MoveToken.h"
#include "ui/notepane/EditorPane.h"
#include "ui/shell/EditorPortsOf.h"
#include "ui/shell/PanePorts.h"
#include "ui/sidebar/FileTreePane.h"
#include "ui/sidebar/SidebarList.h"
#include "ui/sidebar/SidebarModel.h"
#include "ui/sidebar/SidebarTreeControls.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QTest>

namespace mirvo::test {

// The sidebar of a shown pane over a vault with two folders, a nested one and two notes, and the
// note pane beside it on demand.
struct PointerRig : UiRig
{
    std::unique_ptr<FileTreePane> pane;
    std::unique_ptr<EditorPane> detail;

    PointerRig()
    {
        put("Projekte/Plan.md", "# Plan\n");
        put("Projekte/Alt/Old.md", "# Old\n");
        put("Archiviert/Keep.md", "# Keep\n");
        put("Inbox.md", "# Inbox\n");
        start();
        pane = std::make_unique<FileTreePane>(sidebarPortsOf(*state));
        pane->resize(320, 700);
        pane->show();
        (void)QTest::qWaitForWindowExposed(pane.get());
    }
    SidebarList &list() { return pane->list(); }
    QWidget *viewport() { return list().viewport(); }
    QModelIndex row(const QString &rel)
    {
        const QString path = vault + u'/' + rel;
        const QModelIndex folder = list().rowFor(SidebarSelection::folder(path));
        return folder.isValid() ? folder : list().rowFor(SidebarSelection::file(path));
    }
    QModelIndex vaultRow(int index = 0) { return vaultRowOf(list(), index); }
    // The header row of the index-th vault, or an invalid index.
    static QModelIndex vaultRowOf(const SidebarList &list, int index = 0)
    {
        const QAbstractItemModel &model = *list.model();
        int seen = 0;
        for (int s = 0; s < model.rowCount(); ++s) {
            const QModelIndex section = model.index(s, 0);
            for (int r = 0; r < model.rowCount(section); ++r)
                if (SidebarList::vaultIdOf(model.index(r, 0, section)) && seen++ == index)
                    return model.index(r, 0, section);
        }
        return {};
    }
    QPoint centre(const QModelIndex &item) { return list().visualRect(item).center(); }
    EditorPane &notes()
    {
        if (!detail)
            detail = std::make_unique<EditorPane>(notePanePortsOf(*state));
        return *detail;
    }
    // Drags the item of the row (from the row itself, as a drag of the grip starts) onto the other
    // row, in the order Qt sends the events: enter and a move over the item's row, a move over the
    // target, the drop. True when the drop was taken.
    bool drag(const QModelIndex &item, const QModelIndex &onto)
    {
        const auto picked = SidebarModel::selectionOf(item);
        if (!picked)
            return false;
        QMimeData data;
        data.setText(MoveToken::encode(picked->text()));
        QDragEnterEvent enter(centre(item), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport(), &enter);
        QDragMoveEvent overItem(centre(item), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport(), &overItem);
        QDragMoveEvent over(centre(onto), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport(), &over);
        QDropEvent drop(centre(onto), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport(), &drop);
        return drop.isAccepted();
    }
};

} // namespace mirvo::test
