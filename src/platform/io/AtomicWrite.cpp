/*
 * Replaces a file so that a reader opening it finds either the old contents or the new ones in
 * full. write() resolves the path, lets modeFor() choose the permission bits and writeBeside()
 * fill a temporary file in the same folder, then renames that over the target and syncs the
 * folder. The data must be synced before the rename, or a crash could leave the name on incomplete
 * contents. A failure up to and including the rename leaves the target as it was.
 */
#include "platform/io/AtomicWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirvo::platform {

namespace {

// A younger temporary file may belong to a save still under way in another process.
constexpr time_t kStaleSeconds = 60;

QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// The process's file creation mask, read without changing it (umask() can only be read by setting
// it, which would race with other threads creating files).
mode_t creationMask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:"))
                return mode_t(std::strtoul(line.mid(6).trimmed().constData(), nullptr, 8));
        }
    }
    // Used when the mask cannot be read; a new file then gets 0666 & ~022 = 0644.
    return 022;
}

// Only the owner, group and other flags count; Qt's separate flags for the current user are not
// looked at.
mode_t modeOf(QFileDevice::Permissions p)
{
    mode_t m = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = { { QFileDevice::ReadOwner, S_IRUSR },
        { QFileDevice::WriteOwner, S_IWUSR }, { QFileDevice::ExeOwner, S_IXUSR },
        { QFileDevice::ReadGroup, S_IRGRP }, { QFileDevice::WriteGroup, S_IWGRP },
        { QFileDevice::ExeGroup, S_IXGRP }, { QFileDevice::ReadOther, S_IROTH },
        { QFileDevice::WriteOther, S_IWOTH }, { QFileDevice::ExeOther, S_IXOTH } };
    for (const auto &[flag, bit] : bits) {
        if (p.testFlag(flag))
            m |= bit;
    }
    return m;
}

// write() may take fewer bytes than offered, so the loop goes on from `done`. On failure errno is
// left for the caller; empty input succeeds without a write.
bool writeAll(int fd, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

// "/a/b.md" gives "/a", "/b.md" gives "/", and "b.md" gives ".".
QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArray(".");
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

// The rename is only on disk once the folder is: without this, a power cut right after a save can
// bring back the old file even though the new one was synced.
void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

const char *AtomicWrite::temporarySuffix()
{
    return ".mirvo-save";
}

QByteArray AtomicWrite::nameWithin(
    const QByteArray &folder, const QByteArray &name, QByteArrayView prefix, QByteArrayView suffix)
{
    long limit = ::pathconf(folder.constData(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = NAME_MAX;
    // With a limit of 255, the prefix "." and the 18 bytes of ".XXXXXX.mirvo-save" leave 236 bytes
    // for the name. The clamp gives 0 when prefix and suffix alone fill the limit.
    qsizetype keep = std::clamp<qsizetype>(qsizetype(limit) - prefix.size() - suffix.size(), 0, name.size());
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to where that
    // character starts. A name that fits whole is not touched.
    while (keep > 0 && keep < name.size() && (uchar(name.at(keep)) & 0xC0) == 0x80)
        --keep;
    return prefix.toByteArray() + name.left(keep) + suffix.toByteArray();
}

bool AtomicWrite::isTemporaryName(QStringView name)
{
    return name.startsWith(u'.') && name.endsWith(QLatin1String(temporarySuffix()));
}

QByteArray AtomicWrite::resolved(const QString &path)
{
    // canonicalFilePath() is empty for a file that does not exist yet, hence the absolute path for
    // new files.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return QFile::encodeName(canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical);
}

unsigned AtomicWrite::modeFor(const QByteArray &target, std::optional<QFileDevice::Permissions> permissions)
{
    if (permissions)
        return modeOf(*permissions);
    struct stat st;
    // The mask drops the file type but keeps the set-user-ID, set-group-ID and sticky bits.
    if (::stat(target.constData(), &st) == 0)
        return st.st_mode & 07777;
    return 0666 & ~creationMask();
}

AtomicWrite::Temporary AtomicWrite::writeBeside(const QByteArray &target, QByteArrayView bytes, unsigned mode)
{
    const QByteArray folder = folderOf(target);
    removeStaleOnce(folder);
    const QByteArray name = target.mid(target.lastIndexOf('/') + 1);
    // The dot, the six random letters and the suffix must fit beside the name, so a long name gives
    // only as much of itself as fits: every note that can exist can then be saved.
    QByteArray temporary
        = folder + '/' + nameWithin(folder, name, ".", QByteArray(".XXXXXX") + temporarySuffix());
    // mkostemps() writes the random letters into `temporary` itself, which from here on holds the
    // real name. It needs the suffix length to find the six X's before it.
    const int fd = ::mkostemps(temporary.data(), int(std::strlen(temporarySuffix())), O_CLOEXEC);
    if (fd < 0)
        return { {}, systemError(errno) };
    // The error is passed in as a value, because close() and unlink() may overwrite errno.
    const auto fail = [&](int err) {
        ::close(fd);
        ::unlink(temporary.constData());
        return Temporary { {}, systemError(err) };
    };
    // mkostemps() creates the file for its owner alone. Unlike a mode given at creation, fchmod()
    // is not cut down by the process's mask.
    if (::fchmod(fd, mode_t(mode)) != 0)
        return fail(errno);
    if (!writeAll(fd, bytes))
        return fail(errno);
    if (::fsync(fd) != 0)
        return fail(errno);
    // close() can still report a failed write. fail() is not used here, since it would close the
    // descriptor a second time.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temporary.constData());
        return { {}, systemError(err) };
    }
    return { temporary, {} };
}

std::optional<QString> AtomicWrite::write(
    const QString &path, QByteArrayView bytes, std::optional<QFileDevice::Permissions> permissions)
{
    const QByteArray target = resolved(path);
    const Temporary temporary = writeBeside(target, bytes, modeFor(target, permissions));
    if (temporary.path.isEmpty())
        return temporary.error;
    if (::rename(temporary.path.constData(), target.constData()) != 0) {
        const int err = errno;
        ::unlink(temporary.path.constData());
        return systemError(err);
    }
    // The new file is already in place, so a failed sync of the folder is not reported as a failed
    // save.
    syncFolder(folderOf(target));
    return std::nullopt;
}

void AtomicWrite::removeStaleOnce(const QByteArray &folder)
{
    static QMutex mutex;
    static QSet<QByteArray> cleaned;
    {
        QMutexLocker lock(&mutex);
        if (cleaned.contains(folder))
            return;
        // Marked before the scan, so other threads neither wait for it nor repeat it; a folder
        // that cannot be opened is not tried again.
        cleaned.insert(folder);
    }
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const time_t now = std::time(nullptr);
    const std::size_t suffix = std::strlen(temporarySuffix());
    while (const dirent *entry = ::readdir(dir)) {
        const std::size_t length = std::strlen(entry->d_name);
        // The length test skips names with nothing between dot and suffix and keeps the pointer
        // below from starting before the name.
        if (entry->d_name[0] != '.' || length <= suffix + 1
            || std::strcmp(entry->d_name + length - suffix, temporarySuffix()) != 0)
            continue;
        struct stat st;
        // Links are not followed and only regular files are removed. A modification time in the
        // future gives a negative age, so such a file stays.
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && now - st.st_mtime > kStaleSeconds)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace mirvo::platform
