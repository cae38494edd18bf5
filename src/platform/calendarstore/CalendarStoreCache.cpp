// The store's cache between processes: each event file in brief (its UID, the span of time its
// occurrences lie in, whether it must always be read), with the status the file had when it was
// read. A summary stands in for a file only while the file's status is exactly that one, so a cache
// that is old, of another process or half written never hides a change.
#include "platform/calendarstore/CalendarStore.h"

#include "platform/calendarstore/CalendarStoreEntries.h"
#include "platform/io/AtomicWrite.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>

namespace mirvo::platform {

namespace {
constexpr quint32 kMagic = 0x4d43414c; // "MCAL"
constexpr quint32 kVersion = 1;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
constexpr quint8 kHoldsEvents = 1;
constexpr quint8 kAlwaysRead = 2;
// Path and UID lengths, four status fields, two instants and the flags.
constexpr qsizetype kSmallestEntry = 4 + 4 + 4 * 8 + 2 * 8 + 1;

// FNV-1a over the whole content: a file cut short or changed in place is refused whole.
quint64 checksum(const char *data, qsizetype size)
{
    quint64 h = 14695981039346656037ULL;
    for (qsizetype i = 0; i < size; ++i) {
        h ^= quint8(data[i]);
        h *= 1099511628211ULL;
    }
    return h;
}
} // namespace

QHash<QByteArray, CalendarStore::CachedFile> CalendarStore::loadCache() const
{
    QFile f(m_cacheFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError || bytes.size() < 8)
        return {};
    const qsizetype bodySize = bytes.size() - 8;
    quint64 stored = 0;
    std::memcpy(&stored, bytes.constData() + bodySize, 8);
    if (qFromLittleEndian(stored) != checksum(bytes.constData(), bodySize))
        return {};

    QDataStream in(QByteArray::fromRawData(bytes.constData(), bodySize));
    in.setVersion(kStreamVersion);
    quint32 magic = 0;
    quint32 version = 0;
    QByteArray root;
    quint32 count = 0;
    in >> magic >> version;
    if (magic != kMagic || version != kVersion)
        return {};
    in >> root >> count;
    if (in.status() != QDataStream::Ok || root != QFile::encodeName(m_root)
        || qsizetype(count) > bodySize / kSmallestEntry)
        return {};
    QHash<QByteArray, CachedFile> out;
    out.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        QByteArray path;
        QByteArray uid;
        quint8 flags = 0;
        CachedFile c;
        in >> path >> c.stamp.mtimeNs >> c.stamp.ctimeNs >> c.stamp.size >> c.stamp.inode >> uid
            >> c.summary.reach.firstUtc >> c.summary.reach.lastUtc >> flags;
        c.summary.uid = QString::fromUtf8(uid);
        c.summary.holdsEvents = flags & kHoldsEvents;
        c.summary.reach.alwaysRead = flags & kAlwaysRead;
        out.insert(path, c);
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return {};
    return out;
}

void CalendarStore::saveCache() const
{
    const QByteArray root = QFile::encodeName(m_root);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        // A file read while the store left it for the next scan (mtime -1) is not known yet.
        const auto known
            = [](const std::unique_ptr<FileEntry> &e) { return !e->unreadable && e->stamp.mtimeNs != -1; };
        out << kMagic << kVersion << root << quint32(std::count_if(m_files.begin(), m_files.end(), known));
        for (const auto &e : m_files) {
            if (!known(e))
                continue;
            const FileSummary &s = e->summary;
            const quint8 flags = (s.holdsEvents ? kHoldsEvents : 0) | (s.reach.alwaysRead ? kAlwaysRead : 0);
            out << e->encodedPath.mid(root.size() + 1) << e->stamp.mtimeNs << e->stamp.ctimeNs
                << e->stamp.size << e->stamp.inode << s.uid.toUtf8() << s.reach.firstUtc << s.reach.lastUtc
                << flags;
        }
    }
    const quint64 sum = qToLittleEndian(checksum(bytes.constData(), bytes.size()));
    bytes.append(reinterpret_cast<const char *>(&sum), 8);
    // Only the store's own folder names and UIDs, but of the user's calendar: for the user alone.
    QDir().mkpath(QFileInfo(m_cacheFile).path());
    AtomicWrite::write(m_cacheFile, bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace mirvo::platform
