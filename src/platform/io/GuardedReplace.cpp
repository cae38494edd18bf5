#include "platform/io/GuardedReplace.h"

#include "platform/io/AtomicWrite.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirvo::platform {

namespace {

std::function<void()> &beforeExchangeHook()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void()> &afterCheckHook()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void()> &beforeSwapBackHook()
{
    static std::function<void()> hook;
    return hook;
}

// "<name>.conflict" beside the file, with as much of the name as the folder's limit leaves room
// for: the rescue of another program's version must not fail on a long note name.
QByteArray conflictPath(const QByteArray &file)
{
    const qsizetype slash = file.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray("/") : file.left(slash);
    return file.left(slash + 1) + AtomicWrite::nameWithin(folder, file.mid(slash + 1), {}, ".conflict");
}

QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

FileStamp fromStat(const struct stat &st)
{
    FileStamp s;
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    s.size = st.st_size;
    s.inode = st.st_ino;
    s.device = st.st_dev;
    s.isDirectory = S_ISDIR(st.st_mode);
    return s;
}

std::optional<FileStamp> stampOf(const QByteArray &path)
{
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return std::nullopt;
    return fromStat(st);
}

// A read lease on a file for the few moments of the exchange: nobody has the file open for writing
// while it is held, and whoever opens it for writing waits until it is let go. Readers are not
// held up. A broken lease is announced with a signal; SIGURG is ignored unless a program asks for
// it, so nothing needs handling.
class Lease
{
public:
    explicit Lease(const QByteArray &file)
    {
        m_fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (m_fd < 0)
            return;
        if (::fcntl(m_fd, F_SETSIG, SIGURG) == 0) {
            // A read lease is refused while anyone has the file open for writing: such a writer is
            // waited for a little (a busy machine may keep it from closing the file for a while);
            // one that keeps it open leaves us with the checks alone.
            for (int attempt = 0; attempt < 200; ++attempt) {
                if (::fcntl(m_fd, F_SETLEASE, F_RDLCK) == 0) {
                    m_held = true;
                    return;
                }
                if (errno != EAGAIN)
                    break;
                ::usleep(500);
            }
        }
        ::close(m_fd);
        m_fd = -1;
    }
    ~Lease()
    {
        release();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;

    bool held() const { return m_held; }
    // Lets waiting openers go on; the file stays open, so that it can still be examined.
    void release()
    {
        if (m_held)
            ::fcntl(m_fd, F_SETLEASE, F_UNLCK);
        m_held = false;
    }
    // The stamp of the file the lease is on, wherever it went.
    std::optional<FileStamp> stamp() const
    {
        struct stat st;
        if (::fstat(m_fd, &st) != 0)
            return std::nullopt;
        return fromStat(st);
    }
    // Someone opened the file for writing (or truncated it) since the lease was taken.
    bool writerWaiting() const { return held() && ::fcntl(m_fd, F_GETLEASE) == F_UNLCK; }

private:
    int m_fd = -1;
    bool m_held = false;
};

bool unsupported(int err)
{
    return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP;
}

} // namespace

void GuardedReplace::setBeforeExchangeHookForTesting(std::function<void()> hook)
{
    beforeExchangeHook() = std::move(hook);
}

void GuardedReplace::setAfterCheckHookForTesting(std::function<void()> hook)
{
    afterCheckHook() = std::move(hook);
}

void GuardedReplace::setBeforeSwapBackHookForTesting(std::function<void()> hook)
{
    beforeSwapBackHook() = std::move(hook);
}

GuardedReplace::Result GuardedReplace::replace(
    const QString &path, QByteArrayView bytes, const std::optional<FileStamp> &expected)
{
    // A note that is a link is saved into the file it points to; the link stays.
    const QByteArray file = expected ? AtomicWrite::resolved(path) : QFile::encodeName(path);
    const AtomicWrite::Temporary written
        = AtomicWrite::writeBeside(file, bytes, AtomicWrite::modeFor(file, std::nullopt));
    if (written.path.isEmpty())
        return { Outcome::failed, written.error };
    const QByteArray &temporary = written.path;
    const auto giveUp = [&](Outcome outcome, int err = 0) {
        ::unlink(temporary.constData());
        return Result { outcome, err ? systemError(err) : QString() };
    };

    if (const auto &hook = beforeExchangeHook())
        hook();

    if (!expected) {
        // Created only while the name is still free.
        if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, file.constData(), RENAME_NOREPLACE) == 0)
            return { Outcome::replaced, {} };
        if (errno == EEXIST)
            return giveUp(Outcome::changed);
        if (!unsupported(errno))
            return giveUp(Outcome::failed, errno);
        if (::link(temporary.constData(), file.constData()) != 0)
            return giveUp(errno == EEXIST ? Outcome::changed : Outcome::failed, errno == EEXIST ? 0 : errno);
        ::unlink(temporary.constData());
        return { Outcome::replaced, {} };
    }

    // With a read lease on the file, nobody holds it open for writing, and whoever opens it for
    // writing until the lease is let go waits (and shows as a broken lease): an appending writer
    // then can neither write into the old file after the check nor lose its line to the exchange.
    // Where no lease can be had (another program keeps the file open for writing, another owner, a
    // file system without leases) the checks around the exchange remain.
    Lease lease(file);
    // The name must still lead to the file that was read (another program may have renamed its own
    // save over it), and that file must be unchanged.
    if (stampOf(file) != expected || (lease.held() && lease.stamp() != expected))
        return giveUp(Outcome::changed);
    if (const auto &hook = afterCheckHook())
        hook();
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, file.constData(), RENAME_EXCHANGE) != 0) {
        if (!unsupported(errno))
            return giveUp(Outcome::failed, errno);
        // A file system without the exchange: the gap between the check and the replace is the
        // rename alone.
        if (stampOf(file) != expected)
            return giveUp(Outcome::changed);
        if (::rename(temporary.constData(), file.constData()) != 0)
            return giveUp(Outcome::failed, errno);
        return { Outcome::replaced, {} };
    }
    // The file that came out must still be the one that was read; a save that slipped in between
    // the check and the exchange (a rename over the name, or a write into the file) is put back in
    // place. With a lease, a writer that opened the old file is waiting for it; once the lease is
    // let go, the old file is looked at once more for a writer that came in the last instant.
    bool slippedIn = stampOf(temporary) != expected;
    if (!slippedIn && lease.held()) {
        // A writer that looked the name up just before the exchange reaches the lease a moment
        // later; give it that moment to show.
        ::usleep(200);
        slippedIn = lease.writerWaiting();
        if (!slippedIn) {
            lease.release();
            slippedIn = lease.stamp() != expected || stampOf(temporary) != expected;
        }
    }
    if (slippedIn) {
        if (const auto &hook = beforeSwapBackHook())
            hook();
        if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, file.constData(), RENAME_EXCHANGE) != 0) {
            // Cannot swap back: keep the other program's version beside the note rather than lose it.
            const int err = errno;
            const QByteArray kept = conflictPath(file);
            ::rename(temporary.constData(), kept.constData());
            return { Outcome::failed, systemError(err) };
        }
        return giveUp(Outcome::changed);
    }
    ::unlink(temporary.constData());
    return { Outcome::replaced, {} };
}

} // namespace mirvo::platform
