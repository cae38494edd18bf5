/*
 * Runs a modal dialog for one existing file, with a name filter built from the formats the image
 * reader reports at run time.
 */
#include "ui/icons/PictureFileDialog.h"

#include "core/i18n/Localization.h"

#include <QFileDialog>
#include <QImageReader>
#include <QStringList>

namespace mirvo {

std::optional<QString> askForPictureFile(QWidget *parent, const QString &acceptLabel)
{
    QStringList patterns;
    // A reported "png" becomes the pattern "*.png", so an added format plugin widens the filter by
    // itself.
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(L("Images") + QStringLiteral(" (") + patterns.join(u' ') + u')');
    dialog.setLabelText(QFileDialog::Accept, acceptLabel);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

} // namespace mirvo
