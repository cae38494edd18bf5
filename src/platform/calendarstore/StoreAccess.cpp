#include "platform/calendarstore/StoreAccess.h"

#include "platform/paths/Paths.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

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
    const QString clean = QDir::cleanPath(root);
    if (roots.contains(clean))
        return;
    roots.append(clean);
    QDir().mkpath(Paths::stateDir());
    QSaveFile f(recordFile());
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write((roots.join(u'\n') + u'\n').toUtf8());
    if (f.flush())
        f.commit();
    else
        f.cancelWriting();
}

} // namespace mirvo::platform
