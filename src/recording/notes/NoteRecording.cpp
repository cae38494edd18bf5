/*
 * Takes a recording from the request to the filed audio and keeps the slot, the journal entry, the
 * note's placeholder and the box over it in step. A start runs through requestRecording, the
 * confirmation and beginRecording; startRecordingBlock usually just inserts a waiting box, whose
 * token comes back through startRecordingBox. finishRecording clears the slot, stops the recorder,
 * files the audio, writes the placeholder and may hand over to the transcription. The token ties
 * placeholder, box and journal entry to one recording; without it the recording has no block in
 * the note.
 */
#include "recording/notes/NoteRecording.h"

#include "core/appstate/NoteFile.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StateContext.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/WatcherPause.h"
#include "core/i18n/Localization.h"
#include "platform/settings/UserDefaults.h"
#include "recording/capture/AudioRecorder.h"
#include "recording/capture/RecordingLog.h"
#include "recording/notes/RecordingBlockHost.h"
#include "recording/notes/RecordingFiling.h"
#include "recording/transcription/TranscriptionLog.h"
#include "recording/transcripts/TranscriptNotes.h"
#include "recording/transcripts/TranscriptStatus.h"
#include "recording/transcripts/TranscriptText.h"

#include <QFileInfo>

namespace mirvo {

namespace {

// Only a missing text becomes "unknown"; one that is present but empty is logged as it is.
QString orUnknown(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("unknown"));
}

} // namespace

NoteRecording::NoteRecording(StateContext &context, RecordingSlot &slot, AudioRecorder &recorder,
    Transcription &transcription, TranscriptNotes &notes, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_slot(slot)
    , m_recorder(recorder)
    , m_transcription(transcription)
    , m_notes(notes)
    , m_recordingLog(&RecordingLog::shared())
    , m_transcriptionLog(&TranscriptionLog::shared())
{
    m_slot.setDriver(this);
    // The box over a placeholder shows what the placeholder now says (a failed transcription, a
    // missing helper), never the running text of a run that is over.
    connect(&m_transcription, &Transcription::placeholderMarked, this,
        [this](const std::optional<QString> &token, const QString &, const QString &status) {
            // The token check in boxOf keeps a mark for one recording from changing the box of
            // another.
            if (RecordingBlockHost *host = boxOf(token))
                host->setRecordingBoxPhase(RecordingBoxPhase::working(status));
        });
    // A file that takes no more audio (a full disk) ends the recording at once; what it holds is
    // kept and filed.
    connect(&m_recorder, &AudioRecorder::writeFailed, this, [this] { finishRecording(false); });
    // The journal names the file the recording goes on in.
    connect(&m_recorder, &AudioRecorder::fileReplaced, this, [this](const QString &path) {
        // Outside a recording the slot names no note, and the dereference below needs one.
        if (!m_slot.isRecording())
            return;
        // The new entry is made before the assignment lets go of the old one, so the recording is
        // not without an entry in between.
        m_journal = WorkJournal::begin({ WorkJournal::Kind::recording, *m_slot.recordingNote(),
            m_recordingToken.value_or(QString()), path });
    });
}

NoteRecording::~NoteRecording()
{
    // A recording still running here was not ended by the program: the next start says so.
    if (m_journal)
        m_journal->abandon();
    // Another driver may have been set since the constructor ran; only this object's own
    // registration is taken back. The slot must outlive this object.
    if (m_slot.driver() == this)
        m_slot.setDriver(nullptr);
}

// Only the addresses are kept, so both logs must outlive this object or be replaced before they
// go.
void NoteRecording::setLogs(RecordingLog &recordingLog, TranscriptionLog &transcriptionLog)
{
    m_recordingLog = &recordingLog;
    m_transcriptionLog = &transcriptionLog;
}

// Unlike toggleRecording, which starts at once and without a block, this one first puts a waiting
// box into the note when it can.
void NoteRecording::toggleRecordingEntry()
{
    if (m_slot.isRecording())
        finishRecording(true);
    else
        startRecordingBlock();
}

void NoteRecording::toggleRecording()
{
    if (m_slot.isRecording())
        finishRecording(true);
    else
        requestRecording(false);
}

// With a note open and an editor on screen nothing is recorded yet: the box waits, and
// startRecordingBox begins the recording with the token inserted here.
void NoteRecording::startRecordingBlock()
{
    if (m_slot.isRecording()) {
        m_context.status().setText(L("A recording is already running — stop it first."));
        return;
    }
    RecordingBlockHost *host = liveEditor();
    if (!m_context.note().openedFile() || !host) {
        // Reports the missing note, or records without a block when only the editor is missing.
        requestRecording(true);
        return;
    }
    // An editor that already has a box gets no second one; the view moves to the waiting one
    // instead.
    if (host->recordingBoxToken()) {
        host->revealRecordingBoxLine();
        m_context.status().setText(L("This note already has a waiting recording box."));
        return;
    }
    host->insertReadyRecordingBlock(TranscriptText::newTranscriptToken());
}

void NoteRecording::startRecordingBox(const QString &token)
{
    if (m_slot.isRecording()) {
        m_context.status().setText(L("A recording is already running — stop it first."));
        return;
    }
    // Handed on through the member because requestRecording takes no token: beginRecording takes
    // it out, and a request refused before that must reset it.
    m_pendingBoxToken = token;
    requestRecording(true);
}

void NoteRecording::togglePause()
{
    // Asks the recorder and not the slot, since the pause is the recorder's own state. A recording
    // without a box is paused just the same; only the display step is skipped.
    if (!m_recorder.isRecording())
        return;
    const bool pause = !m_recorder.paused();
    m_recorder.setPaused(pause);
    if (RecordingBlockHost *host = boxOf(m_recordingToken))
        host->setRecordingBoxPhase(pause ? RecordingBoxPhase::paused() : RecordingBoxPhase::recording());
}

void NoteRecording::requestRecording(bool inlineBlock)
{
    // A copy, so that the recording belongs to the note open at the request, even if another one
    // is opened while the hook asks the user.
    const std::optional<QString> note = m_context.note().openedFile();
    if (!note) {
        m_context.status().setText(L("Open a note first to record."));
        // A token left behind would make a later start from elsewhere take this box for the one
        // pressed.
        m_pendingBoxToken.reset();
        return;
    }
    if (!confirmRecordingWithoutTranscript()) {
        m_pendingBoxToken.reset();
        return;
    }
    // The sound server lets every client record; there is no permission to ask for or wait on.
    m_recordingLog->begin(QStringLiteral("Microphone permission: granted (the sound server asks none)"));
    // A failed start finishes the log entry begun above with its reason.
    beginRecording(*note, inlineBlock);
}

// Asks only when there is a gap, the user has not switched the hint off and a hook is set to ask;
// if one of these is missing, the recording goes ahead. False means that nothing is started.
bool NoteRecording::confirmRecordingWithoutTranscript()
{
    const std::optional<Transcription::Gap> gap = m_transcription.transcriptionGap();
    if (!gap)
        return true;
    platform::UserDefaults &defaults = platform::UserDefaults::standard();
    if (defaults.boolValue(QString::fromLatin1(kNoTranscriptHintOff)))
        return true;
    if (!m_hooks.askWithoutTranscript)
        return true;
    switch (m_hooks.askWithoutTranscript(*gap)) {
    case HintAnswer::recordAnywayAndDontAskAgain:
        defaults.setValue(QString::fromLatin1(kNoTranscriptHintOff), true);
        return true;
    case HintAnswer::recordAnyway:
        return true;
    case HintAnswer::downloadModel:
        // Choosing the download gives up this recording; the user starts again once the settings
        // are done.
        if (m_hooks.showTranscriptionSettings)
            m_hooks.showTranscriptionSettings();
        return false;
    case HintAnswer::cancel:
        return false;
    }
    // Reached only by an answer outside the cases above, which counts as a refusal.
    return false;
}

void NoteRecording::beginRecording(const QString &note, bool inlineBlock)
{
    // Emptied before the start is tried, so that a failed start leaves no token for the next one.
    const std::optional<QString> boxToken = std::exchange(m_pendingBoxToken, std::nullopt);
    const Config &config = m_context.config();
    // System audio is recorded too unless the configuration says otherwise: an unset value counts
    // as true.
    if (const auto error
        = m_recorder.start(config.recordSystemAudio.value_or(true), config.recordInputDevice)) {
        // The slot, the recording token and the journal are still untouched here, so returning
        // needs no undoing and the next attempt starts from a clean state.
        const QString description = error->description();
        m_recordingLog->finish(QStringLiteral("Start failed: ") + description);
        m_context.status().setText(L("Recording failed: %@", description));
        m_transcriptionLog->record(QStringLiteral("Recording"), description,
            QStringLiteral("Input at start: ") + orUnknown(m_recorder.inputSummary())
                + QStringLiteral("\nInput per sound server: ") + orUnknown(m_recorder.hardwareSummary())
                + QStringLiteral("\nDevice note: ")
                + m_recorder.inputDeviceIssue().value_or(QStringLiteral("none"))
                + QStringLiteral("\nSystem audio: ")
                + m_recorder.systemAudioIssue().value_or(QStringLiteral("active")));
        // Whichever box was pressed, the one on screen offers its start button again.
        if (RecordingBlockHost *host = liveEditor(); host && host->recordingBoxToken())
            host->setRecordingBoxPhase(RecordingBoxPhase::ready());
        return;
    }

    // One reading of the scheduler's clock serves both the slot and the box, so the two agree on
    // the start.
    const QDateTime startedAt = m_context.scheduler().now();
    // Set only after the recorder has started; from here on isRecording() turns further starts
    // away and lets finishRecording through.
    m_slot.setRecording(note, startedAt);

    RecordingBlockHost *host = liveEditor();
    const std::optional<QString> &opened = m_context.note().openedFile();
    // The editor may show another note by now, and a block must not land there. Both paths are
    // standardized so that two spellings of one file match. When the test fails, the token stays
    // empty and the recording runs without a block.
    if (inlineBlock && host && opened && NoteFile::standardized(*opened) == NoteFile::standardized(note)) {
        // The pressed box is reused only while the editor still has it. If box A was pressed but
        // the editor now has box B, or none, a new token and a new block are made.
        if (boxToken && host->recordingBoxToken() == boxToken) {
            m_recordingToken = boxToken;
            host->markRecordingBoxStarted(startedAt);
        } else {
            m_recordingToken = TranscriptText::newTranscriptToken();
            host->insertRecordingBlock(*m_recordingToken, startedAt);
        }
    }
    // Comes after the block so that the entry holds the final token, by which the next start finds
    // the placeholder after a crash. An empty string stands for no token, and
    // InterruptedWork::settle turns it back into none.
    m_journal = WorkJournal::begin({ WorkJournal::Kind::recording, note, m_recordingToken.value_or(QString()),
        m_recorder.tempURL().value_or(QString()) });

    const QString name = QFileInfo(note).completeBaseName();
    const QString deviceNote
        = m_recorder.inputDeviceIssue() ? QStringLiteral(" — ") + *m_recorder.inputDeviceIssue() : QString();
    // Summary and device note bring their own separators, so a missing one leaves no gap. For a
    // note "Talk" with summary "X" and no device issue the line ends in "(mic + system audio, X):
    // Talk".
    if (m_recorder.systemAudioActive()) {
        const QString summary
            = m_recorder.inputSummary() ? QStringLiteral(", ") + *m_recorder.inputSummary() : QString();
        m_context.status().setText(
            L("Recording running (mic + system audio%1$@): %2$@%3$@", summary, name, deviceNote));
    } else {
        const QString issue = m_recorder.systemAudioIssue()
            ? QStringLiteral(" — ") + *m_recorder.systemAudioIssue()
            : QString();
        m_context.status().setText(L("Recording running (mic only%1$@): %2$@%3$@", issue, name, deviceNote));
    }
}

// Every way out below leaves the slot, the token and the journal member empty, so a new recording
// can follow whatever the ending was.
void NoteRecording::finishRecording(bool transcribe)
{
    if (!m_slot.isRecording())
        return;
    // Copied out, because the next line clears the slot that holds it.
    const QString note = *m_slot.recordingNote();
    // Cleared before the recorder is stopped: a second call arriving meanwhile, such as from
    // writeFailed, returns at the check above, and a late fileReplaced opens no new journal entry.
    m_slot.setRecording(std::nullopt, std::nullopt);
    const std::optional<QString> token = std::exchange(m_recordingToken, std::nullopt);
    // Let go once the placeholder says how the recording ended.
    const std::unique_ptr<WorkJournal::Entry> journal = std::move(m_journal);

    if (RecordingBlockHost *host = boxOf(token)) {
        // Frozen before stop() so that the time shown is not carried on through the saving.
        host->freezeRecordingBoxElapsed();
        host->setRecordingBoxPhase(RecordingBoxPhase::working(L("Saving recording …")));
    }

    const std::optional<QString> temporary = m_recorder.stop();
    const std::optional<QString> writeFailure = m_recorder.writeFailure();
    // File and failure together decide the ending: neither means cancelled, a failure without a
    // file means lost, and a file is filed below, with or without a failure.
    if (!temporary && writeFailure) {
        showBlockStatus(token, note, transcriptStatusText(TranscriptStatus::recordingLost, *writeFailure));
        m_context.status().setText(L("Recording stopped: %@ — nothing could be kept.", *writeFailure));
        return;
    }
    if (!temporary) {
        markBlock(token, note, transcriptStatusText(TranscriptStatus::recordingCancelled));
        return;
    }
    const std::int64_t frames = m_recorder.frames();
    const std::optional<QString> issue = m_recorder.issue();

    // The placeholder is written before the status is set: writing it saves the open note first,
    // and that save's own status line would otherwise hide how the recording ended.
    const auto filed = RecordingFiling::file(*temporary, note);
    // The audio stays at its temporary path, so placeholder and status both name that path, and no
    // transcription is started.
    if (const auto *failure = std::get_if<RecordingFiling::Failure>(&filed)) {
        markBlock(token, note, transcriptStatusText(TranscriptStatus::recordingIsAt, *temporary));
        m_context.status().setText(
            L("Recording could not be filed (%1$@) — it is at %2$@", failure->reason, *temporary));
        return;
    }
    const QString destination = std::get<QString>(filed);
    // The new file in the vault is this program's own doing, not news from outside.
    m_context.watcherPause().noteWrite(destination);

    // Checked before the frame count and the transcription: a recording cut short is kept but not
    // transcribed here, even when the caller asked for it.
    if (writeFailure) {
        showBlockStatus(token, note, transcriptStatusText(TranscriptStatus::recordingStopped, *writeFailure));
        m_context.status().setText(L("Recording stopped: %1$@ — what was recorded until then is in %2$@.",
            *writeFailure, QFileInfo(destination).fileName()));
        m_transcriptionLog->record(QStringLiteral("Recording"), *writeFailure,
            QStringLiteral("File: ") + destination + QStringLiteral("\nFrames captured: ")
                + QString::number(frames)
                + QStringLiteral("\nThe recording was stopped; the file keeps what "
                                 "was written before the failure."));
        return;
    }
    // The file has already been filed at this point and stays there; it is only kept from the
    // transcription.
    if (frames == 0) {
        reportNoAudio(token, note, destination, issue);
        return;
    }
    const QString running = transcriptStatusText(TranscriptStatus::transcriptionRunning);
    // The same text goes to the placeholder and, further down, to the box. Without a transcription
    // the placeholder says pending.
    markBlock(
        token, note, transcribe ? running : transcriptStatusText(TranscriptStatus::transcriptionPending));
    // Both conditions are needed, since reportSilentSystemAudio dereferences the issue.
    if (m_recorder.systemAudioSilent() && m_recorder.systemAudioIssue())
        reportSilentSystemAudio(destination);
    else
        m_context.status().setText(L("Recording saved: %@", QFileInfo(destination).fileName()));
    if (transcribe) {
        // Set before the call below, so that a mark made during it, which reaches the box through
        // placeholderMarked, is not overwritten by the running text.
        if (RecordingBlockHost *host = boxOf(token))
            host->setRecordingBoxPhase(RecordingBoxPhase::working(running));
        m_transcription.transcribeRecording(destination, note, token, std::nullopt, false);
    }
}

void NoteRecording::reportNoAudio(const std::optional<QString> &token, const QString &note,
    const QString &destination, const std::optional<QString> &issue)
{
    // The fixed fallback is a log word as much as a user text: it stays English.
    const QString reason = Transcription::shortMessage(
        issue.value_or(QStringLiteral("No audio arrived from the input device")));
    markBlock(token, note, transcriptStatusText(TranscriptStatus::noAudio, reason));
    m_context.status().setText(L("Recording without audio: %@", reason));
    // Inactive system audio with no issue given is logged as "off — unknown".
    const QString systemAudio = m_recorder.systemAudioActive()
        ? QStringLiteral("active")
        : QStringLiteral("off — ") + orUnknown(m_recorder.systemAudioIssue());
    m_transcriptionLog->record(QStringLiteral("Recording"), reason,
        QStringLiteral("File: ") + destination + QStringLiteral("\nFrames written: 0\nInput at start: ")
            + orUnknown(m_recorder.inputSummary()) + QStringLiteral("\nInput per sound server: ")
            + orUnknown(m_recorder.hardwareSummary()) + QStringLiteral("\nSystem audio: ") + systemAudio);
}

void NoteRecording::reportSilentSystemAudio(const QString &destination)
{
    // The caller must have checked that an issue is present.
    const QString issue = *m_recorder.systemAudioIssue();
    m_context.status().setText(L("Recording saved (without system audio): %@", issue));
    m_transcriptionLog->record(QStringLiteral("Recording"),
        QStringLiteral("no system audio in the recording"),
        QStringLiteral("File: ") + destination + QStringLiteral("\nInput at start: ")
            + orUnknown(m_recorder.inputSummary()) + QStringLiteral("\nInput per sound server: ")
            + orUnknown(m_recorder.hardwareSummary()) + QStringLiteral("\nNote: ") + issue);
}

// For endings the box has to show as well: markBlock alone changes the placeholder through the
// notes, and the box still says that the recording is being saved.
void NoteRecording::showBlockStatus(
    const std::optional<QString> &token, const QString &note, const QString &status)
{
    markBlock(token, note, status);
    if (RecordingBlockHost *host = boxOf(token))
        host->setRecordingBoxPhase(RecordingBoxPhase::working(status));
}

void NoteRecording::markBlock(const std::optional<QString> &token, const QString &note, const QString &status)
{
    // A recording without a block has no placeholder to change.
    if (token)
        m_notes.markTranscriptBlock(token, note, status);
}

QString NoteRecording::recordingDestination(const QString &note)
{
    return RecordingFiling::freeDestination(note);
}

// Asked anew at each use and not stored, because the editor on screen can change between two
// calls. Null when no hook is set or the hook has no editor to give.
RecordingBlockHost *NoteRecording::liveEditor() const
{
    return m_hooks.liveEditor ? m_hooks.liveEditor() : nullptr;
}

RecordingBlockHost *NoteRecording::boxOf(const std::optional<QString> &token) const
{
    // Without a token the host is null on purpose: an editor without a box also gives an empty
    // token, and the two would compare equal below.
    RecordingBlockHost *host = token ? liveEditor() : nullptr;
    return host && host->recordingBoxToken() == token ? host : nullptr;
}

} // namespace mirvo
