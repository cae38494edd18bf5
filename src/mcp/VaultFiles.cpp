/*
 * Lists Markdown files by a recursive walk that appends to one shared list, which keeps the
 * listing order across folder levels.
 */
#include "mcp/VaultFiles.h"

#include <QDirIterator>
#include <QFileInfo>

namespace mirvo {

const QStringList &VaultFiles::skipDirs()
{
    static const QStringList names { QStringLiteral(".git"), QStringLiteral(".obsidian"),
        QStringLiteral(".trash"), QStringLiteral("node_modules") };
    return names;
}

QStringList VaultFiles::markdownFiles(const QString &root)
{
    QStringList out;
    collect(root, out);
    return out;
}

void VaultFiles::collect(const QString &folder, QStringList &out)
{
    // Depth first, each folder's entries in listing order, a subfolder walked where it is met.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        // A linked folder is not entered, so links that form a circle cannot make the recursion
        // endless.
        if (info.isDir() && !info.isSymLink()) {
            // Names are compared exactly and at any depth, not just at the root.
            if (!skipDirs().contains(info.fileName()))
                collect(info.filePath(), out);
        } else if (info.suffix().compare(u"md", Qt::CaseInsensitive) == 0) {
            out << info.filePath();
        }
    }
}

} // namespace mirvo
