#pragma once

#include "core/vault/NoteMeta.h"

#include <QList>
#include <QObject>
#include <QString>

namespace mirvo {

class AppState;

// The ways a note leaves the vault without being deleted outright: into the primary vault's
// "Archiv" (keeping its place in the folder structure) or its own ".trash", from where it is
// restored or handed to the system trash. Also writes the sample templates. Like the other file
// operations these reload the trees and refresh the planning themselves.
class ArchiveTrash : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kArchiveFolder = "Archiv";
    static constexpr const char *kTrashFolder = ".trash";
    static constexpr const char *kTemplatesFolder = "Templates";

    explicit ArchiveTrash(AppState &state, QObject *parent = nullptr);

    void archiveFile(const QString &note);
    void trashFile(const QString &note);
    // The notes lying directly in ".trash", newest first.
    QList<NoteMeta> trashNotes() const;
    // Back into the primary vault's root, under a free name.
    void restoreFromTrash(const QString &note);
    // Hands the note to the desktop's trash.
    void deletePermanently(const QString &note);
    // Writes "Daily Note.md", "Meeting.md" and "Task.md" into "Templates" where they are missing.
    void createSampleTemplates();

    // The daily-note and meeting templates; the task template is the task notes' own.
    static QString dailyNoteTemplate();
    static QString meetingTemplate();

private:
    QString folder(const char *name) const;
    void afterChange(const QString &statusText);

    AppState &m_state;
};

} // namespace mirvo
