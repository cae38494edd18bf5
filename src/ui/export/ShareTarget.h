#pragma once

namespace mirvo {

// What the share menu does with the file it made or picked: the desktop has no picker of
// sharing services, so the menu offers the four ways a file usually leaves the program.
enum class ShareTarget {
    copyFile, // the file on the clipboard, to paste into a file manager or a chat
    email, // a new e-mail with the file attached (xdg-email)
    openDefault, // the file in the desktop's default program for its type
    reveal, // the file shown in the file manager
};

} // namespace mirvo
