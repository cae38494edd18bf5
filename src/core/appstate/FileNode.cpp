#include "core/appstate/FileNode.h"

#include "core/vault/Vault.h"
#include "platform/files/Files.h"

#include <QCollator>
#include <QDir>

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
    // One level, read with the types the folder itself records: no look at each item, which a
    // folder of some hundred notes at the top of a vault would pay on every listing.
    QString base = QDir(folder).absolutePath();
    if (!base.endsWith(u'/'))
        base += u'/';
    platform::Files::walk(folder, [&](const platform::Files::Entry &e) {
        const QByteArrayView raw = e.rawName();
        // Hidden items are every name beginning with ".".
        if (raw.startsWith('.'))
            return false;
        const QString name = e.name();
        if (Vault::skipDirs().contains(name))
            return false;
        // A link to a folder counts as a file, so that a link cycle cannot trap the walk.
        if (e.isDirectory)
            nodes.append(FileNode { base + name, name, true, QList<FileNode>() });
        else if (name.endsWith(QLatin1String(".md"), Qt::CaseInsensitive))
            nodes.append(FileNode { base + name, name, false, std::nullopt });
        return false;
    });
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
