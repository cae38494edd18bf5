/*
 * Takes a note's text, renders it as PDF and saves it where the user chooses, or hands the PDF or
 * the note's own file to a share target. Both operations begin with exportSource, which saves the
 * open note or reads another one from disk, and they stop when it yields nothing. A cancelled
 * dialog ends the export without a message.
 */
#include "ui/export/NoteExport.h"

#include "core/appstate/ConfigPort.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/i18n/Localization.h"
#include "ui/export/NotePdf.h"
#include "ui/export/ShareDelivery.h"
#include "ui/export/ShareFolder.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

namespace mirvo {

NoteExport::NoteExport(ExportPorts ports, QWidget *dialogParent)
    : m_ports(ports)
    , m_dialogParent(dialogParent)
{ }

void NoteExport::report(const QString &text)
{
    m_ports.status.setText(text);
}

QString NoteExport::exportBaseName(const std::optional<QString> &file)
{
    // Only the last suffix is cut: "plan.v2.md" becomes "plan.v2". A name such as ".md" leaves
    // nothing and gets the default.
    const QString base = file ? QFileInfo(*file).completeBaseName() : QString();
    return base.isEmpty() ? L("Note") : base;
}

std::optional<NoteExport::Source> NoteExport::exportSource(const std::optional<QString> &file)
{
    OpenNote &note = m_ports.note;
    const std::optional<QString> &opened = note.openedFile();
    // Absolute paths are compared so that a relative spelling of the open note is still
    // recognised; otherwise the file on disk would be exported in place of the editor's text.
    const bool other
        = file && (!opened || QFileInfo(*file).absoluteFilePath() != QFileInfo(*opened).absoluteFilePath());
    if (other) {
        QFile in(*file);
        if (!in.open(QIODevice::ReadOnly)) {
            report(L("Note not readable: %@", QFileInfo(*file).fileName()));
            return std::nullopt;
        }
        return Source { QString::fromUtf8(in.readAll()), exportBaseName(file) };
    }
    if (!opened) {
        report(L("No note open."));
        return std::nullopt;
    }
    // What is exported is on disk too; a failed save keeps the edits, and the export still
    // shows what the user sees.
    note.flushSave();
    return Source { note.editorText(), exportBaseName(opened) };
}

std::optional<QByteArray> NoteExport::renderPDF(const QString &markdown) const
{
    // Live rendering applies when the configuration leaves the choice unset.
    return NotePdf::renderPDF(markdown, m_ports.config.config().liveRender.value_or(true));
}

std::optional<QString> NoteExport::chooseFile(const QString &proposedName) const
{
    if (m_choose)
        return m_choose(proposedName);
    QFileDialog dialog(m_dialogParent, L("Export as PDF…"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setMimeTypeFilters({ QStringLiteral("application/pdf") });
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

void NoteExport::exportNoteAsPDF(const std::optional<QString> &file)
{
    const auto source = exportSource(file);
    if (!source)
        return;
    const auto target = chooseFile(source->name + QStringLiteral(".pdf"));
    // A chooser may also answer an empty path, which counts as cancelled.
    if (!target || target->isEmpty())
        return;
    // Rendered after the choice, so a cancelled dialog costs no rendering.
    const auto pdf = renderPDF(source->text);
    if (!pdf) {
        report(L("Could not create PDF."));
        return;
    }
    // Written beside the target and renamed over it: a failed write leaves no half a file.
    QSaveFile out(*target);
    // A write shorter than the PDF counts as failed. Without a successful commit, QSaveFile drops
    // its temporary file and an existing target stays as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(*pdf) != pdf->size() || !out.commit()) {
        report(L("PDF not saved: %@", out.errorString()));
        return;
    }
    report(L("PDF saved: %@", QFileInfo(*target).fileName()));
}

void NoteExport::shareNote(const std::optional<QString> &file, bool asPDF, ShareTarget target)
{
    // Also for the Markdown file: the open note's edits are saved on the way.
    const auto source = exportSource(file);
    if (!source)
        return;
    if (!asPDF) {
        // The note's own file, not a copy.
        const std::optional<QString> own = file ? file : m_ports.note.openedFile();
        // At least one of the two paths is set here, since exportSource gives nothing when neither
        // is.
        if (own && QFileInfo::exists(*own))
            ShareDelivery::deliver(target, *own);
        return;
    }
    const auto pdf = renderPDF(source->text);
    if (!pdf) {
        report(L("Could not create PDF."));
        return;
    }
    QString error;
    // Delivery takes a path, so the PDF has to be on disk before it is handed on.
    const auto written = ShareFolder::write(source->name + QStringLiteral(".pdf"), *pdf, &error);
    if (!written) {
        report(L("PDF not written: %@", error));
        return;
    }
    ShareDelivery::deliver(target, *written);
}

} // namespace mirvo
