#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace mirvo {

// One node of a vault's folder tree in the sidebar. Equal over the whole subtree.
struct FileNode
{
    QString path; // absolute
    QString name; // last path component; a note keeps its extension
    bool isDirectory = false;
    std::optional<QList<FileNode>> children; // absent for a note

    bool operator==(const FileNode &) const = default;

    // True for a note, and for a folder that holds a note anywhere below it.
    bool containsNote() const;

    // Names never shown at the top of a vault, and names shown there only while they hold a note.
    static const QSet<QString> &hiddenAtRoot();
    static const QSet<QString> &hiddenWhileEmpty();

    // The items right in the folder: folders first, then notes, each by name as the locale
    // compares it, ignoring case. Hidden items, tool folders and files other than Markdown notes
    // are left out; a folder's own children are not read (an empty list). An unreadable folder
    // gives an empty list.
    static QList<FileNode> listingOf(const QString &folder);
    // The whole tree below the folder, in the order of listingOf.
    static QList<FileNode> childrenOf(const QString &folder);
    // True when a note lies anywhere below the folder; the walk stops at the first one.
    static bool holdsNote(const QString &folder);
};

} // namespace mirvo
