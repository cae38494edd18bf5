#pragma once

#include "core/vault/VaultIndex.h"
#include "platform/files/Files.h"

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
    // The walk of files(), handing each item it would list to `visit` as it is met, still in the
    // file system's terms: a caller that wants few of the paths builds no string for the others.
    // The entry is valid during the call only. False when the folder itself cannot be listed.
    static bool walkFiles(const QString &folder, const QSet<QString> &extensions,
        const std::function<void(const platform::Files::Entry &)> &visit);

    // The walk's rules for the entries of a folder, for a caller that walks the folders itself.
    class WalkRules
    {
    public:
        explicit WalkRules(const QSet<QString> &extensions);
        // Hidden items and the skipped folders are neither listed nor entered.
        bool passesOver(QByteArrayView raw) const;
        // Whether an item the walk does not pass over is listed for its extension.
        bool lists(QByteArrayView raw) const;

    private:
        QSet<QString> m_extensions;
        QList<QByteArray> m_ascii; // the extensions as bytes
        QList<QByteArray> m_skip;
    };

    // Whether the path (a leading "~" is the home folder) is an existing folder, answered within
    // `timeoutSeconds`: a vault on a hung network mount must not hang its caller.
    static bool isReachableDirectory(const QString &path, double timeoutSeconds);

    // The path below the root ("Sub/Note.md"), or the cleaned full path when it is not below it.
    QString relativePath(const QString &file) const;
    // The same rule for a root and a path both cleaned already, for callers that clean the root
    // once for many paths.
    static QString relativePath(const QString &cleanRoot, const QString &cleanPath);

    // The index of the whole vault, and the last one patched by re-reading just the named files
    // (none before the first full build); see VaultIndexBuilder.
    VaultIndex buildIndex() const;
    std::optional<VaultIndex> buildIndex(const QSet<QString> &changedFiles) const;

    // Replaces the folder check of isReachableDirectory, so that tests can stand in for a hung
    // mount; an empty function restores the real check.
    static void setReachabilityProbeForTesting(std::function<bool(const QString &)> probe);

private:
    QString m_root;
};

} // namespace mirvo
