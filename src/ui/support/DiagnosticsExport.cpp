/*
 * Lets the user save the diagnostics archive and tells how it went. exportDiagnostics() only finds
 * the destination, through a save dialog; exportDiagnosticsTo() does the work, from building the
 * archive to the status line and showing the file. A QuorvelError raised on the way ends there as
 * a message, which the caller gets back.
 */
#include "ui/support/DiagnosticsExport.h"

#include "core/appstate/StatusModel.h"
#include "core/calendar/CalendarService.h"
#include "core/config/QuorvelError.h"
#include "core/i18n/Localization.h"
#include "platform/paths/Paths.h"
#include "ui/kit/FileReveal.h"
#include "ui/style/PlainText.h"
#include "ui/support/DiagnosticsArchive.h"
#include "ui/support/DiagnosticsPorts.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

namespace mirvo {

QString DiagnosticsExport::proposedFileName()
{
    return QStringLiteral("Mirvo-Diagnostics-") + CalendarService::formatDate(QDate::currentDate())
        + QStringLiteral(".zip");
}

std::optional<QString> DiagnosticsExport::exportDiagnostics(const DiagnosticsPorts &ports, QWidget *parent)
{
    QFileDialog dialog(parent, L("Save diagnostics"));
    dialog.setObjectName(QStringLiteral("diagnosticsSaveDialog"));
    // Qt's own dialog, so that the note on what the archive holds can stand in it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(L("ZIP archives") + QStringLiteral(" (*.zip)"));
    // A name typed without a suffix gets this one: "report" comes back as "report.zip".
    dialog.setDefaultSuffix(QStringLiteral("zip"));
    dialog.setDirectory(platform::Paths::home());
    dialog.selectFile(proposedFileName());
    // The note goes into a new last row across all columns. Should the dialog's layout be no grid,
    // the note is left out and saving still works.
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
        auto *note
            = PlainText::label(L("Contains versions, account types, vault sizes, model status, and logs. No "
                                 "notes, no events, no keys."),
                &dialog);
        note->setObjectName(QStringLiteral("diagnosticsNote"));
        note->setWordWrap(true);
        grid->addWidget(note, grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return exportDiagnosticsTo(ports, dialog.selectedFiles().constFirst());
}

std::optional<QString> DiagnosticsExport::exportDiagnosticsTo(
    const DiagnosticsPorts &ports, const QString &destination)
{
    // Only QuorvelError becomes a message; other exceptions pass through to the caller.
    try {
        const QString saved = DiagnosticsArchive::buildDiagnosticsArchive(ports, destination);
        ports.status.setText(L("Diagnostics saved: %@", QFileInfo(saved).fileName()));
        if (ports.reveal)
            ports.reveal(saved);
        else
            FileReveal::reveal(saved);
        return std::nullopt;
    } catch (const QuorvelError &error) {
        // One text serves the status line and the caller, so that both places show the same
        // wording.
        const QString failed = L("Diagnostics not saved: %@", error.message());
        ports.status.setText(failed);
        return failed;
    }
}

} // namespace mirvo
