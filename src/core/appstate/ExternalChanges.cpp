/*
 * Takes a batch of watcher reports, drops skipped folders and the program's own echoes, and
 * decides from the rest how much to refresh. Folder-level changes reload everything; otherwise
 * only the Markdown paths are passed on. The open note is looked at last and is either saved with
 * a merge or loaded again.
 */
#include "core/appstate/ExternalChanges.h"

#include "core/appstate/NoteFile.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/WatcherPause.h"
#include "core/i18n/Localization.h"
#include "core/vault/Vault.h"

#include <QFileInfo>

#include <algorithm>

namespace mirvo {

namespace {
bool inSkippedFolder(const QString &path)
{
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    return std::any_of(
        parts.cbegin(), parts.cend(), [](const QString &p) { return Vault::skipDirs().contains(p); });
}
} // namespace

ExternalChanges::ExternalChanges(WatcherPause &pause, OpenNote &note, StatusModel &status)
    : m_pause(pause)
    , m_note(note)
    , m_status(status)
{ }

void ExternalChanges::handle(const QList<FileChange> &changes)
{
    QList<FileChange> kept;
    for (const FileChange &c : changes) {
        if (inSkippedFolder(c.path))
            continue;
        // Only the echoes of this program's own writes are dropped; what another program wrote in
        // the same seconds still counts.
        if (m_pause.isOwnEcho(c.path))
            continue;
        kept.append(c);
    }
    if (kept.isEmpty())
        return;

    bool structural = false;
    bool tree = false;
    QSet<QString> markdown;
    for (const FileChange &c : kept) {
        // The flags are gathered over the whole batch. Flags of 0x20100 meet both masks, and the
        // structural branch below then takes precedence.
        structural = structural || (c.flags & kStructuralMask);
        tree = tree || (c.flags & kTreeMask);
        if (QFileInfo(c.path).suffix().toLower() == u"md")
            markdown.insert(c.path);
    }

    if (structural) {
        if (m_hooks.reloadTree)
            m_hooks.reloadTree();
        // No file set means everything is refreshed, since a structural report need not name each
        // changed note.
        if (m_hooks.refreshPlanning)
            m_hooks.refreshPlanning(std::nullopt);
    } else {
        // Without a Markdown path the batch ends here, and neither the tree nor the open note is
        // looked at.
        if (markdown.isEmpty())
            return;
        if (tree && m_hooks.reloadTree)
            m_hooks.reloadTree();
        if (m_hooks.refreshPlanning)
            m_hooks.refreshPlanning(markdown);
    }
    examineOpenNote(structural, markdown);
}

void ExternalChanges::examineOpenNote(bool structural, const QSet<QString> &markdown)
{
    const std::optional<QString> opened = m_note.openedFile();
    if (!opened)
        return;
    // After a structural change the note is read whatever paths were reported; otherwise its own
    // path must be among them.
    if (!structural) {
        const QString key = NoteFile::standardized(*opened);
        const bool touched = std::any_of(markdown.cbegin(), markdown.cend(),
            [&](const QString &p) { return NoteFile::standardized(p) == key; });
        if (!touched)
            return;
    }
    const auto text = NoteFile::read(*opened);
    // Unreadable text, as after a deletion, leaves the editor as it is; equal text needs no
    // reload.
    if (!text || *text == m_note.fileContent())
        return;
    const QString name = QFileInfo(*opened).fileName();
    if (m_note.isDirty()) {
        // The save merges the other program's change into the user's edits (and says so); a
        // failed one keeps the edits, and the next attempt merges again.
        m_note.flushSave();
        return;
    }
    m_note.loadIntoEditor(*text);
    m_status.setText(L("Updated externally: %@", name));
}

} // namespace mirvo
