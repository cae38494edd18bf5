#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace mirvo {

class Navigation;
class StateContext;

// Creating, renaming, moving, duplicating notes and folders of the vaults, and the small look-ups
// the sidebar needs around them. Everything acts on the file system directly, then reloads the
// trees (and, where the index changes, refreshes the planning) itself; the watcher is not paused.
class FileOperations : public QObject
{
    Q_OBJECT
public:
    // What the user is asked before a note that others link to is renamed.
    struct RenameWarning
    {
        QString message;
        QString informative;
        QString confirmLabel; // the first, default button
        QString cancelLabel;
    };
    struct Hooks
    {
        // Shows the warning modally; true when the user chose to rename anyway. Absent: rename.
        std::function<bool(const RenameWarning &)> confirmRename;
        // Puts plain text on the clipboard.
        std::function<void(const QString &)> copyText;
    };

    FileOperations(StateContext &context, Navigation &navigation, QObject *parent = nullptr);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // The folder of the shown folder scope: where new notes and folders go.
    std::optional<QString> newItemFolder() const;
    // Shows the folder's scope and asks the sidebar for its new-folder field.
    void requestNewFolder(const QString &folder);

    // Creates the note (in the primary vault's root without a folder) and opens it.
    void createNote(const std::optional<QString> &folder, const QString &name);
    // Creates a folder under the first free name; an empty name is "New Folder".
    void createFolder(const std::optional<QString> &parent, const QString &name);

    // The text the rename field starts with: a folder's name, a file's name without extension.
    QString renameSeed(const QString &item) const;
    void renameItem(const QString &item, const QString &name);
    // The indexed notes with a wikilink to the name (any letter case), in index order.
    QStringList notesLinking(const QString &name) const;
    static RenameWarning renameWarning(const QString &name, const QStringList &linkingRelativePaths);
    // True without asking when no note links to the note.
    bool confirmRenameDespiteWikilinks(const QString &note);

    // Moves a note or folder into the folder under a free name.
    void moveNote(const QString &item, const QString &folder);
    // Copies a note beside itself as "<name> copy.md".
    void duplicateFile(const QString &file);
    void copyRelativePath(const QString &item);
    // The primary vault's pictures, newest first.
    QStringList imageFiles() const;

    // Trims blanks and tabs (and the other space separators, never line breaks) at both ends and
    // turns every "/" into "-": the form of every name typed for an item.
    static QString cleanItemName(const QString &typed);

private:
    // Carries icon and colour keys of the item (and, for a folder, of everything below it) over.
    void migrateItemMeta(const QString &oldRel, const QString &newRel, bool isDir);
    // A shown folder at `from` or inside it is shown at its new place, never as an empty list of
    // a path that is gone (nor is a new note created there, which would bring the folder back).
    void followShownFolder(const QString &from, const QString &to);
    // Writes the open note's edits before it moves; false when that failed.
    bool writeOpenNoteFirst(const QString &item);
    QString relative(const QString &path) const;

    StateContext &m_context;
    Navigation &m_navigation;
    Hooks m_hooks;
};

} // namespace mirvo
