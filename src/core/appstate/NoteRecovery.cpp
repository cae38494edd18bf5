/*
 * Stores unsaved text as a dated file, with a marker file beside it that holds the path of its
 * note. keep() writes the text before the marker, so a marker is not left behind by a failed text
 * write. takeUnreported() later pairs each readable marker with its text and removes the marker,
 * which is what limits the report to one time.
 */
#include "core/appstate/NoteRecovery.h"

#include "core/appstate/FreeName.h"
#include "core/appstate/NoteFile.h"
#include "core/config/Config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace mirvo {

namespace {

// Beside each kept text, the note it belongs to; the marker goes once the text was reported.
const QString kNoteSuffix = QStringLiteral(".note");

std::optional<QString> writePrivately(const QString &path, const QByteArray &bytes)
{
    return NoteFile::writeBytes(path, bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

NoteRecovery::NoteRecovery(QString folder)
    : m_folder(std::move(folder))
{ }

QString NoteRecovery::defaultFolder()
{
    return QFileInfo(Config::path()).absolutePath() + QStringLiteral("/recovery");
}

NoteRecovery::Outcome NoteRecovery::keep(const QString &note, const QString &text, const QDateTime &now) const
{
    if (!QDir().mkpath(m_folder))
        return { std::nullopt, QStringLiteral("%1: cannot create the folder").arg(m_folder) };
    // Repeated on each call, so a folder that already existed is narrowed as well; the execute bit
    // is needed to enter it.
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Plan.md kept at 18:30:05 gets the date, then "183005 Plan.md". FreeName settles a name
    // already taken within the same second.
    const QString name = now.toString(QStringLiteral("yyyy-MM-dd HHmmss ")) + QFileInfo(note).fileName();
    const QString file = FreeName::in(m_folder, name);
    if (const auto error = writePrivately(file, text.toUtf8()))
        return { std::nullopt, error };
    // Without the marker the text is still kept; only the report at the next start is missing.
    writePrivately(file + kNoteSuffix, note.toUtf8());
    return { file, std::nullopt };
}

QList<NoteRecovery::Kept> NoteRecovery::takeUnreported() const
{
    QList<Kept> kept;
    const QDir dir(m_folder);
    QStringList markers = dir.entryList({ u'*' + kNoteSuffix }, QDir::Files | QDir::Hidden);
    // Names start with the date and time, so name order is oldest first.
    std::sort(markers.begin(), markers.end());
    for (const QString &marker : markers) {
        const QString markerPath = dir.filePath(marker);
        const QString file = markerPath.chopped(kNoteSuffix.size());
        QFile in(markerPath);
        // A marker that cannot be opened stays, and is tried again at the next call.
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const QString note = QString::fromUtf8(in.readAll());
        in.close();
        // When the user has already removed the text there is nothing to report, but the marker
        // still goes.
        if (QFileInfo::exists(file))
            kept.append({ note, file });
        QFile::remove(markerPath);
    }
    return kept;
}

} // namespace mirvo
