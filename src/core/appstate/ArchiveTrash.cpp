#include "core/appstate/ArchiveTrash.h"

#include "core/appstate/FreeName.h"
#include "core/appstate/ItemMove.h"
#include "core/appstate/NoteFile.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StateContext.h"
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

ArchiveTrash::ArchiveTrash(StateContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{ }

QString ArchiveTrash::folder(const char *name) const
{
    return QDir(m_context.vault().root()).filePath(QString::fromLatin1(name));
}

void ArchiveTrash::afterChange(const QString &statusText)
{
    m_context.reloadTree();
    m_context.refreshPlanning();
    m_context.status().setText(statusText);
}

namespace {

// Whether the path is the item itself or lies inside it, when the item is a folder.
bool within(const QString &path, const QString &item)
{
    const QString p = NoteFile::standardized(path);
    const QString i = NoteFile::standardized(item);
    return p == i || (p.startsWith(i) && p.size() > i.size() && p[i.size()] == u'/');
}

} // namespace

bool ArchiveTrash::saveOpenNoteWithin(const QString &item)
{
    const auto &opened = m_context.note().openedFile();
    if (!opened || !within(*opened, item))
        return true;
    return m_context.note().flushSave();
}

void ArchiveTrash::closeWithin(const QString &item)
{
    OpenNote &note = m_context.note();
    // The open note goes first, so that dropping its tab opens no other note in its place.
    if (const auto opened = note.openedFile(); opened && within(*opened, item))
        note.closeIfOpen(*opened);
    const QStringList tabs = note.openTabs();
    for (const QString &tab : tabs) {
        if (within(tab, item))
            note.closeTab(tab);
    }
    if (const auto selected = note.selectedFile(); selected && within(*selected, item))
        note.setSelectedFile(std::nullopt);
}

void ArchiveTrash::archiveFile(const QString &item)
{
    // Unsaved edits must reach the file before it moves; when they cannot, nothing moves.
    if (!saveOpenNoteWithin(item))
        return;
    const QString rel = m_context.vault().relativePath(item);
    // A note outside the primary vault keeps its full path below the archive.
    const QString target = QDir::cleanPath(folder(kArchiveFolder) + u'/' + rel);
    const QString targetFolder = QFileInfo(target).absolutePath();
    if (const auto error = ItemMove::makePath(targetFolder)) {
        m_context.status().setText(L("Archive failed: %@", *error));
        return;
    }
    const QString destination = FreeName::in(targetFolder, QFileInfo(target).fileName());
    if (const auto error = ItemMove::move(item, destination)) {
        m_context.status().setText(L("Archive failed: %@", *error));
        return;
    }
    // An archived note is still a note of the vault: the open note, the selection and the tabs
    // follow it, also out of an archived folder, so that later saves go to the new place.
    m_context.note().relocate(item, destination);
    afterChange(L("Archived: %@", rel));
    Git::autoCommitInBackground(m_context.vault().root(), QStringLiteral("quorvel: archiviert ") + rel);
}

void ArchiveTrash::trashFile(const QString &item)
{
    if (!saveOpenNoteWithin(item))
        return;
    const QString trash = folder(kTrashFolder);
    if (const auto error = ItemMove::makePath(trash)) {
        m_context.status().setText(L("Delete failed: %@", *error));
        return;
    }
    const QString name = QFileInfo(item).fileName();
    const QString destination = FreeName::in(trash, name);
    if (const auto error = ItemMove::move(item, destination)) {
        m_context.status().setText(L("Delete failed: %@", *error));
        return;
    }
    // Notes are not edited in the trash: what was open there is closed (its edits were written
    // before the move).
    closeWithin(item);
    afterChange(L("Moved to trash: %@", name));
}

QList<NoteMeta> ArchiveTrash::trashNotes() const
{
    const QDir trash(folder(kTrashFolder));
    const QFileInfoList entries
        = trash.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    QList<NoteMeta> out;
    for (const QFileInfo &info : entries) {
        // A trashed folder is one item, its notes go with it. The window shows no hidden folder,
        // so none of those came from it.
        const bool isFolder = info.isDir();
        if (isFolder ? info.isHidden() : info.suffix().toLower() != QLatin1String("md"))
            continue;
        NoteMeta meta;
        meta.url = info.absoluteFilePath();
        meta.name = isFolder ? info.fileName() : info.completeBaseName();
        const QDateTime modified = info.lastModified();
        meta.modified = modified.isValid() ? modified : NoteMeta::distantPast();
        out.append(meta);
    }
    std::stable_sort(
        out.begin(), out.end(), [](const NoteMeta &a, const NoteMeta &b) { return a.modified > b.modified; });
    return out;
}

void ArchiveTrash::restoreFromTrash(const QString &item)
{
    if (!saveOpenNoteWithin(item))
        return;
    const QString destination = FreeName::in(m_context.vault().root(), QFileInfo(item).fileName());
    if (const auto error = ItemMove::move(item, destination)) {
        m_context.status().setText(L("Restore failed: %@", *error));
        return;
    }
    m_context.note().relocate(item, destination);
    afterChange(L("Restored: %@", QFileInfo(destination).fileName()));
}

void ArchiveTrash::deletePermanently(const QString &item)
{
    // What is deleted is what was saved: pending edits are written first, and when they cannot
    // be, nothing is deleted.
    if (!saveOpenNoteWithin(item))
        return;
    const QString name = QFileInfo(item).fileName();
    // An item that is still there was not deleted, and the status must not say it was.
    const auto error = platform::DesktopTrash::moveToTrash(item);
    if (!error)
        closeWithin(item);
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
        m_context.status().setText(L("Create templates failed: %@", *error));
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
            m_context.status().setText(L("Create templates failed: %@", *error));
            return;
        }
    }
    afterChange(L("Sample templates created in Templates/."));
}

} // namespace mirvo
