/*
 * Carries the state and result of a transcription into note files, then brings the editor, the
 * index and the status line up to date. Both the placeholder update and the finished transcript
 * first let the open note save its edits, then test that the note can be read, then go through
 * rewriteNote with a lambda that works out the new text from what it is handed. A lambda that
 * returns none asks for no write. The search for the newest recording only reads the folder. All
 * of it works through the StateContext, held by reference, which must outlive this object.
 */
#include "recording/transcripts/TranscriptNotes.h"

#include "core/appstate/NoteFile.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StateContext.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/WatcherPause.h"
#include "core/i18n/Localization.h"
#include "core/tasks/NoteRewrite.h"
#include "recording/transcripts/RecordingNames.h"
#include "recording/transcripts/TranscriptPlacement.h"
#include "recording/transcripts/TranscriptText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mirvo {

TranscriptNotes::TranscriptNotes(StateContext &context)
    : m_context(context)
{ }

bool TranscriptNotes::isOpen(const QString &note) const
{
    const std::optional<QString> &opened = m_context.note().openedFile();
    // Both paths are standardized first, so that two spellings of one file compare as equal.
    return opened && NoteFile::standardized(*opened) == NoteFile::standardized(note);
}

void TranscriptNotes::markTranscriptBlock(
    const std::optional<QString> &token, const QString &note, const QString &status)
{
    if (!token)
        return;
    rewriteTranscriptBlock(*token, note, TranscriptText::placeholderLine(status, *token));
}

bool TranscriptNotes::rewriteTranscriptBlock(const QString &token, const QString &note, const QString &line)
{
    OpenNote &open = m_context.note();
    // The user's unsaved edits reach the file first, so the line changes in their text; when that
    // save fails they stay in the editor, and its next save merges this change in.
    open.saveBeforeRewrite(note);
    // Only a test for readability. The text read here is dropped, because the transform gets the
    // current text handed to it.
    if (!NoteFile::read(note))
        return false;
    const QString tag = TranscriptText::tokenTag(token);
    const NoteRewrite::Result result = rewriteNote(
        note,
        [&](const std::optional<QString> &current) -> std::optional<QString> {
            if (!current)
                return std::nullopt;
            // Searched in the text handed in, since the line may have moved or been deleted since
            // the token was made. Only the first occurrence is rewritten.
            const qsizetype at = current->indexOf(tag);
            if (at < 0)
                return std::nullopt;
            const TextRange range
                = TranscriptText::lineContents(*current, TranscriptText::lineRange(*current, at));
            QString next = *current;
            next.replace(range.location, range.length, line);
            // A status that already stands there asks for no write.
            if (next == *current)
                return std::nullopt;
            return next;
        },
        NoteRewrite::Missing::Error);
    return result.written;
}

NoteRewrite::Result TranscriptNotes::rewriteNote(
    const QString &note, const NoteRewrite::Transform &transform, NoteRewrite::Missing missing)
{
    const NoteRewrite::Result result = NoteRewrite::apply(note, transform, missing);
    // Without a write the file is unchanged by us, so neither the watcher nor the editor has to
    // hear of it.
    if (!result.written)
        return result;
    m_context.watcherPause().noteWrite(note);
    OpenNote &open = m_context.note();
    // An editor with unsaved changes is left alone: loading here would discard what the user typed
    // after the save.
    if (isOpen(note) && !open.isDirty())
        open.loadIntoEditor(result.text);
    return result;
}

std::optional<QString> TranscriptNotes::neuesteAufnahme(const QString &note)
{
    const QFileInfo info(note);
    const QString base = info.completeBaseName();
    QDir folder = info.dir();
    // Hidden files are listed too, so a note whose name begins with a dot can find its recording.
    // The order is the file system's own, which decides among equal dates.
    const QFileInfoList entries = folder.entryInfoList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    std::optional<QString> newest;
    QDateTime newestDate;
    for (const QFileInfo &entry : entries) {
        if (!RecordingNames::isRecordingOf(entry.fileName(), base))
            continue;
        // An unreadable date is older than any; among equal dates the one listed first stays.
        const QDateTime modified = entry.lastModified();
        // The first match is taken even without a valid date, so a recording is found whenever one
        // exists. With the dates invalid, 10:00, 09:00 and 10:00 the second entry wins.
        if (!newest || (modified.isValid() && (!newestDate.isValid() || modified > newestDate))) {
            newest = entry.absoluteFilePath();
            newestDate = modified;
        }
    }
    if (!newest)
        m_context.status().setText(
            L("No recording found for this note (expected “%@.m4a” next to it).", base));
    return newest;
}

void TranscriptNotes::insertTranscript(const QString &text, const QString &note, const QString &audio,
    const std::optional<QString> &token, const std::optional<QString> &model, std::optional<double> took,
    bool speakerLabelled, bool ersetzen)
{
    OpenNote &open = m_context.note();
    open.saveBeforeRewrite(note);
    const QString unreadable
        = L("Note not readable — transcript not inserted, the recording stays in place.");
    if (!NoteFile::read(note)) {
        m_context.status().setText(unreadable);
        return;
    }
    // An unset option means keep. The value decides whether the origin line links the recording,
    // so it has to agree with the deletion further down.
    const bool keep = m_context.config().transcriptionKeepAudio.value_or(true);
    const TranscriptPlacement::Input input {
        .transcript = text,
        .origin = TranscriptText::transcriptOrigin(audio, model, keep),
        .audio = audio,
        .token = token,
        .speakerLabelled = speakerLabelled,
        .replace = ersetzen,
    };
    // The transform sets both flags afresh at each call, so what is read below is the outcome of
    // its last call.
    bool gone = false;
    bool refused = false;
    // Placed anew on the text the file holds when it is replaced: another program's save in the
    // meantime keeps everything it wrote, and the transcript lands where the block is then.
    const NoteRewrite::Result result = rewriteNote(
        note,
        [&](const std::optional<QString> &current) -> std::optional<QString> {
            // The note can vanish after the test above. That is told apart from a refused
            // placement so that the status names the right cause.
            gone = !current;
            refused = false;
            if (!current)
                return std::nullopt;
            std::optional<QString> next = TranscriptPlacement::place(*current, input);
            refused = !next;
            return next;
        },
        NoteRewrite::Missing::Absent);
    // Looked at before the flags, which tell only what the transform saw and not whether the write
    // worked.
    if (result.error) {
        m_context.status().setText(L("Transcript could not be saved: %@", *result.error));
        return;
    }
    if (gone) {
        m_context.status().setText(unreadable);
        return;
    }
    if (refused) {
        m_context.status().setText(
            L("Speakers could not be reassigned — the previous transcript stays as it was."));
        return;
    }
    open.scheduleReindex(std::nullopt);
    // Reached only past every early return, so a failed or refused insertion leaves the recording
    // for another try. An unset option does not equal false, so only an explicit choice deletes
    // the file.
    if (m_context.config().transcriptionKeepAudio == false)
        QFile::remove(audio);
    // A run of 75 seconds adds " — 1:15 min"; an unknown length adds nothing.
    const QString tookText = took ? QStringLiteral(" — ") + TranscriptText::secondsText(*took) : QString();
    m_context.status().setText(L("Transcript inserted: %1$@%2$@", QFileInfo(note).fileName(), tookText));
    // Calling an empty std::function would throw, hence the test.
    if (m_hooks.generateProtocolAfterTranscript)
        m_hooks.generateProtocolAfterTranscript(note);
}

} // namespace mirvo
