/*
 * Keeps one replaceable question in a static slot and, when the slot is empty, puts up a modal
 * directory dialog instead. A chosen path goes straight into the caller's callback; a cancelled
 * question never reaches it.
 */
#include "ui/sidebar/VaultFolderChoice.h"

#include "core/i18n/Localization.h"

#include <QFileDialog>

namespace mirvo {

namespace {

VaultFolderQuestion &replacement()
{
    static VaultFolderQuestion question;
    return question;
}

std::optional<QString> askWithDialog(QWidget *parent)
{
    QFileDialog dialog(parent, L("Folder with your Markdown notes"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setLabelText(QFileDialog::Accept, L("Choose folder"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

void chooseVaultFolder(const std::function<void(const QString &folder)> &adopt, QWidget *parent)
{
    const VaultFolderQuestion &ask = replacement();
    const std::optional<QString> folder = ask ? ask(parent) : askWithDialog(parent);
    if (folder)
        adopt(*folder);
}

VaultFolderQuestion setVaultFolderQuestion(VaultFolderQuestion question)
{
    // The old question comes back to the caller, who can put it in place again by passing it in.
    return std::exchange(replacement(), std::move(question));
}

} // namespace mirvo
