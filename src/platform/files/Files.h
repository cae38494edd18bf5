#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace mirvo::platform {

// What identifies one state of a file: a writer compares it before replacing the file, so that a
// save by another program in between is noticed.
struct FileStamp
{
    qint64 modifiedNs = 0; // content modification time, nanoseconds since the epoch
    qint64 size = 0;
    quint64 inode = 0;
    quint64 device = 0;
    bool isDirectory = false;
    // How many names the file has. Not part of the state: linking a file elsewhere changes neither
    // its bytes nor its date.
    quint64 links = 1;

    bool operator==(const FileStamp &o) const
    {
        return modifiedNs == o.modifiedNs && size == o.size && inode == o.inode && device == o.device
            && isDirectory == o.isDirectory;
    }
};

// Small file-system primitives over POSIX calls, for the places where a listing or a read must be
// a single cheap system call per item.
class Files
{
public:
    Files() = delete;

    // The stamp of the file, following symbolic links; no value when it cannot be read.
    static std::optional<FileStamp> stamp(const QString &path);

    struct Contents
    {
        QByteArray bytes;
        FileStamp stamp; // taken on the open file, so it belongs to exactly these bytes
    };
    // The whole file; no value (and `error` set when given) when it cannot be opened or read,
    // which includes folders.
    static std::optional<Contents> read(const QString &path, QString *error = nullptr);
    // The same into `bytes`, whose room is reused: a reader of many files allocates once for the
    // largest instead of once per file. Gives the stamp; `bytes` is empty on failure.
    static std::optional<FileStamp> read(const QString &path, QByteArray &bytes, QString *error = nullptr);

    // A folder met by walk(), kept open past the visit, so that the dates and contents of its
    // entries can be taken later, from any thread, each by a call relative to the folder instead of
    // a whole path. A process keeps a few hundred folders open at most; any further one finds its
    // entries by path.
    class Folder
    {
    public:
        ~Folder();
        Folder(const Folder &) = delete;
        Folder &operator=(const Folder &) = delete;

        // The folder at `path`, held open; null when it cannot be opened.
        static std::shared_ptr<const Folder> open(const QString &path);
        // The folder `name` in this one, held open; null when it cannot be opened, or is a link.
        std::shared_ptr<const Folder> sub(const char *name) const;
        // Each entry once, in the order the file system yields them ("." and ".." left out), with
        // whether it is a real folder, not a link to one. False when the folder cannot be read.
        bool list(const std::function<void(const char *name, bool isDirectory)> &visit) const;
        // The folder's path in file-system bytes.
        const QByteArray &rawPath() const { return m_path; }

        // The entry's path, written into `into`, whose room is reused.
        void path(const char *name, QString &into) const;
        // The entry's stamp, links followed.
        std::optional<FileStamp> stamp(const char *name) const;
        // The entry's whole content, as Files::read gives it, opened relative to the folder: the
        // kernel looks up one name instead of every folder on the way down. The folder is the one
        // that was listed, even should it be renamed meanwhile. The name is encoded as a path is.
        std::optional<FileStamp> read(QStringView name, QByteArray &bytes, QString *error = nullptr) const;
        std::optional<FileStamp> stamp(QStringView name) const;

    private:
        friend class Files;
        // Takes over `fd`, which holds one of the places counted for kept folders.
        Folder(int fd, QByteArray path);
        // Takes over `fd` (an open folder) when a place for it is free, else closes it.
        static std::shared_ptr<const Folder> keep(int fd, QByteArray path);

        int m_fd; // -1 when the folder could not be kept open: the entries are then found by path
        QByteArray m_path; // in file-system bytes
    };

    class Entry
    {
    public:
        // The name's bytes as the file system holds them; valid during the visit only.
        QByteArrayView rawName() const { return QByteArrayView(m_rawName); }
        QString name() const;
        QString path() const;
        // The same path written into `into`, whose room is reused: a walk that looks most paths
        // up and keeps few of them builds no string per entry.
        void path(QString &into) const;
        bool isDirectory = false; // a real folder, not a link to one
        // The entry's stamp (links followed), read on demand relative to the open folder.
        std::optional<FileStamp> stamp() const;
        // The folder the entry lies in, kept open for as long as it is held; every entry of one
        // folder shares it.
        std::shared_ptr<const Folder> folder() const;

    private:
        friend class Files;
        int m_dirFd = -1;
        const char *m_rawName = nullptr;
        const QByteArray *m_parent = nullptr; // the folder's path in file-system bytes
        std::shared_ptr<const Folder> *m_kept = nullptr; // the folder once an entry asked for it
    };
    // Walks the folder depth first in the order the file system yields its entries. `visit` is
    // called for every entry; returning true for a folder enters it right away. Folders that
    // cannot be opened below the top are passed over; false when the folder itself cannot be
    // opened. Links to folders are never entered, so a link cycle cannot trap the walk.
    static bool walk(const QString &folder, const std::function<bool(const Entry &)> &visit);

    // Renames a file, folder or link only when nothing is at `to`: the file system refuses a taken
    // name in the rename itself, so an item another program puts there after any earlier check is
    // never replaced. Where the file system cannot do that (EINVAL), a file is linked to the new
    // name (which is refused the same way) and then unlinked from the old one; a folder, or a file
    // where hard links are impossible, is renamed after a last check. 0 on success, else the errno
    // value: EEXIST when the name is taken, EXDEV across file systems.
    static int renameNoReplace(const QString &from, const QString &to);
    // Tests take the roads of a file system without that kind of rename.
    static void setRenameNoReplaceUnsupportedForTesting(bool unsupported);

private:
    // Reads `name` relative to the open folder `dirFd` (or AT_FDCWD for a path).
    static std::optional<FileStamp> readAt(int dirFd, const char *name, QByteArray &bytes, QString *error);
    static void walkOpen(
        int fd, const QByteArray &path, const std::function<bool(const Entry &)> &visit, bool *opened);
};

} // namespace mirvo::platform
