#include "platform/files/Files.h"

#include <QFile>
#include <QVarLengthArray>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirvo::platform {

namespace {

std::atomic<bool> g_noReplaceUnsupported { false };

// "." and "..", which every listing holds.
bool isDotEntry(const char *raw)
{
    return raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0));
}

// Whether a listed entry is a folder (never a link to one): the listing's type, or a look at the
// entry itself where the file system gives none.
bool entryIsFolder(int dirFd, const char *raw, unsigned char type)
{
    if (type != DT_UNKNOWN)
        return type == DT_DIR;
    struct stat st;
    return ::fstatat(dirFd, raw, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

// Folders of a walk held open past their visit, in the whole process, at most: a lister may keep
// the folders of many notes, and the process must not run out of descriptors on a vault of many
// folders. A folder past the limit finds its entries by path instead.
constexpr int kMaxKeptFolders = 256;
std::atomic<int> g_keptFolders { 0 };

struct DirCloser
{
    void operator()(DIR *d) const { ::closedir(d); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

class Fd
{
public:
    explicit Fd(int fd)
        : m_fd(fd)
    { }
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

FileStamp fromStat(const struct stat &st)
{
    FileStamp s;
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    s.size = qint64(st.st_size);
    s.inode = quint64(st.st_ino);
    s.device = quint64(st.st_dev);
    s.isDirectory = S_ISDIR(st.st_mode);
    s.links = quint64(st.st_nlink);
    return s;
}

// The path of `name` in the folder at `parent` (file-system bytes), written into `into`.
void pathInto(const QByteArray &parent, const char *name, QString &into)
{
    const qsizetype nameSize = qsizetype(std::strlen(name));
    bool ascii = true;
    for (const char c : parent)
        ascii = ascii && !(c & 0x80);
    for (qsizetype i = 0; ascii && i < nameSize; ++i)
        ascii = !(name[i] & 0x80);
    if (!ascii) {
        into = QFile::decodeName(parent + '/' + name);
        return;
    }
    // ASCII reads the same in every file name encoding.
    into.resize(parent.size() + 1 + nameSize);
    char16_t *out = reinterpret_cast<char16_t *>(into.data());
    for (const char c : parent)
        *out++ = char16_t(c);
    *out++ = u'/';
    for (qsizetype i = 0; i < nameSize; ++i)
        *out++ = char16_t(name[i]);
}

// Calls `fn` with `name` in file-system bytes, NUL-terminated. An ASCII name, the usual kind,
// reads the same in every file name encoding and is copied without an allocation.
template<typename Fn> auto withRawName(QStringView name, Fn &&fn)
{
    QVarLengthArray<char, 256> raw(name.size() + 1);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 0x80)
            return fn(QFile::encodeName(name.toString()).constData());
        raw[i] = char(c);
    }
    raw[name.size()] = 0;
    return fn(raw.constData());
}

std::optional<FileStamp> stampAt(int dirFd, const char *name)
{
    struct stat st;
    if (::fstatat(dirFd, name, &st, 0) != 0)
        return std::nullopt;
    return fromStat(st);
}

} // namespace

// Takes ownership of `fd`. Entries are visited depth first. Paths stay in file-system bytes until
// a visitor asks for them, since most entries of a large vault are passed over.
void Files::walkOpen(
    int fd, const QByteArray &path, const std::function<bool(const Entry &)> &visit, bool *opened)
{
    DirHandle dir(::fdopendir(fd));
    if (!dir) {
        ::close(fd);
        return;
    }
    if (opened)
        *opened = true;
    const int dfd = ::dirfd(dir.get());
    std::shared_ptr<const Folder> kept;
    while (dirent *d = ::readdir(dir.get())) {
        const char *raw = d->d_name;
        if (isDotEntry(raw))
            continue;
        const bool isDir = entryIsFolder(dfd, raw, d->d_type);
        Entry entry;
        entry.isDirectory = isDir;
        entry.m_dirFd = dfd;
        entry.m_rawName = raw;
        entry.m_parent = &path;
        entry.m_kept = &kept;
        if (!visit(entry) || !isDir)
            continue;
        const int child = ::openat(dfd, raw, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child >= 0)
            walkOpen(child, path + '/' + raw, visit, nullptr);
    }
}

QString Files::Entry::name() const
{
    return QFile::decodeName(m_rawName);
}

QString Files::Entry::path() const
{
    return QFile::decodeName(*m_parent + '/' + m_rawName);
}

void Files::Entry::path(QString &into) const
{
    pathInto(*m_parent, m_rawName, into);
}

std::shared_ptr<const Files::Folder> Files::Entry::folder() const
{
    if (!*m_kept) {
        int fd = -1;
        if (g_keptFolders.fetch_add(1, std::memory_order_relaxed) < kMaxKeptFolders)
            fd = ::fcntl(m_dirFd, F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            g_keptFolders.fetch_sub(1, std::memory_order_relaxed);
        *m_kept = std::shared_ptr<const Folder>(new Folder(fd, *m_parent));
    }
    return *m_kept;
}

Files::Folder::Folder(int fd, QByteArray path)
    : m_fd(fd)
    , m_path(std::move(path))
{ }

Files::Folder::~Folder()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        g_keptFolders.fetch_sub(1, std::memory_order_relaxed);
    }
}

std::shared_ptr<const Files::Folder> Files::Folder::keep(int fd, QByteArray path)
{
    if (g_keptFolders.fetch_add(1, std::memory_order_relaxed) >= kMaxKeptFolders) {
        g_keptFolders.fetch_sub(1, std::memory_order_relaxed);
        ::close(fd);
        fd = -1;
    }
    return std::shared_ptr<const Folder>(new Folder(fd, std::move(path)));
}

std::shared_ptr<const Files::Folder> Files::Folder::open(const QString &path)
{
    QByteArray raw = QFile::encodeName(path);
    const int fd = ::open(raw.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    while (raw.size() > 1 && raw.endsWith('/'))
        raw.chop(1);
    if (raw == "/")
        raw.clear();
    return keep(fd, std::move(raw));
}

std::shared_ptr<const Files::Folder> Files::Folder::sub(const char *name) const
{
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    QByteArray path = m_path + '/' + name;
    const int fd = m_fd >= 0 ? ::openat(m_fd, name, kFlags) : ::open(path.constData(), kFlags);
    if (fd < 0)
        return nullptr;
    return keep(fd, std::move(path));
}

bool Files::Folder::list(const std::function<void(const char *name, bool isDirectory)> &visit) const
{
    // The listing reads its own descriptor: the kept one is shared by the threads that take the
    // entries' dates and contents.
    const Fd fd(m_fd >= 0 ? ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                          : ::open(m_path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    alignas(8) char buffer[32 * 1024];
    for (;;) {
        const ssize_t n = ::getdents64(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        for (ssize_t at = 0; at < n;) {
            const auto *d = reinterpret_cast<const dirent64 *>(buffer + at);
            at += d->d_reclen;
            const char *raw = d->d_name;
            if (isDotEntry(raw))
                continue;
            visit(raw, entryIsFolder(fd.get(), raw, d->d_type));
        }
    }
}

void Files::Folder::path(const char *name, QString &into) const
{
    pathInto(m_path, name, into);
}

std::optional<FileStamp> Files::Folder::read(QStringView name, QByteArray &bytes, QString *error) const
{
    return withRawName(name, [&](const char *raw) {
        if (m_fd >= 0)
            return readAt(m_fd, raw, bytes, error);
        return readAt(AT_FDCWD, QByteArray(m_path + '/' + raw).constData(), bytes, error);
    });
}

std::optional<FileStamp> Files::Folder::stamp(QStringView name) const
{
    return withRawName(name, [this](const char *raw) { return stamp(raw); });
}

std::optional<FileStamp> Files::Folder::stamp(const char *name) const
{
    if (m_fd >= 0)
        return stampAt(m_fd, name);
    return stampAt(AT_FDCWD, QByteArray(m_path + '/' + name).constData());
}

std::optional<FileStamp> Files::stamp(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return fromStat(st);
}

std::optional<FileStamp> Files::Entry::stamp() const
{
    if (m_dirFd < 0)
        return std::nullopt;
    return stampAt(m_dirFd, m_rawName);
}

std::optional<Files::Contents> Files::read(const QString &path, QString *error)
{
    Contents c;
    const auto stamp = read(path, c.bytes, error);
    if (!stamp)
        return std::nullopt;
    c.stamp = *stamp;
    return c;
}

std::optional<FileStamp> Files::read(const QString &path, QByteArray &bytes, QString *error)
{
    return readAt(AT_FDCWD, QFile::encodeName(path).constData(), bytes, error);
}

std::optional<FileStamp> Files::readAt(int dirFd, const char *name, QByteArray &bytes, QString *error)
{
    bytes.resize(0);
    auto fail = [error, &bytes](int err) -> std::optional<FileStamp> {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(err));
        bytes.resize(0);
        return std::nullopt;
    };
    const Fd fd(::openat(dirFd, name, O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return fail(errno);
    struct stat st;
    if (::fstat(fd.get(), &st) != 0)
        return fail(errno);
    if (S_ISDIR(st.st_mode))
        return fail(EISDIR);
    // The size is a hint only: the file may grow or shrink while it is read. One byte more lets
    // the read that finds the end do without growing the buffer.
    const qsizetype size = qsizetype(st.st_size > 0 ? st.st_size : 0);
    bytes.resize(size + 1);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(bytes.size() + 4096);
        const qsizetype room = bytes.size() - used;
        const ssize_t n = ::read(fd.get(), bytes.data() + used, size_t(room));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (n == 0)
            break;
        used += n;
        // A regular file that gave fewer bytes than asked for, ending at the size it had when
        // stamped, has been read to its end: the read that would only find the end is saved.
        // Had it grown since, the read would have filled the byte of room past that size; and
        // any change after the stamp gives the file a date other than the one handed back.
        if (n < room && used == size && S_ISREG(st.st_mode))
            break;
    }
    bytes.truncate(used);
    return fromStat(st);
}

bool Files::walk(const QString &folder, const std::function<bool(const Entry &)> &visit)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    QByteArray base = QFile::encodeName(folder);
    while (base.size() > 1 && base.endsWith('/'))
        base.chop(1);
    if (base == "/")
        base.clear();
    bool opened = false;
    walkOpen(fd, base, visit, &opened);
    return opened;
}

void Files::setRenameNoReplaceUnsupportedForTesting(bool unsupported)
{
    g_noReplaceUnsupported = unsupported;
}

int Files::renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    if (!g_noReplaceUnsupported) {
        if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0)
            return 0;
        // EINVAL: a file system without this kind of rename (NFS and some FUSE file systems);
        // ENOSYS: a kernel without renameat2.
        if (errno != EINVAL && errno != ENOSYS)
            return errno;
    }

    struct stat info;
    if (::lstat(src.constData(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode)) {
        // link() refuses a taken name in the step that takes it.
        if (::link(src.constData(), dst.constData()) == 0) {
            if (::unlink(src.constData()) == 0)
                return 0;
            const int code = errno;
            ::unlink(dst.constData());
            return code;
        }
        // Other than "no hard links here", the link's error is the rename's.
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
            return errno;
    }
    if (::lstat(dst.constData(), &info) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::rename(src.constData(), dst.constData()) == 0 ? 0 : errno;
}

} // namespace mirvo::platform
