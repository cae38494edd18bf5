/*
 * Keeps a newline-separated list of cleaned root paths on disk. Nothing is cached, so a lookup and
 * a recording both read the file afresh, and a new root rewrites it whole.
 */
#include "platform/calendarstore/StoreAccess.h"

#include "platform/io/AtomicWrite.h"
#include "platform/paths/Paths.h"

#include <QDir>
#include <QFile>

namespace mirvo::platform {

namespace {
QStringList recordedRoots()
{
    QFile f(StoreAccess::recordFile());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
} // namespace

QString StoreAccess::recordFile()
{
    return Paths::stateDir() + QStringLiteral("/calendar-roots");
}

bool StoreAccess::wasUsed(const QString &root)
{
    return recordedRoots().contains(QDir::cleanPath(root));
}

void StoreAccess::recordUse(const QString &root)
{
    QStringList roots = recordedRoots();
    // "/a/b/" and "/a/b" become one entry here. wasUsed() cleans its argument the same way, or the
    // lookup would miss.
    const QString clean = QDir::cleanPath(root);
    if (roots.contains(clean))
        return;
    roots.append(clean);
    QDir().mkpath(Paths::stateDir());
    // Best effort: without the record, a root that disappears later is taken for one never used.
    AtomicWrite::write(recordFile(), (roots.join(u'\n') + u'\n').toUtf8());
}

} // namespace mirvo::platform
