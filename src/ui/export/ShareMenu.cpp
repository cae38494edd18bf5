/*
 * Builds the share menus, whose entries start an export only when clicked. The PDF or Markdown
 * choice is fixed per submenu, while the way to deliver comes from the entry, and both reach a
 * NoteExport made for that one click.
 */
#include "ui/export/ShareMenu.h"

#include "core/i18n/Localization.h"
#include "ui/export/NoteExport.h"
#include "ui/export/ShareDelivery.h"

#include <QMenu>
#include <QPointer>

namespace mirvo {

namespace {

QMenu *targetsMenu(QMenu &parent, const QString &title, ExportPorts ports, std::optional<QString> file,
    bool asPDF, QWidget *dialogParent)
{
    QMenu *sub = parent.addMenu(title);
    // The dialog parent may be destroyed before an entry is clicked; the guarded pointer then
    // reads as null instead of dangling. The other values are captured by copy because the entries
    // outlive this call.
    QPointer<QWidget> owner(dialogParent);
    ShareDelivery::addTargets(*sub, [ports, file, asPDF, owner](ShareTarget target) {
        NoteExport(ports, owner).shareNote(file, asPDF, target);
    });
    return sub;
}

} // namespace

QMenu *ShareMenu::toolbarMenu(ExportPorts ports, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("shareMenu"));
    targetsMenu(*menu, L("As PDF…"), ports, std::nullopt, true, parent)
        ->setObjectName(QStringLiteral("sharePdf"));
    targetsMenu(*menu, L("As Markdown file…"), ports, std::nullopt, false, parent)
        ->setObjectName(QStringLiteral("shareMarkdown"));
    menu->addSeparator();
    QPointer<QWidget> owner(parent);
    QAction *exportPdf = menu->addAction(L("Export as PDF…"));
    exportPdf->setObjectName(QStringLiteral("exportPdf"));
    // With the menu as context object, the connection ends when the menu is destroyed.
    QObject::connect(exportPdf, &QAction::triggered, menu,
        [ports, owner] { NoteExport(ports, owner).exportNoteAsPDF(std::nullopt); });
    return menu;
}

QMenu *ShareMenu::addSharePdf(QMenu &menu, ExportPorts ports, const QString &file, QWidget *dialogParent)
{
    QMenu *sub = targetsMenu(menu, L("Share as PDF…"), ports, file, true, dialogParent);
    sub->setObjectName(QStringLiteral("sharePdf"));
    return sub;
}

} // namespace mirvo
