#include "recording/notes/InterruptedWork.h"

#include "core/appstate/StateContext.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/WatcherPause.h"
#include "core/i18n/Localization.h"
#include "platform/media/AudioFiles.h"
#include "recording/notes/OrphanCaptures.h"
#include "recording/notes/RecordingFiling.h"
#include "recording/notes/WorkJournal.h"
#include "recording/transcripts/TranscriptNotes.h"
#include "recording/transcripts/TranscriptStatus.h"

#include <QFile>
#include <QFileInfo>

namespace mirvo {

namespace {

bool holdsAudio(const QString &path)
{
    const auto info = AudioFiles::probe(path);
    return info && info->frames > 0;
}

// The recording's file as the crash left it: filed beside its note when it holds audio, else
// removed. Gives the place it is kept at; none when nothing was kept.
std::optional<QString> keepCapture(StateContext &context, const WorkJournal::Record &record)
{
    if (record.capture.isEmpty() || !QFileInfo::exists(record.capture))
        return std::nullopt;
    if (!holdsAudio(record.capture)) {
        QFile::remove(record.capture);
        return std::nullopt;
    }
    const auto filed = RecordingFiling::file(record.capture, record.note);
    if (const QString *destination = std::get_if<QString>(&filed)) {
        // The new file in the vault is this program's own doing, not news from outside.
        context.watcherPause().noteWrite(*destination);
        return QFileInfo(*destination).fileName();
    }
    // The note's folder is gone or refuses the file: it stays where it was written.
    return record.capture;
}

} // namespace

int InterruptedWork::settle(StateContext &context, TranscriptNotes &notes)
{
    const QList<WorkJournal::Record> leftovers = WorkJournal::takeLeftovers();
    QString said;
    for (const WorkJournal::Record &record : leftovers) {
        const QString name = QFileInfo(record.note).completeBaseName();
        const std::optional<QString> token
            = record.token.isEmpty() ? std::nullopt : std::optional<QString>(record.token);
        if (record.kind == WorkJournal::Kind::transcription) {
            notes.markTranscriptBlock(
                token, record.note, transcriptStatusText(TranscriptStatus::transcriptionInterrupted));
            said = L("The transcription of “%@” was interrupted when the program ended — File → “Transcribe "
                     "recording” starts it again.",
                name);
        } else if (const std::optional<QString> kept = keepCapture(context, record)) {
            notes.markTranscriptBlock(
                token, record.note, transcriptStatusText(TranscriptStatus::recordingRecovered, *kept));
            said = L(
                "The recording in “%1$@” was interrupted when the program ended — what was recorded until "
                "then is in %2$@.",
                name, *kept);
        } else {
            notes.markTranscriptBlock(
                token, record.note, transcriptStatusText(TranscriptStatus::recordingInterrupted));
            said = L("The recording in “%@” was interrupted when the program ended.", name);
        }
    }
    if (leftovers.size() > 1)
        said
            = L("%lld recordings or transcriptions were interrupted when the program ended — their notes say "
                "so.",
                qint64(leftovers.size()));
    // Captures the journal never came to name (the crash came first): kept where the user is told.
    if (const std::optional<QString> orphans = OrphanCaptures::settle())
        said = said.isEmpty() ? *orphans : said + u' ' + *orphans;
    if (!said.isEmpty())
        context.status().setText(said);
    return int(leftovers.size());
}

} // namespace mirvo
