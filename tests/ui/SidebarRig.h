#pragma once

#include "UiRig.h"

#include "core/sidebar/MoveToken.h"
#include "ui/shell/NotesDetail.h"
#include "ui/sidebar/FileTreePane.h"
#include "ui/sidebar/SidebarList.h"
#include "ui/sidebar/SidebarRows.h"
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
    std::unique_ptr<NotesDetail> detail;

    PointerRig()
    {
        put("Projekte/Plan.md", "# Plan\n");
        put("Projekte/Alt/Old.md", "# Old\n");
        put("Archiviert/Keep.md", "# Keep\n");
        put("Inbox.md", "# Inbox\n");
        start();
        pane = std::make_unique<FileTreePane>(*state);
        pane->resize(320, 700);
        pane->show();
        (void)QTest::qWaitForWindowExposed(pane.get());
    }
    SidebarList &list() { return pane->list(); }
    QWidget *viewport() { return list().viewport(); }
    QTreeWidgetItem *row(const QString &rel)
    {
        const QString path = vault + u'/' + rel;
        if (QTreeWidgetItem *folder = list().rowFor(SidebarSelection::folder(path)))
            return folder;
        return list().rowFor(SidebarSelection::file(path));
    }
    QTreeWidgetItem *vaultRow()
    {
        for (QTreeWidgetItemIterator it(&list()); *it; ++it)
            if (SidebarList::vaultIdOf(**it))
                return *it;
        return nullptr;
    }
    QPoint centre(QTreeWidgetItem *item) { return list().visualItemRect(item).center(); }
    NotesDetail &notes()
    {
        if (!detail)
            detail = std::make_unique<NotesDetail>(*state);
        return *detail;
    }
    // Drags the item of the row (from the row itself, as a drag of the grip starts) onto the other
    // row, in the order Qt sends the events: enter and a move over the item's row, a move over the
    // target, the drop. True when the drop was taken.
    bool drag(QTreeWidgetItem *item, QTreeWidgetItem *onto)
    {
        const auto picked = SidebarRows::selectionOf(*item);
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
