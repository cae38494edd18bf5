#pragma once

#include <QString>
#include <QStringList>

namespace mirvo {

// The vault walk the tools share: hidden entries are never listed, and the tool folders of other
// programs are never entered. The vault core's own listing takes this place once it exists.
class VaultFiles
{
public:
    VaultFiles() = delete;

    // ".git", ".obsidian", ".trash", "node_modules".
    static const QStringList &skipDirs();
    // Every Markdown file below the folder (extension "md" in any case), depth first in
    // listing order. Symbolic links to folders are not followed.
    static QStringList markdownFiles(const QString &root);

private:
    static void collect(const QString &folder, QStringList &out);
};

} // namespace mirvo
