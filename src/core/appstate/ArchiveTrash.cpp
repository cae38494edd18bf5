#include "core/appstate/ArchiveTrash.h"

#include "core/appstate/AppState.h"
#include "core/appstate/FreeName.h"
#include "core/appstate/ItemMove.h"
#include "core/appstate/NoteFile.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskNotes.h"
#include "core/git/Git.h"
#include "core/i18n/Localization.h"
#include "core/vault/Vault.h"
#include "platform/files/DesktopTrash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace mirvo {

ArchiveTrash::ArchiveTrash(AppState &state, QObject *parent)
    : QObject(parent)
    , m_state(state)
{ }

QString ArchiveTrash::folder(const char *name) const
{
    return QDir(m_state.vault().root()).filePath(QString::fromLatin1(name));
}

void ArchiveTrash::afterChange(const QString &statusText)
{
    m_state.reloadTree();
    m_state.refreshPlanning();
    m_state.status().setText(statusText);
}

void ArchiveTrash::archiveFile(const QString &note)
{
    const QString rel = m_state.vault().relativePath(note);
    // A note outside the primary vault keeps its full path below the archive.
    const QString target = QDir::cleanPath(folder(kArchiveFolder) + u'/' + rel);
    const QString targetFolder = QFileInfo(target).absolutePath();
    if (const auto error = ItemMove::makePath(targetFolder)) {
        m_state.status().setText(L("Archive failed: %@", *error));
        return;
    }
    const QString destination = FreeName::in(targetFolder, QFileInfo(target).fileName());
    // Unsaved edits must reach the file before it moves; when they cannot, nothing moves.
    if (!m_state.note().closeIfOpen(note))
        return;
    if (const auto error = ItemMove::move(note, destination)) {
        m_state.status().setText(L("Archive failed: %@", *error));
        return;
    }
    afterChange(L("Archived: %@", rel));
    Git::autoCommitInBackground(m_state.vault().root(), QStringLiteral("quorvel: archiviert ") + rel);
}

void ArchiveTrash::trashFile(const QString &note)
{
    const QString trash = folder(kTrashFolder);
    if (const auto error = ItemMove::makePath(trash)) {
        m_state.status().setText(L("Delete failed: %@", *error));
        return;
    }
    const QString name = QFileInfo(note).fileName();
    const QString destination = FreeName::in(trash, name);
    if (!m_state.note().closeIfOpen(note))
        return;
    if (const auto error = ItemMove::move(note, destination)) {
        m_state.status().setText(L("Delete failed: %@", *error));
        return;
    }
    afterChange(L("Moved to trash: %@", name));
}

QList<NoteMeta> ArchiveTrash::trashNotes() const
{
    const QDir trash(folder(kTrashFolder));
    const QFileInfoList entries = trash.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    QList<NoteMeta> out;
    for (const QFileInfo &info : entries) {
        if (info.suffix().toLower() != QLatin1String("md"))
            continue;
        NoteMeta meta;
        meta.url = info.absoluteFilePath();
        meta.name = info.completeBaseName();
        const QDateTime modified = info.lastModified();
        meta.modified = modified.isValid() ? modified : NoteMeta::distantPast();
        out.append(meta);
    }
    std::stable_sort(
        out.begin(), out.end(), [](const NoteMeta &a, const NoteMeta &b) { return a.modified > b.modified; });
    return out;
}

void ArchiveTrash::restoreFromTrash(const QString &note)
{
    const QString destination = FreeName::in(m_state.vault().root(), QFileInfo(note).fileName());
    if (const auto error = ItemMove::move(note, destination)) {
        m_state.status().setText(L("Restore failed: %@", *error));
        return;
    }
    afterChange(L("Restored: %@", QFileInfo(destination).fileName()));
}

void ArchiveTrash::deletePermanently(const QString &note)
{
    const QString name = QFileInfo(note).fileName();
    // A note that is still there was not deleted, and the status must not say it was.
    const auto error = platform::DesktopTrash::moveToTrash(note);
    afterChange(error ? L("Delete failed: %@", *error) : L("Permanently deleted: %@", name));
}

QString ArchiveTrash::dailyNoteTemplate()
{
    return L("# {{date}}\n\n## Tasks\n- [ ]\n\n## Notes\n\n## Review");
}

QString ArchiveTrash::meetingTemplate()
{
    return L("# {{title}} — {{date}}\n\n**Event:** {{title}} ({{calendar}})\n**Time:** {{time}}\n"
             "**Location:** {{location}}\n**Attendees:** {{attendees}}\n\n---\n\n## Agenda\n-\n\n"
             "## Minutes\n\n## Decisions\n-\n\n## Tasks\n- [ ]");
}

void ArchiveTrash::createSampleTemplates()
{
    const QString templates = folder(kTemplatesFolder);
    if (const auto error = ItemMove::makePath(templates)) {
        m_state.status().setText(L("Create templates failed: %@", *error));
        return;
    }
    const std::pair<const char *, QString> files[] = {
        { "Daily Note.md", dailyNoteTemplate() },
        { "Meeting.md", meetingTemplate() },
        { "Task.md", TaskNotes::taskNoteTemplate() },
    };
    for (const auto &[name, text] : files) {
        const QString path = QDir(templates).filePath(QString::fromLatin1(name));
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            continue;
        if (const auto error = NoteFile::write(path, text)) {
            m_state.status().setText(L("Create templates failed: %@", *error));
            return;
        }
    }
    afterChange(L("Sample templates created in Templates/."));
}

} // namespace mirvo
