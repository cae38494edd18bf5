/*
 * Finds the type of the file system holding a path from the text of the kernel's mount table. The
 * one-argument overload reads the table afresh on each call and hands it to the other, which keeps
 * the longest mount point at or above the path.
 */
#include "platform/files/Mounts.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace mirvo::platform {

namespace {

// Mount points escape blanks, tabs, line breaks and backslashes as three octal digits.
QString unescape(const QString &field)
{
    QString out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // The three digits sit at i + 1 to i + 3, so the last must still be inside the field.
        // "\040" is read as octal 32, a blank; a backslash without three octal digits is copied as
        // it stands.
        if (field.at(i) == u'\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += QChar(code);
                i += 3;
                continue;
            }
        }
        out += field.at(i);
    }
    return out;
}

} // namespace

QString Mounts::typeOf(const QString &path)
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    return typeOf(path, QString::fromUtf8(table.readAll()));
}

QString Mounts::typeOf(const QString &path, const QString &mountInfo)
{
    const QString target = QDir::cleanPath(path);
    QString best;
    QString bestType;
    for (const QString &line : mountInfo.split(u'\n', Qt::SkipEmptyParts)) {
        // id parent major:minor root mountpoint options [optional…] - type source superoptions
        const QStringList fields = line.split(u' ');
        // The number of optional fields varies, so the type is found from the dash, not by a fixed
        // index.
        const qsizetype dash = fields.indexOf(QStringLiteral("-"));
        if (fields.size() < 5 || dash < 0 || dash + 1 >= fields.size())
            continue;
        const QString point = unescape(fields.at(4));
        // The added slash keeps "/mnt/data" from holding "/mnt/database". The root needs its own
        // test, since "//" begins no cleaned path.
        const bool holds = target == point || point == QStringLiteral("/") || target.startsWith(point + u'/');
        // With equal lengths the later line wins: it was mounted over the earlier one and hides
        // it.
        if (holds && point.size() >= best.size()) {
            best = point;
            bestType = fields.at(dash + 1);
        }
    }
    return bestType;
}

} // namespace mirvo::platform
