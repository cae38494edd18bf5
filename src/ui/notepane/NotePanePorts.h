#pragma once

#include "ui/folderlist/FolderListPorts.h"

#include <functional>

class QWidget;

namespace mirvo {

class ActiveEditor;
class ArchiveTrash;
class CheckboxTextView;
class FileOperations;
class FrontmatterEdits;
class IndexResults;
class ItemIcons;
class Navigation;
class OpenNote;
class StatusModel;
class TaskNoteConversion;
class Vault;
class VaultList;
class VaultRuntimes;

// What the note pane reads and changes: the open note and its tabs, the browse scope, the index
// and the vaults for the header's meta line, the frontmatter edits of the header, the footer's
// status line and file operations, and the folder list it shows for a scope. The views of other
// rooms that take the editor's place (the editor itself, the task overview, the recordings) are
// made through the functions the shell gives.
struct NotePanePorts
{
    OpenNote &note;
    Navigation &navigation;
    IndexResults &index;
    VaultRuntimes &vaults;
    VaultList &vaultList;
    StatusModel &status;
    FileOperations &files;
    ArchiveTrash &archive;
    ItemIcons &itemIcons;
    FrontmatterEdits &frontmatter;
    TaskNoteConversion &taskNoteConversion;
    // The primary vault, against which places are shown.
    std::function<Vault()> vault;
    FolderListPorts folderList;
    std::function<CheckboxTextView *()> editor;
    std::function<QWidget *(QWidget *parent)> taskOverview;
    std::function<QWidget *(QWidget *parent)> recordingsLibrary;
};

// What the drawing picker needs: the request that shows it, the vault's images, and the editor
// the chosen drawing goes into.
struct DrawingPorts
{
    Navigation &navigation;
    FileOperations &files;
    ActiveEditor &activeEditor;
    std::function<Vault()> vault;
};

} // namespace mirvo
