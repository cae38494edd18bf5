#pragma once

#include "ui/export/ExportPorts.h"

namespace mirvo {

class ArchiveTrash;
class FileOperations;
class IndexResults;
class ItemIcons;
class Navigation;
class NoteLists;
class OpenNote;
class TaskCapture;

// What the folder list reads and changes: the scope it is left through, the notes of a scope, the
// rows' icons, the opened note, the rows' menus (archive, trash, copy, share) and the day's note.
struct FolderListPorts
{
    Navigation &navigation;
    OpenNote &note;
    IndexResults &index;
    NoteLists &noteLists;
    ItemIcons &itemIcons;
    FileOperations &files;
    ArchiveTrash &archive;
    TaskCapture &capture;
    ExportPorts exporting;
};

} // namespace mirvo
