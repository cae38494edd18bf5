/*
 * Carries out the actions on recordings that a caller hands over as a list, and words their
 * outcome. canJump() and canTranscribe() tell what may be offered, while jump() and transcribe()
 * still check what they need before acting. Transcribing and trashing report on the status line.
 * No list is kept here, so after moving files a caller has to call scan() again to see the change.
 */
#include "ui/recording/RecordingsLibrary.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/RecordingSlot.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/VaultRuntimes.h"
#include "core/i18n/Counted.h"
#include "core/i18n/Localization.h"
#include "platform/desktop/LinkOpener.h"
#include "recording/library/RecordingLinks.h"
#include "recording/library/RecordingsScanner.h"
#include "recording/transcription/Transcription.h"
#include "ui/kit/FileReveal.h"
#include "ui/recording/RecordingServices.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>

#include <algorithm>

namespace mirvo {

namespace {

// A single hook for the whole process, shared by every instance and created on first use. It
// starts empty, and while it is empty startTranscription() uses the window's services.
RecordingsLibrary::Transcriber &transcriberHook()
{
    static RecordingsLibrary::Transcriber hook;
    return hook;
}

QString fileName(const RecordingItem &item)
{
    return QFileInfo(item.url).fileName();
}

} // namespace

RecordingsLibrary::RecordingsLibrary(const RecordingPorts &ports)
    : m_ports(ports)
{ }

QList<RecordingItem> RecordingsLibrary::scan() const
{
    // The vaults are asked for on every scan, so one added since the last scan is included.
    return RecordingsScanner::scan(m_ports.vaults.list());
}

void RecordingsLibrary::play(const QList<RecordingItem> &items)
{
    // The item's url holds a plain local path, which is why it is turned into a file URL here.
    for (const RecordingItem &item : items)
        platform::LinkOpener::open(QUrl::fromLocalFile(item.url));
}

void RecordingsLibrary::reveal(const QList<RecordingItem> &items)
{
    QStringList paths;
    for (const RecordingItem &item : items)
        paths.append(item.url);
    FileReveal::reveal(paths);
}

bool RecordingsLibrary::canJump(const QList<RecordingItem> &items)
{
    return items.size() == 1 && items.first().note.has_value();
}

bool RecordingsLibrary::jump(const QList<RecordingItem> &items)
{
    // Less strict than canJump(): of several recordings the first one counts, and the result is
    // false when the list is empty or that first one has no note.
    if (items.isEmpty() || !items.first().note)
        return false;
    m_ports.note.open(*items.first().note);
    return true;
}

bool RecordingsLibrary::canTranscribe(const QList<RecordingItem> &items) const
{
    // The check for an empty list is needed because all_of is true for one, which would offer
    // transcribing with nothing chosen.
    if (m_ports.slot.recordingNote() || items.isEmpty())
        return false;
    return std::all_of(items.begin(), items.end(), [](const RecordingItem &item) {
        return item.status == RecordingStatus::pending && item.note.has_value();
    });
}

void RecordingsLibrary::transcribe(const QList<RecordingItem> &items)
{
    const auto first = std::find_if(items.begin(), items.end(),
        [](const RecordingItem &item) { return item.status == RecordingStatus::pending; });
    if (first == items.end() || !first->note)
        return;
    // Only a run that really started is announced; when it could not start, the status line
    // already says why and must keep saying it.
    if (!startTranscription(first->url, *first->note))
        return;
    // A single recording needs no hint. Of three, the first pending one is named and the others
    // are left to the user.
    if (items.size() > 1)
        m_ports.status.setText(
            L("Transcription started: %@ — do the others one at a time.", fileName(*first)));
}

std::optional<quint64> RecordingsLibrary::startTranscription(const QString &audio, const QString &note)
{
    // The hook is asked before the services are looked at, so it also works where none were given.
    if (const Transcriber &hook = transcriberHook())
        return hook(audio, note);
    RecordingServices *services = m_ports.services;
    if (!services) {
        m_ports.status.setText(L("Transcription is not available in this window."));
        return std::nullopt;
    }
    return services->transcription().transcribeRecording(audio, note, std::nullopt, std::nullopt, false);
}

int RecordingsLibrary::moveToTrash(const QList<RecordingItem> &items)
{
    RecordingLinks links(m_ports.context);
    int moved = 0;
    QStringList failed;
    for (const RecordingItem &item : items) {
        // A file that cannot be moved is noted and the loop goes on, so one failure does not hold
        // up the rest.
        if (!QFile::moveToTrash(item.url)) {
            failed.append(fileName(item));
            continue;
        }
        ++moved;
        // The link is removed only after the file has really gone; a failed move has already left
        // this round, so its note keeps a link that works.
        if (item.status == RecordingStatus::transcribed && item.note)
            links.removeAudioLink(fileName(item), *item.note);
    }
    StatusModel &status = m_ports.status;
    // A single failure decides the wording: with three files and one failing, the line reads "2
    // deleted, failed: " and that file's name.
    if (!failed.isEmpty())
        status.setText(L("%lld deleted, failed: %@", moved, failed.join(QStringLiteral(", "))));
    else if (moved == 1)
        status.setText(L("1 recording moved to the Trash."));
    else
        status.setText(L("%lld recordings moved to the Trash.", moved));
    return moved;
}

QString RecordingsLibrary::footerText(const QList<RecordingItem> &items)
{
    qint64 bytes = 0;
    qsizetype pending = 0;
    for (const RecordingItem &item : items) {
        bytes += item.bytes;
        if (item.status == RecordingStatus::pending)
            ++pending;
    }
    QStringList parts;
    parts.append(Lcount(items.size(), "%lld recording", "%lld recordings"));
    parts.append(fileSizeText(bytes));
    // The last part is left out at zero. Two recordings of 1,000,000 and 500,000 bytes, one of
    // them pending, give "2 recordings · 1.5 MB · 1 not yet transcribed" in an English locale.
    if (pending > 0)
        parts.append(L("%lld not yet transcribed", pending));
    return parts.join(QStringLiteral(" · "));
}

QString RecordingsLibrary::trashQuestion(const QList<RecordingItem> &selected)
{
    if (selected.size() == 1)
        return L("Move \"%@\" to the Trash?", fileName(selected.first()));
    return L("Move %lld recordings to the Trash?", selected.size());
}

QString RecordingsLibrary::fileSizeText(qint64 bytes)
{
    // Negative sizes count as 0. Units step by 1000 with one decimal, so 1,234,567 bytes become
    // "1.2 MB"; the decimal sign follows the locale.
    return QLocale().formattedDataSize(std::max<qint64>(bytes, 0), 1, QLocale::DataSizeSIFormat);
}

RecordingsLibrary::Transcriber RecordingsLibrary::setTranscriber(Transcriber transcriber)
{
    // Swapping hands the previous hook back, so a test can restore it when it is done.
    return std::exchange(transcriberHook(), std::move(transcriber));
}

} // namespace mirvo
