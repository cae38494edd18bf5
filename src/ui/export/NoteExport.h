#pragma once

#include "ui/export/ExportPorts.h"
#include "ui/export/ShareTarget.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace mirvo {

// Export of a note as PDF through a save dialog, and sharing of a note as PDF or as its Markdown
// file through the share menu's ways (ShareDelivery). The operations act for the open note and
// report in the status line; they live beside the note pane because the PDF is laid out
// by the editor's styling. They take the note's file, or none for the open note.
class NoteExport
{
public:
    // Asks where to save; gets the proposed file name and answers the chosen path, or none when
    // the user cancelled.
    using ChooseFile = std::function<std::optional<QString>(const QString &proposedName)>;

    explicit NoteExport(ExportPorts ports, QWidget *dialogParent = nullptr);

    // Replaces the save dialog (tests).
    void setChooser(ChooseFile choose) { m_choose = std::move(choose); }

    // What to export: the text and the base file name.
    struct Source
    {
        QString text;
        QString name;
    };

    // Asks for a place and writes the note's PDF there; reports in the status line.
    void exportNoteAsPDF(const std::optional<QString> &file);
    // Makes the PDF (into the share folder) or takes the note's own file, and hands it on.
    void shareNote(const std::optional<QString> &file, bool asPDF, ShareTarget target);

    // The note's PDF with the configured rendering; none when it cannot be made.
    std::optional<QByteArray> renderPDF(const QString &markdown) const;
    // The open note (saved first) when `file` is none or the open note, else the file from disk;
    // none, with the status set, when there is nothing to export.
    std::optional<Source> exportSource(const std::optional<QString> &file);
    // The file's name without its extension; the localised "Note" when there is none.
    static QString exportBaseName(const std::optional<QString> &file);

private:
    std::optional<QString> chooseFile(const QString &proposedName) const;
    void report(const QString &text);

    ExportPorts m_ports;
    QPointer<QWidget> m_dialogParent;
    ChooseFile m_choose;
};

} // namespace mirvo
