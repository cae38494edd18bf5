#include "core/appstate/FileNode.h"

#include "core/vault/Vault.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace mirvo {

bool FileNode::containsNote() const
{
    if (!children || children->isEmpty())
        return !isDirectory;
    return std::any_of(
        children->cbegin(), children->cend(), [](const FileNode &n) { return n.containsNote(); });
}

const QSet<QString> &FileNode::hiddenAtRoot()
{
    static const QSet<QString> names { QStringLiteral("Templates") };
    return names;
}

const QSet<QString> &FileNode::hiddenWhileEmpty()
{
    static const QSet<QString> names { QStringLiteral("Archiv") };
    return names;
}

QList<FileNode> FileNode::listingOf(const QString &folder)
{
    QList<FileNode> nodes;
    // QDir leaves out hidden items (every name beginning with ".") unless asked for them.
    const QFileInfoList items
        = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &info : items) {
        const QString name = info.fileName();
        if (Vault::skipDirs().contains(name))
            continue;
        // A link to a folder counts as a file, so that a link cycle cannot trap the walk.
        if (info.isDir() && !info.isSymLink()) {
            nodes.append(FileNode { info.absoluteFilePath(), name, true, QList<FileNode>() });
        } else if (info.suffix().toLower() == u"md") {
            nodes.append(FileNode { info.absoluteFilePath(), name, false, std::nullopt });
        }
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(nodes.begin(), nodes.end(), [&](const FileNode &a, const FileNode &b) {
        if (a.isDirectory != b.isDirectory)
            return a.isDirectory;
        return collator.compare(a.name, b.name) < 0;
    });
    return nodes;
}

QList<FileNode> FileNode::childrenOf(const QString &folder)
{
    QList<FileNode> nodes = listingOf(folder);
    for (FileNode &node : nodes) {
        if (node.isDirectory)
            node.children = childrenOf(node.path);
    }
    return nodes;
}

bool FileNode::holdsNote(const QString &folder)
{
    const QList<FileNode> nodes = listingOf(folder);
    return std::any_of(nodes.cbegin(), nodes.cend(),
        [](const FileNode &n) { return n.isDirectory ? holdsNote(n.path) : true; });
}

} // namespace mirvo
