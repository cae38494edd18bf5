#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace mirvo::test {

// Tests that point XDG_DATA_DIRS at folders of their own still need the system's MIME database,
// which Qt finds there too: this links the first system folder that holds one into `shareDir` as
// "mime", and nothing else of the system's data folders comes along. Call it before changing
// XDG_DATA_DIRS, whose system value it reads.
inline void linkSystemMime(const QString &shareDir)
{
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    QDir().mkpath(shareDir);
    for (const QString &dir : dirs.split(u':', Qt::SkipEmptyParts)) {
        if (QFileInfo::exists(dir + QStringLiteral("/mime/mime.cache"))) {
            QFile::link(dir + QStringLiteral("/mime"), shareDir + QStringLiteral("/mime"));
            return;
        }
    }
}

} // namespace mirvo::test
