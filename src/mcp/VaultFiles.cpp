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
    QStringList folders { root };
    while (!folders.isEmpty()) {
        const QString folder = folders.takeFirst();
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        while (it.hasNext()) {
            const QFileInfo info = it.nextFileInfo();
            if (info.isDir() && !info.isSymLink()) {
                if (!skipDirs().contains(info.fileName()))
                    folders << info.filePath();
            } else if (info.suffix().compare(u"md", Qt::CaseInsensitive) == 0) {
                out << info.filePath();
            }
        }
    }
    return out;
}

} // namespace mirvo
