#include "ui/export/ShareMenu.h"

#include "core/i18n/Localization.h"
#include "ui/export/NoteExport.h"
#include "ui/export/ShareDelivery.h"

#include <QMenu>
#include <QPointer>

namespace mirvo {

namespace {

QMenu *targetsMenu(QMenu &parent, const QString &title, AppState &state, std::optional<QString> file,
    bool asPDF, QWidget *dialogParent)
{
    QMenu *sub = parent.addMenu(title);
    QPointer<QWidget> owner(dialogParent);
    ShareDelivery::addTargets(*sub, [&state, file, asPDF, owner](ShareTarget target) {
        NoteExport(state, owner).shareNote(file, asPDF, target);
    });
    return sub;
}

} // namespace

QMenu *ShareMenu::toolbarMenu(AppState &state, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("shareMenu"));
    targetsMenu(*menu, L("As PDF…"), state, std::nullopt, true, parent)
        ->setObjectName(QStringLiteral("sharePdf"));
    targetsMenu(*menu, L("As Markdown file…"), state, std::nullopt, false, parent)
        ->setObjectName(QStringLiteral("shareMarkdown"));
    menu->addSeparator();
    QPointer<QWidget> owner(parent);
    QAction *exportPdf = menu->addAction(L("Export as PDF…"));
    exportPdf->setObjectName(QStringLiteral("exportPdf"));
    QObject::connect(exportPdf, &QAction::triggered, menu,
        [&state, owner] { NoteExport(state, owner).exportNoteAsPDF(std::nullopt); });
    return menu;
}

QMenu *ShareMenu::addSharePdf(QMenu &menu, AppState &state, const QString &file, QWidget *dialogParent)
{
    QMenu *sub = targetsMenu(menu, L("Share as PDF…"), state, file, true, dialogParent);
    sub->setObjectName(QStringLiteral("sharePdf"));
    return sub;
}

} // namespace mirvo
