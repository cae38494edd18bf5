#pragma once

#include <QString>
#include <QStringList>

namespace mirvo {

// Shows a file selected in the desktop's file manager (the freedesktop FileManager1 interface on
// the session bus); where no file manager answers, opens the folder that holds it.
class FileReveal
{
public:
    static void reveal(const QString &path);
    // Several files selected at once; without a file manager, the folder of the first.
    static void reveal(const QStringList &paths);
};

} // namespace mirvo
