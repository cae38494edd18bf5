/*
 * Creates, renames, moves and duplicates vault items, and brings the rest of the state along. An
 * operation first checks names, then has unsaved text of the affected note written, then touches
 * the disk; a failure ends it with a status text or a quiet return. Only after the disk step
 * succeeded do the open note, the shown folder and the tree follow. Rename and move also refresh
 * planning and end with a background commit.
 */
#include "core/appstate/FileOperations.h"

#include "core/appstate/FreeName.h"
#include "core/appstate/IndexResults.h"
#include "core/appstate/ItemMove.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/NoteFile.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StateContext.h"
#include "core/appstate/StatusModel.h"
#include "core/git/Git.h"
#include "core/i18n/Localization.h"
#include "core/text/Text.h"
#include "core/vault/Vault.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace mirvo {

namespace {

constexpr int kListedLinkingNotes = 5;

bool isFolder(const QString &path)
{
    // An item whose kind cannot be read counts as a file.
    const QFileInfo info(path);
    // A link to a folder counts as a file here, so renaming one adds the note extension.
    return info.isDir() && !info.isSymLink();
}

bool exists(const QString &path)
{
    // QFileInfo::exists() follows links and is false for a dangling one; the second test still
    // reports its name as taken.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// Keys equal to the old path, and for a folder every key below it, move to the new path.
std::optional<Config::StringMap> remapped(
    const std::optional<Config::StringMap> &map, const QString &oldRel, const QString &newRel, bool isDir)
{
    if (!map)
        return std::nullopt;
    Config::StringMap out = *map;
    // The slash keeps siblings apart: renaming "A" must not touch the key "AB/x.md".
    const QString folderPrefix = oldRel + u'/';
    // Walks the keys of the unchanged map while the copy is edited, so moved keys are not visited
    // again.
    for (const QString &key : map->keys()) {
        if (key == oldRel) {
            const QString value = out.take(key);
            out.insert(newRel, value);
        } else if (isDir && key.startsWith(folderPrefix)) {
            const QString value = out.take(key);
            // With "A" renamed to "B", the key "A/x.md" keeps its tail "/x.md" and becomes
            // "B/x.md".
            out.insert(newRel + key.mid(oldRel.size()), value);
        }
    }
    // A map without entries is returned as absent.
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

} // namespace

FileOperations::FileOperations(StateContext &context, Navigation &navigation, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_navigation(navigation)
{ }

// Turns "a/b" into "a-b", so a typed name cannot reach into another folder. The result may be
// empty; the callers deal with that.
QString FileOperations::cleanItemName(const QString &typed)
{
    QString name = trimBlanks(typed);
    name.replace(u'/', u'-');
    return name;
}

QString FileOperations::relative(const QString &path) const
{
    return m_context.vault().relativePath(path);
}

// Absent when the list shows something other than a folder; createNote() and createFolder() take
// an absent folder as the vault root.
std::optional<QString> FileOperations::newItemFolder() const
{
    const auto &scope = m_navigation.browseScope();
    if (scope && scope->kind() == BrowseScope::Kind::folder)
        return scope->text();
    return std::nullopt;
}

void FileOperations::requestNewFolder(const QString &folder)
{
    // The scope is set before the request is bumped, so whoever answers the request already finds
    // the new folder's parent shown.
    m_navigation.setBrowseScope(BrowseScope::folder(folder));
    m_navigation.bump(Navigation::Request::newFolder);
}

void FileOperations::createNote(const std::optional<QString> &folder, const QString &name)
{
    const QString target = folder.value_or(m_context.vault().root());
    QString fileName = name.endsWith(QLatin1String(".md")) ? name : name + QLatin1String(".md");
    fileName.replace(u'/', u'-');
    const QString path = QDir(target).filePath(fileName);
    // Tested before the write, so a note already there keeps its text.
    if (exists(path)) {
        m_context.status().setText(L("Already exists: %@", fileName));
        return;
    }
    QString title = fileName;
    title.remove(QLatin1String(".md"));
    // A note that could not be written is not opened as if it were there.
    if (const auto error = NoteFile::write(path, QStringLiteral("# ") + title + QStringLiteral("\n\n"))) {
        m_context.status().setText(L("Create note failed: %@", *error));
        return;
    }
    m_context.reloadTree();
    m_context.note().open(path);
}

void FileOperations::createFolder(const std::optional<QString> &parent, const QString &name)
{
    const QString target = parent.value_or(m_context.vault().root());
    QString cleaned = cleanItemName(name);
    if (cleaned.isEmpty())
        cleaned = L("New Folder");
    // From here on the path is used instead of the typed name, as the free name found may differ
    // from it.
    const QString path = FreeName::in(target, cleaned);
    if (const auto error = ItemMove::makeFolder(path)) {
        m_context.status().setText(L("Create folder failed: %@", *error));
        return;
    }
    m_context.reloadTree();
    m_context.note().setSelectedFile(path);
    m_navigation.setBrowseScope(BrowseScope::folder(path));
    m_context.status().setText(L("Folder created: %@", relative(path)));
}

QString FileOperations::renameSeed(const QString &item) const
{
    const QFileInfo info(item);
    // A folder called "v1.2" is offered whole, while "Plan.md" is offered as "Plan"; renameItem()
    // puts the extension back.
    return isFolder(item) ? info.fileName() : FreeName::base(info.fileName());
}

// True when the item is not the open note or its text was saved. On false the callers stop before
// the disk is touched, so the edits stay with the old path.
bool FileOperations::writeOpenNoteFirst(const QString &item)
{
    const auto &opened = m_context.note().openedFile();
    if (!opened || NoteFile::standardized(*opened) != NoteFile::standardized(item))
        return true;
    return m_context.note().flushSave();
}

void FileOperations::renameItem(const QString &item, const QString &typed)
{
    const bool folder = isFolder(item);
    QString name = cleanItemName(typed);
    if (name.isEmpty()) {
        m_context.status().setText(L("Name must not be empty."));
        return;
    }
    // "Plan.txt" becomes "Plan.txt.md", while "Plan.MD" is left alone because the extension is
    // compared in lower case.
    if (!folder && FreeName::extension(name).toLower() != QLatin1String("md"))
        name += QLatin1String(".md");
    const QString target = QDir(folderOf(item)).filePath(name);
    // Must come before the exists() test, which would otherwise find the item itself and report
    // its unchanged name as taken.
    if (NoteFile::standardized(target) == NoteFile::standardized(item))
        return;
    if (exists(target)) {
        m_context.status().setText(L("Already exists: %@", name));
        return;
    }
    // Asked before anything is saved or moved, so declining leaves the note and its file as they
    // were.
    if (!folder && !confirmRenameDespiteWikilinks(item))
        return;

    const QString oldRel = relative(item);
    if (!writeOpenNoteFirst(item))
        return;
    if (const auto error = ItemMove::move(item, target)) {
        // The move refuses a name that another program took since the check above.
        m_context.status().setText(
            exists(target) ? L("Already exists: %@", name) : L("Rename failed: %@", *error));
        return;
    }
    const QString newRel = relative(target);
    // Icons and colours are keyed by relative path, so they move only once the file has; a failed
    // move leaves the configuration alone.
    migrateItemMeta(oldRel, newRel, folder);
    // The open note and its tabs follow, also when they lie inside a renamed folder.
    m_context.note().relocate(item, target);
    // The scope is moved before the tree is reloaded, so the list does not keep pointing at a path
    // that is gone.
    followShownFolder(item, target);
    m_context.reloadTree();
    m_context.refreshPlanning();
    m_context.status().setText(L("Renamed: %1$@ → %2$@", oldRel, newRel));
    Git::autoCommitInBackground(m_context.vault().root(),
        QStringLiteral("quorvel: umbenannt ") + oldRel + QStringLiteral(" → ") + newRel);
}

// Searches the index, not the files, so it knows only links already indexed. A note is listed once
// however often it links, and case is ignored.
QStringList FileOperations::notesLinking(const QString &name) const
{
    QStringList out;
    for (const NoteMeta &note : m_context.index().allNotes()) {
        const bool links = std::any_of(note.wikilinks.cbegin(), note.wikilinks.cend(),
            [&](const QString &target) { return target.compare(name, Qt::CaseInsensitive) == 0; });
        if (links)
            out.append(note.url);
    }
    return out;
}

FileOperations::RenameWarning FileOperations::renameWarning(
    const QString &name, const QStringList &linkingRelativePaths)
{
    const qsizetype count = linkingRelativePaths.size();
    RenameWarning w;
    w.message
        = count == 1 ? L("One note links to \"%@\"", name) : L("%lld notes link to \"%@\"", count, name);
    QStringList lines;
    // With 7 linking notes, five are listed and the last line speaks of 2 more; with exactly 5
    // that line is left out.
    for (qsizetype i = 0; i < std::min<qsizetype>(count, kListedLinkingNotes); ++i)
        lines.append(QStringLiteral("• ") + linkingRelativePaths[i]);
    w.informative
        = L("The wikilinks [[%@]] will point nowhere after renaming and must be adjusted by hand:\n\n", name)
        + lines.join(u'\n');
    if (count > kListedLinkingNotes)
        w.informative += L("\n• … and %lld more", count - kListedLinkingNotes);
    w.confirmLabel = L("Rename anyway");
    w.cancelLabel = L("Cancel");
    return w;
}

bool FileOperations::confirmRenameDespiteWikilinks(const QString &note)
{
    const QString name = FreeName::base(QFileInfo(note).fileName());
    const QStringList linking = notesLinking(name);
    if (linking.isEmpty())
        return true;
    QStringList paths;
    for (const QString &url : linking)
        paths.append(relative(url));
    // Without a hook there is nobody to ask, and the rename goes ahead.
    if (!m_hooks.confirmRename)
        return true;
    return m_hooks.confirmRename(renameWarning(name, paths));
}

void FileOperations::migrateItemMeta(const QString &oldRel, const QString &newRel, bool isDir)
{
    const Config &config = m_context.config();
    const auto icons = remapped(config.itemIcons, oldRel, newRel, isDir);
    const auto colors = remapped(config.itemColors, oldRel, newRel, isDir);
    // updateConfig() saves and applies the whole configuration, so it is spared when no key was
    // affected.
    if (icons == config.itemIcons && colors == config.itemColors)
        return;
    Config next = config;
    next.itemIcons = icons;
    next.itemColors = colors;
    m_context.updateConfig(next);
}

void FileOperations::moveNote(const QString &itemPath, const QString &folderPath)
{
    const QString item = NoteFile::standardized(itemPath);
    const QString folder = NoteFile::standardized(folderPath);
    // Three cases do nothing: the item already lies in the folder, it is the folder, or the folder
    // lies inside it. "/v/A" cannot go into "/v/A/B", but can go into "/v/AB" thanks to the slash.
    if (folderOf(item) == folder || item == folder || folder.startsWith(item + u'/'))
        return;
    const QString name = QFileInfo(item).fileName();
    const QString destination = FreeName::in(folder, name);
    if (!writeOpenNoteFirst(item))
        return;
    // The target folder is made first, and the move is tried only if that worked; one message
    // covers both failures.
    std::optional<QString> error = ItemMove::makePath(folder);
    if (!error)
        error = ItemMove::move(item, destination);
    if (error) {
        m_context.status().setText(L("Move failed: %@", *error));
        return;
    }
    // The destination is passed on, not the folder plus the old name, because the free name may
    // differ.
    m_context.note().relocate(item, destination);
    followShownFolder(item, destination);
    m_context.reloadTree();
    m_context.refreshPlanning();
    m_context.status().setText(L("Moved: %1$@ → %2$@", name, relative(folder)));
    Git::autoCommitInBackground(m_context.vault().root(), QStringLiteral("quorvel: verschoben ") + name);
}

// Keeps the list on the same folder after it, or a folder above it, got a new path. With "/v/A"
// moved to "/v/B", a shown "/v/A/x" becomes "/v/B/x"; a folder elsewhere stays shown.
void FileOperations::followShownFolder(const QString &from, const QString &to)
{
    const auto &scope = m_navigation.browseScope();
    if (!scope || scope->kind() != BrowseScope::Kind::folder)
        return;
    const QString shown = NoteFile::standardized(scope->text());
    const QString moved = NoteFile::standardized(from);
    QString now;
    if (shown == moved)
        now = to;
    else if (shown.startsWith(moved + u'/'))
        now = to + shown.mid(moved.size());
    else
        return;
    m_navigation.setBrowseScope(BrowseScope::folder(now));
    m_context.note().setSelectedFile(now);
}

void FileOperations::duplicateFile(const QString &file)
{
    if (isFolder(file))
        return;
    const QString name = QFileInfo(file).fileName();
    const QString ext = FreeName::extension(name);
    // The addition goes before the extension, so with the English wording "Plan.md" gives "Plan
    // copy.md" and stays a note.
    QString copyName = FreeName::base(name) + u' ' + L("copy");
    if (!ext.isEmpty())
        copyName += u'.' + ext;
    const QString destination = FreeName::in(folderOf(file), copyName);
    if (const auto error = ItemMove::copyFile(file, destination)) {
        m_context.status().setText(L("Duplicate failed: %@", *error));
        return;
    }
    m_context.reloadTree();
    m_context.status().setText(L("Duplicated: %@", QFileInfo(destination).fileName()));
}

void FileOperations::copyRelativePath(const QString &item)
{
    const QString rel = relative(item);
    if (m_hooks.copyText)
        m_hooks.copyText(rel);
    m_context.status().setText(L("Path copied: %@", rel));
}

QStringList FileOperations::imageFiles() const
{
    static const QSet<QString> kImages { "png", "jpg", "jpeg", "heic", "gif" };
    // A listing that fails gives the same empty result as a vault without images.
    auto listed = Vault::files(m_context.vault().root(), kImages);
    if (!listed)
        return {};
    // Newest first. A file without a modification time sorts by the placeholder time, and files
    // with equal times keep the order of the listing.
    std::stable_sort(
        listed->begin(), listed->end(), [](const Vault::ListedFile &a, const Vault::ListedFile &b) {
            return a.modified.value_or(NoteMeta::kUnknownTime) > b.modified.value_or(NoteMeta::kUnknownTime);
        });
    QStringList out;
    out.reserve(listed->size());
    for (const Vault::ListedFile &f : *listed)
        out.append(f.path);
    return out;
}

} // namespace mirvo
