/*
 * Keeps one JSON file for each piece of running work, so that a later start can pick up what a
 * dead program left behind. A lock on the open file marks the work as alive: the system drops it
 * when the process ends, so an entry that can be locked is a leftover. begin creates the locked
 * entry, destroying the returned Entry deletes it, and takeLeftovers collects and deletes those
 * nobody holds. notedCaptures only reads and pays no heed to locks.
 */
#include "recording/notes/WorkJournal.h"

#include "platform/json/Json.h"
#include "platform/paths/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace mirvo {

namespace {

const QString kSuffix = QStringLiteral(".json");

QString kindName(WorkJournal::Kind kind)
{
    return kind == WorkJournal::Kind::recording ? QStringLiteral("recording")
                                                : QStringLiteral("transcription");
}

QByteArray encode(const WorkJournal::Record &record)
{
    namespace json = platform::json;
    return json::compact({ { "kind", json::from(kindName(record.kind)) }, { "note", json::from(record.note) },
        { "token", json::from(record.token) }, { "capture", json::from(record.capture) } });
}

// An unknown kind or an empty note rejects the entry; an empty token or capture is accepted.
std::optional<WorkJournal::Record> decode(const QByteArray &bytes)
{
    namespace json = platform::json;
    const json::Value object = json::parse(bytes).value;
    const QString kind = json::stringOr(object, "kind");
    WorkJournal::Record record;
    if (kind == kindName(WorkJournal::Kind::recording))
        record.kind = WorkJournal::Kind::recording;
    else if (kind != kindName(WorkJournal::Kind::transcription))
        return std::nullopt;
    record.note = json::stringOr(object, "note");
    record.token = json::stringOr(object, "token");
    record.capture = json::stringOr(object, "capture");
    if (record.note.isEmpty())
        return std::nullopt;
    return record;
}

// write may take fewer bytes than offered, so the loop goes on from where it stopped: of 150 bytes
// with 100 taken, the next call offers the 50 from offset 100.
bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The end of the file and a read error both end the loop, so the result can be cut short; decode
// then judges it.
QByteArray readAll(int fd)
{
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return bytes;
        bytes.append(buffer, n);
    }
}

} // namespace

WorkJournal::Entry::Entry(int fd, QString path)
    : m_fd(fd)
    , m_path(std::move(path))
{ }

WorkJournal::Entry::~Entry()
{
    if (m_fd < 0)
        return;
    // Removed while still locked: a start looking at the folder meanwhile never takes it for a
    // leftover.
    QFile::remove(m_path);
    ::close(m_fd);
}

// Gives up the lock but leaves the file, so the next takeLeftovers reports this work. The -1 keeps
// the destructor from deleting the entry and a second call from closing the descriptor again.
void WorkJournal::Entry::abandon()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

QString WorkJournal::folder()
{
    return platform::Paths::stateDir() + QStringLiteral("/running");
}

std::unique_ptr<WorkJournal::Entry> WorkJournal::begin(const Record &record)
{
    if (!QDir().mkpath(folder()))
        return nullptr;
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Written and locked under a name no start looks at, then renamed: a half-written entry is
    // never read, and the lock is in place before the entry can be seen.
    const QString writing = QDir(folder()).filePath(name + QStringLiteral(".part"));
    const QString path = QDir(folder()).filePath(name + kSuffix);
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor, since an
    // inherited one would hold the lock after this process has ended.
    const int fd
        = ::open(QFile::encodeName(writing).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    // The contents reach the disk before the rename gives them their final name. The lock belongs
    // to the open file and not to its name, so it survives the rename.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !writeAll(fd, encode(record)) || ::fsync(fd) != 0
        || ::rename(QFile::encodeName(writing).constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(QFile::encodeName(writing).constData());
        ::close(fd);
        return nullptr;
    }
    // The Entry now owns the descriptor, which must stay open for as long as the work runs.
    return std::make_unique<Entry>(fd, path);
}

QList<WorkJournal::Record> WorkJournal::takeLeftovers()
{
    QDir dir(folder());
    // QDir::Time lists the newest first; reversed, the oldest work comes first in the result.
    const QFileInfoList files
        = dir.entryInfoList({ QStringLiteral("*") + kSuffix }, QDir::Files, QDir::Time | QDir::Reversed);
    QList<Record> records;
    for (const QFileInfo &file : files) {
        const QByteArray path = QFile::encodeName(file.absoluteFilePath());
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Its owner still holds it: the work is going on.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        const QByteArray bytes = readAll(fd);
        // The owner may have removed it between the listing and the lock.
        if (QFileInfo::exists(file.absoluteFilePath())) {
            // An entry that decode rejects is deleted as well, without giving a record.
            if (const auto record = decode(bytes))
                records << *record;
            ::unlink(path.constData());
        }
        ::close(fd);
    }
    // Stale ".part" files are those of a program that died while writing one.
    for (const QFileInfo &file : dir.entryInfoList({ QStringLiteral("*.part") }, QDir::Files)) {
        const int fd = ::open(QFile::encodeName(file.absoluteFilePath()).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A file locked by another program is still being written and stays.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(QFile::encodeName(file.absoluteFilePath()).constData());
        ::close(fd);
    }
    return records;
}

// Running work is included too. Since takeLeftovers deletes the entries it takes, their captures
// are named here only before that call.
QStringList WorkJournal::notedCaptures()
{
    QStringList captures;
    const QDir dir(folder());
    for (const QFileInfo &file : dir.entryInfoList({ QStringLiteral("*") + kSuffix }, QDir::Files)) {
        QFile entry(file.absoluteFilePath());
        if (!entry.open(QIODevice::ReadOnly))
            continue;
        if (const auto record = decode(entry.readAll()); record && !record->capture.isEmpty())
            captures << record->capture;
    }
    return captures;
}

} // namespace mirvo
