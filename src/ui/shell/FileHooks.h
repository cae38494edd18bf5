#pragma once

#include "core/appstate/FileOperations.h"

class QWidget;

namespace mirvo {

class AppState;

// What the file operations need of the desktop: a modal warning before a note that others link
// to is renamed, and the clipboard.
class FileHooks
{
public:
    static void install(AppState &state, QWidget *dialogParent);
    // True when the user chose to rename anyway.
    static bool confirmRename(const FileOperations::RenameWarning &warning, QWidget *dialogParent);
};

} // namespace mirvo
