/*
 * Supplies the file operations with two desktop callbacks: a modal question before a rename and a
 * copy to the clipboard. Installing only hands them over; the question runs later, when a rename
 * asks for it.
 */
#include "ui/shell/FileHooks.h"

#include "core/appstate/AppState.h"
#include "ui/style/PlainText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace mirvo {

bool FileHooks::confirmRename(const FileOperations::RenameWarning &warning, QWidget *dialogParent)
{
    QMessageBox box(QMessageBox::Warning, QString(), warning.message, QMessageBox::NoButton, dialogParent);
    box.setObjectName(QStringLiteral("renameWarning"));
    box.setInformativeText(warning.informative);
    PlainText::plain(box);
    QPushButton *rename = box.addButton(warning.confirmLabel, QMessageBox::AcceptRole);
    box.addButton(warning.cancelLabel, QMessageBox::RejectRole);
    // Return confirms the rename, since the default button is the accepting one.
    box.setDefaultButton(rename);
    box.exec();
    // Escape or closing the box counts as cancelling, because the answer is compared with the
    // rename button alone.
    return box.clickedButton() == rename;
}

void FileHooks::install(AppState &state, QWidget *dialogParent)
{
    // The window may close before the state goes: then the warning has no parent.
    QPointer<QWidget> parent(dialogParent);
    state.files().setHooks({
        .confirmRename
        = [parent](
              const FileOperations::RenameWarning &warning) { return confirmRename(warning, parent.data()); },
        .copyText = [](const QString &text) { QGuiApplication::clipboard()->setText(text); },
    });
}

} // namespace mirvo
