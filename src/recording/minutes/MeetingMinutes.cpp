/*
 * Writes model-made minutes as a block above the last transcript of a note. Both entry points lead
 * to buildProtocol, which picks the source text and the block's token and marks the note as
 * running. summarizeTranscript and askNext then put the pieces to the model one after another, and
 * finishRun removes the mark and passes a usable answer to writeBlock. The answers come later, so
 * path, token and the announce flag travel in the callbacks, while text positions are looked up
 * again before writing.
 */
#include "recording/minutes/MeetingMinutes.h"

#include "core/appstate/NoteFile.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/RecordingSlot.h"
#include "core/appstate/StateContext.h"
#include "core/appstate/StatusModel.h"
#include "core/i18n/Localization.h"
#include "core/markdown/TranscriptSections.h"
#include "recording/language/LanguageModelClient.h"
#include "recording/minutes/MinutesBlock.h"
#include "recording/minutes/MinutesPrompts.h"
#include "recording/transcription/TranscriptionLog.h"
#include "recording/transcripts/TranscriptNotes.h"
#include "recording/transcripts/TranscriptText.h"

#include <QFileInfo>

namespace mirvo {

namespace {

const QString kStep = QStringLiteral("Minutes");

QString alreadyRunning()
{
    return L("Minutes are already being generated for this note.");
}

} // namespace

// The pieces of one source and the answers gathered so far.
struct MeetingMinutes::Summary
{
    QStringList chunks;
    // Its size is also the progress: it is the index of the chunk to ask about next.
    QStringList partials;
    Summarized done;
};

MeetingMinutes::MeetingMinutes(StateContext &context, const RecordingSlot &recording, TranscriptNotes &notes,
    LanguageModelClient &model, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_recording(recording)
    , m_notes(notes)
    , m_model(model)
{ }

bool MeetingMinutes::isRunning(const QString &note) const
{
    // The set holds standardised paths, and insert and remove use the same form, so two spellings
    // of one file count as the same run.
    return m_running.contains(NoteFile::standardized(note));
}

// For messages that matter only to a run the user asked for; a run after a transcription passes
// false and leaves the status alone.
void MeetingMinutes::say(bool announce, const QString &text) const
{
    if (announce)
        m_context.status().setText(text);
}

void MeetingMinutes::regenerateProtocolForOpenNote()
{
    const std::optional<QString> &note = m_context.note().openedFile();
    if (!note) {
        m_context.status().setText(L("Open a note first to generate minutes."));
        return;
    }
    if (m_recording.isRecording()) {
        m_context.status().setText(L("Stop the running recording first."));
        return;
    }
    if (isRunning(*note)) {
        m_context.status().setText(alreadyRunning());
        return;
    }
    m_context.status().setText(L("Generating minutes …"));
    buildProtocol(*note, true);
}

void MeetingMinutes::generateProtocolAfterTranscript(const QString &note)
{
    const Config &config = m_context.config();
    if (config.localModelEnabled == true && m_model.available(config)) {
        buildProtocol(note, false);
        return;
    }
    TranscriptionLog::shared().note(kStep, QStringLiteral("skipped"),
        QStringLiteral("Language model not available — the note keeps the transcript without minutes."));
}

void MeetingMinutes::buildProtocol(const QString &note, bool announce)
{
    if (isRunning(note)) {
        // The run under way writes the block; a second one would only ask the model again.
        if (announce)
            m_context.status().setText(alreadyRunning());
        else
            TranscriptionLog::shared().note(kStep, QStringLiteral("skipped"),
                QStringLiteral("Minutes are already being generated for this note; this run was skipped."));
        return;
    }
    // The minutes summarise what the user sees: unsaved edits reach the file first.
    m_context.note().saveBeforeRewrite(note);
    const std::optional<QString> text = NoteFile::read(note);
    if (!text) {
        say(announce, L("Note not readable — no minutes generated."));
        return;
    }
    // The editor's own lookup: minutes and the editor agree on where a section begins and ends.
    const QList<TextRange> sections = TranscriptSections::cached(*text);
    if (sections.isEmpty()) {
        say(announce, L("No transcript in this note — nothing to summarize."));
        return;
    }
    // Only the last section is summarised; earlier transcripts in the same note are left as they
    // are.
    const TextRange last = sections.last();
    // A block already above this transcript keeps its token, so a new run replaces it instead of
    // adding a second one after the transcript's placeholder token is gone.
    const QString token = MinutesBlock::tokenAbove(last.location, *text)
                              .value_or(TranscriptText::lastTranscriptToken(*text).value_or(
                                  TranscriptText::newTranscriptToken()));
    const QString source = MinutesPrompts::sourceText(text->mid(last.location, last.length));
    // Measured on the prepared source, not on the raw section, so what sourceText leaves out does
    // not help to reach the minimum.
    if (MinutesPrompts::characterCount(source) < MinutesPrompts::kShortestSource) {
        say(announce, L("Transcript too short for minutes."));
        return;
    }
    // Marked only after the last early return, since from here on finishRun alone takes the mark
    // away. A return between the two would block the note for later runs.
    m_running.insert(NoteFile::standardized(note));
    say(announce, L("Generating minutes …"));
    summarizeTranscript(
        source, [this, note, token, announce](const std::optional<QString> &minutes, const QString &error) {
            finishRun(note, token, announce, minutes, error);
        });
}

void MeetingMinutes::summarizeTranscript(const QString &source, Summarized done)
{
    // Shared because it must outlive this call: the callback of each pending answer holds it, and
    // it is freed with the last of them.
    auto summary = std::make_shared<Summary>();
    summary->chunks = MinutesPrompts::chunks(source);
    summary->done = std::move(done);
    askNext(summary);
}

// Sends one request and calls itself again from the answer, so the chunks are asked strictly in
// order. It needs at least one chunk. With three, the calls find 0, 1 and 2 partials and ask for
// parts 1 to 3; the fourth finds 3, equal to the count, and condenses them. A single chunk takes
// one request and no condensing.
void MeetingMinutes::askNext(const std::shared_ptr<Summary> &summary)
{
    const qsizetype count = summary->chunks.size();
    const qsizetype next = summary->partials.size();
    const bool condensing = count > 1 && next == count;
    QString user;
    if (count == 1)
        user = MinutesPrompts::userPrompt(summary->chunks.first());
    else if (condensing)
        user = MinutesPrompts::condensePrompt(summary->partials.join(MinutesPrompts::separator()));
    else
        user = MinutesPrompts::userPrompt(summary->chunks.at(next), int(next + 1), int(count));
    // Passing this as the context ties the answer to this object's life, as the callback uses its
    // members.
    m_model.generate(m_context.config(), MinutesPrompts::systemText(), user, MinutesPrompts::kMaxTokens, this,
        [this, summary, condensing, count](const LanguageModelResult &result) {
            // One failed piece ends the whole run: the error goes to done, and the partial answers
            // gathered so far are dropped.
            if (!result.ok()) {
                summary->done(std::nullopt, result.error);
                return;
            }
            if (count == 1 || condensing) {
                summary->done(result.reply->text, QString());
                return;
            }
            summary->partials.append(result.reply->text);
            askNext(summary);
        });
}

void MeetingMinutes::finishRun(const QString &note, const QString &token, bool announce,
    const std::optional<QString> &minutes, const QString &error)
{
    // Done before the outcome is looked at, so that every return below leaves the note free for
    // another run.
    m_running.remove(NoteFile::standardized(note));
    if (!minutes) {
        TranscriptionLog::shared().note(kStep, QStringLiteral("model error"),
            QStringLiteral("The language model did not return minutes: ") + error
                + QStringLiteral("\nThe note keeps the transcript unchanged."));
        say(announce, L("Minutes failed — reason in the transcription log."));
        return;
    }
    const QList<MinutesBlock::Section> sections = MinutesBlock::sections(*minutes);
    // The model did answer, but nothing in the text could be read as a section, so its output goes
    // to the log and the note stays as it is.
    if (sections.isEmpty()) {
        TranscriptionLog::shared().note(kStep, QStringLiteral("empty"),
            QStringLiteral("The model named neither topics, decisions, nor open items. No block was "
                           "written.\n\nModel output:\n")
                + *minutes);
        say(announce, L("Minutes empty — no block written (reason in the log)."));
        return;
    }
    // On failure writeBlock has already set the status, and a success message here would cover it.
    if (!writeBlock(MinutesBlock::block(token, sections), token, note))
        return;
    say(announce, L("Minutes generated: %@", QFileInfo(note).fileName()));
}

bool MeetingMinutes::writeBlock(const QString &block, const QString &token, const QString &note)
{
    // The model took its time: the block goes into the note as it is now, with whatever was typed
    // or saved by another program meanwhile, above the transcript wherever it stands by then.
    m_context.note().saveBeforeRewrite(note);
    bool noSection = false;
    // The two newlines leave an empty line between the block and the transcript that follows it.
    const QString placed = block + QStringLiteral("\n\n");
    const NoteRewrite::Result result = m_notes.rewriteNote(
        note,
        [&](const std::optional<QString> &current) -> std::optional<QString> {
            // Reset on each call of the callback, so the flag tells only about the text seen last.
            noSection = false;
            if (!current)
                return std::nullopt;
            QString next = *current;
            // A block with this token is replaced where it stands, even if no transcript section
            // can be found any more. The section's position matters only for a first insertion.
            if (const std::optional<TextRange> earlier = MinutesBlock::range(token, next)) {
                next.replace(earlier->location, earlier->length, placed);
                return next;
            }
            const QList<TextRange> sections = TranscriptSections::cached(next);
            if (sections.isEmpty()) {
                noSection = true;
                return std::nullopt;
            }
            // Inserting at the start of the last section puts the block directly above the
            // transcript that was summarised, even if text before it has grown or shrunk.
            next.insert(sections.last().location, placed);
            return next;
        },
        NoteRewrite::Missing::Error);
    // A silent run says these too: a block the user expects above the transcript is missing.
    if (noSection) {
        m_context.status().setText(L("Could not insert minutes (transcript section not readable)."));
        return false;
    }
    // A text without a section is also left unwritten, so that case had to be asked first to get
    // its more exact message. What remains here is a note that is gone or a write that failed.
    if (!result.written) {
        m_context.status().setText(L("Could not save minutes."));
        return false;
    }
    m_context.note().scheduleReindex(std::nullopt);
    return true;
}

} // namespace mirvo
