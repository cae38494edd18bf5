#include "recording/notes/OrphanCaptures.h"

#include "core/i18n/Localization.h"
#include "platform/paths/Paths.h"
#include "recording/capture/AudioRecorder.h"
#include "recording/notes/RecordingFiling.h"
#include "recording/notes/WorkJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace mirvo {

namespace {

// The files that programs running now hold open, among `paths`: a recording writes its capture
// through an open file until it stops.
QSet<QString> heldOpen(const QSet<QString> &paths)
{
    QSet<QString> held;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!pid.front().isDigit())
            continue;
        const QDir fds(proc.filePath(pid + QStringLiteral("/fd")));
        for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
            const QString target = fd.symLinkTarget();
            if (paths.contains(target))
                held.insert(target);
        }
    }
    return held;
}

// Whether the file holds no recorded audio at all: empty, or only the boxes the capture begins
// with and no media data box after them. A file that does not read as such boxes may hold
// something, and is kept.
bool holdsNothing(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    qint64 at = 0;
    while (at < size) {
        if (!file.seek(at))
            return false;
        const QByteArray head = file.read(16);
        if (head.size() < 8)
            return false;
        const auto byte = [&](int i) { return quint64(quint8(head[i])); };
        quint64 length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        qint64 header = 8;
        if (length == 1) {
            if (head.size() < 16)
                return false;
            length = 0;
            for (int i = 8; i < 16; ++i)
                length = length << 8 | byte(i);
            header = 16;
        } else if (length == 0) {
            length = quint64(size - at);
        }
        if (head.mid(4, 4) == "mdat")
            return qint64(length) <= header;
        if (qint64(length) < header || at + qint64(length) > size)
            return false;
        at += qint64(length);
    }
    return true;
}

} // namespace

QString OrphanCaptures::recoveredFolder()
{
    return platform::Paths::dataHome() + QStringLiteral("/mirvo/recovered");
}

std::optional<QString> OrphanCaptures::settle()
{
    const QDir captures(AudioRecorder::captureFolder());
    QSet<QString> candidates;
    for (const QFileInfo &file : captures.entryInfoList(QDir::Files))
        candidates.insert(file.canonicalFilePath());
    if (candidates.isEmpty())
        return std::nullopt;
    for (const QString &noted : WorkJournal::notedCaptures())
        candidates.remove(QFileInfo(noted).canonicalFilePath());
    candidates.subtract(heldOpen(candidates));

    QStringList kept;
    for (const QString &capture : std::as_const(candidates)) {
        if (holdsNothing(capture)) {
            QFile::remove(capture);
            continue;
        }
        // Filed as if beside a note of its own name: a free name, never over another file.
        QDir().mkpath(recoveredFolder());
        const auto filed = RecordingFiling::file(capture,
            QDir(recoveredFolder()).filePath(QFileInfo(capture).completeBaseName() + QStringLiteral(".md")));
        if (const QString *destination = std::get_if<QString>(&filed))
            kept << *destination;
        else
            kept << capture;
    }
    if (kept.isEmpty())
        return std::nullopt;
    if (kept.size() == 1)
        return L(
            "A recording that was interrupted when the program ended could not be matched to a note — what "
            "was recorded is in %@.",
            kept.front());
    return L(
        "%1$lld recordings that were interrupted when the program ended could not be matched to a note — "
        "what was recorded is in %2$@.",
        qint64(kept.size()), QFileInfo(kept.front()).absolutePath());
}

} // namespace mirvo
