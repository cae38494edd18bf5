#pragma once

#include <QString>

namespace mirvo {

// Shows a file selected in the desktop's file manager (the freedesktop FileManager1 interface on
// the session bus); where no file manager answers, opens the folder that holds it.
class FileReveal
{
public:
    static void reveal(const QString &path);
};

} // namespace mirvo
