#include "core/appstate/FreeName.h"

#include <QDir>
#include <QFileInfo>

namespace mirvo {

namespace {

qsizetype extensionDot(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // ".trash" has no extension, and neither has "Plan." an empty one worth keeping apart.
    if (dot <= 0 || dot == name.size() - 1)
        return -1;
    return dot;
}

bool taken(const QString &path)
{
    // A dangling link occupies its name as much as a file does.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

} // namespace

QString FreeName::base(const QString &name)
{
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? name : name.left(dot);
}

QString FreeName::extension(const QString &name)
{
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString FreeName::in(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    QString candidate = dir.filePath(name);
    const QString stem = base(name);
    const QString ext = extension(name);
    for (int i = 2; taken(candidate); ++i) {
        QString next = stem + u' ' + QString::number(i);
        if (!ext.isEmpty())
            next += u'.' + ext;
        candidate = dir.filePath(next);
    }
    return candidate;
}

} // namespace mirvo
