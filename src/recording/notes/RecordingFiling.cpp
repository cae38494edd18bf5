#include "recording/notes/RecordingFiling.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mirvo {

namespace {

// A dangling symbolic link holds the name too: moving onto it would write through it.
bool taken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

QString RecordingFiling::freeDestination(const QString &note)
{
    const QFileInfo info(note);
    const QDir folder = info.dir();
    const QString base = info.completeBaseName();
    QString candidate = folder.filePath(base + QStringLiteral(".m4a"));
    for (int n = 2; taken(candidate); ++n)
        candidate = folder.filePath(QStringLiteral("%1 (%2).m4a").arg(base).arg(n));
    return candidate;
}

std::variant<QString, RecordingFiling::Failure> RecordingFiling::file(
    const QString &temporary, const QString &note)
{
    // QFile::rename never replaces an existing file, and where a plain rename cannot work (the
    // temporary folder on another file system) it copies and removes the original, putting
    // everything back when either step fails. So a name another program took after it was chosen
    // only makes the move fail: then the next free name is tried.
    constexpr int kAttempts = 100;
    QString reason;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString destination = freeDestination(note);
        QFile source(temporary);
        if (source.rename(destination))
            return destination;
        reason = source.errorString();
        if (!taken(destination))
            break;
    }
    return Failure { reason };
}

} // namespace mirvo
