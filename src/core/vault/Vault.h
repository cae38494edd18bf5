#pragma once

#include "core/tasks/VaultTask.h"
#include "core/vault/VaultIndex.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace mirvo {

// One vault: a root folder of Markdown notes. Paths are absolute file paths throughout.
class Vault
{
public:
    explicit Vault(const QString &root);

    const QString &root() const { return m_root; }

    // Folder names a listing never enters and never lists.
    static const QSet<QString> &skipDirs();

    struct ListedFile
    {
        QString path;
        // Nanoseconds since the epoch; none when the date could not be read.
        std::optional<qint64> modified;
    };
    // Every item below the folder, at any depth, whose lower-cased extension is one of
    // `extensions` (lower case, without the dot), files and folders alike, with its content
    // modification date read during the same walk. Hidden items and the skipped folders are
    // neither listed nor entered; unreadable subfolders are passed over. No value when the folder
    // itself cannot be listed. The order is the walk's, depth first, unsorted.
    static std::optional<QList<ListedFile>> files(const QString &folder, const QSet<QString> &extensions);

    // Whether the path (a leading "~" is the home folder) is an existing folder, answered within
    // `timeoutSeconds`: a vault on a hung network mount must not hang its caller.
    static bool isReachableDirectory(const QString &path, double timeoutSeconds);

    // The path below the root ("Sub/Note.md"), or the cleaned full path when it is not below it.
    QString relativePath(const QString &file) const;
    // The same rule for a root and a path both cleaned already, for callers that clean the root
    // once for many paths.
    static QString relativePath(const QString &cleanRoot, const QString &cleanPath);

    // Replaces the task's line by `newLine`, only while that line still reads as the task's raw
    // line; every other byte of the note stays as it was. Throws QuorvelError when the line
    // changed, and when the file cannot be read or written.
    static void updateLine(const VaultTask &task, const QString &newLine);

    // The index of the whole vault. Notes whose modification date is unchanged since the last
    // build of this root in the process are not read again.
    VaultIndex buildIndex() const;
    // The cached index patched by re-reading just the named files (new, changed or gone); no
    // value before the first full build of this root in the process.
    std::optional<VaultIndex> buildIndex(const QSet<QString> &changedFiles) const;

    // Called by the line writer after it has read the note and before it replaces it; tests use it
    // to change the file behind the writer's back. The line writer is a NoteRewrite, and this is
    // the same hook as NoteRewrite's.
    static void setBeforeReplaceHookForTesting(std::function<void()> hook);
    // Replaces the folder check of isReachableDirectory, so that tests can stand in for a hung
    // mount; an empty function restores the real check.
    static void setReachabilityProbeForTesting(std::function<bool(const QString &)> probe);

private:
    QString m_root;
};

} // namespace mirvo
