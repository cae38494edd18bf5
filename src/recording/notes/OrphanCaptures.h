#pragma once

#include <QString>

#include <optional>

namespace mirvo {

// At the start: capture files that no piece of work in the journal names and no running program
// has open. A crash between the start of a recording and its entry in the work journal leaves one
// behind; nothing ties it to a note. What it holds is kept in the folder of recovered recordings,
// and the user is told where; a file with no audio in it is removed.
class OrphanCaptures
{
public:
    OrphanCaptures() = delete;

    // "recovered" beside the capture folder, in the program's data folder.
    static QString recoveredFolder();
    // Settles every such file; what to tell the user, none when nothing was kept.
    static std::optional<QString> settle();
};

} // namespace mirvo
