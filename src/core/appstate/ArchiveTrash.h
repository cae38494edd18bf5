#pragma once

#include "core/vault/NoteMeta.h"

#include <QList>
#include <QObject>
#include <QString>

namespace mirvo {

class StateContext;

// The ways a note or a folder leaves the vault without being deleted outright: into the primary
// vault's "Archiv" (keeping its place in the folder structure) or its own ".trash", from where it
// is restored or handed to the system trash. Also writes the sample templates. Like the other file
// operations these reload the trees and refresh the planning themselves. Pending edits of the open
// note are written before its file (or a folder holding it) moves, and nothing moves when that
// fails; afterwards the open note, the selection and the tabs follow the item, or are closed where
// it leaves for the trash or for good.
class ArchiveTrash : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kArchiveFolder = "Archiv";
    static constexpr const char *kTrashFolder = ".trash";
    static constexpr const char *kTemplatesFolder = "Templates";

    explicit ArchiveTrash(StateContext &context, QObject *parent = nullptr);

    // Each takes a note or a folder.
    void archiveFile(const QString &item);
    void trashFile(const QString &item);
    // The notes and folders lying directly in ".trash", newest first; a folder is one entry.
    QList<NoteMeta> trashNotes() const;
    // Back into the primary vault's root, under a free name.
    void restoreFromTrash(const QString &item);
    // Hands the item to the desktop's trash.
    void deletePermanently(const QString &item);
    // Writes "Daily Note.md", "Meeting.md" and "Task.md" into "Templates" where they are missing.
    void createSampleTemplates();

    // The daily-note and meeting templates; the task template is the task notes' own.
    static QString dailyNoteTemplate();
    static QString meetingTemplate();

private:
    QString folder(const char *name) const;
    void afterChange(const QString &statusText);
    // Writes the open note's edits when it is the item or lies inside it; false (the status says
    // "Save failed: …") when that failed.
    bool saveOpenNoteWithin(const QString &item);
    // Closes the open note, the tabs and the selection at the item or inside it.
    void closeWithin(const QString &item);

    StateContext &m_context;
};

} // namespace mirvo
