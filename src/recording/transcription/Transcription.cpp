/*
 * Turns a note's recording into a transcript. The calling thread checks that a run can start,
 * registers it under a fresh id and hands it to a pool of two worker threads. The worker has
 * copies of what it needs and the shared relay, through which it queues steps and the outcome back
 * to the object's thread. There showStep and finishRun look the run up by id and do nothing once
 * it is gone. The run tables have no lock, so functions that use them must be called on the
 * object's own thread. Quitting sets the stop flag, then waits, then settles what is left.
 */
#include "recording/transcription/Transcription.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/RecordingSlot.h"
#include "core/appstate/StateContext.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TranscriptionProgress.h"
#include "core/i18n/Localization.h"
#include "platform/media/AudioFiles.h"
#include "platform/paths/Paths.h"
#include "recording/models/DiarizationModelStore.h"
#include "recording/models/ModelsFolder.h"
#include "recording/transcription/ModelChoice.h"
#include "recording/transcription/SpeakerAttribution.h"
#include "recording/transcription/TranscriptionError.h"
#include "recording/transcripts/TranscriptStatus.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <QWaitCondition>

#include <atomic>
#include <utility>

namespace mirvo {
namespace {

// An unreadable file gives the same empty text as an empty note; callers cannot tell the two
// apart.
QString readNote(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QThreadPool &workers()
{
    // Never destroyed: quitting must not wait for a helper that still transcribes an hour of audio.
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool;
        // A third run waits in the pool's queue, while its note already counts as being
        // transcribed.
        made->setMaxThreadCount(2);
        return made;
    }();
    return *pool;
}

TranscriptionProgress::Stage toStage(TranscriptionPipeline::Step step)
{
    using Kind = TranscriptionPipeline::Step::Kind;
    switch (step.kind) {
    case Kind::Transcribing:
        return TranscriptionProgress::Stage::transcribing(step.percent);
    case Kind::Speakers:
        return TranscriptionProgress::Stage::speakers(step.percent);
    case Kind::Inserting:
        return TranscriptionProgress::Stage::inserting();
    }
    return TranscriptionProgress::Stage::preparing();
}

// How long the end of the program waits for the runs to end their helpers and remove their files:
// a helper gets two seconds after SIGTERM before it is killed.
constexpr int kEndWaitMs = 8000;

} // namespace

// The worker's way back to the main thread: reports are queued to the part while it exists and
// dropped once it is gone. It also tells the workers to stop and counts those still working.
struct Transcription::Relay
{
    // Guards owner and working. The stop flag is atomic instead, because the pipeline reads it
    // through a pointer without this lock.
    QMutex lock;
    Transcription *owner = nullptr;
    std::atomic_bool stop { false };
    // Counts runs from the moment they are handed to the pool, so those still queued there are
    // included.
    int working = 0;
    QWaitCondition idle;

    void enter()
    {
        QMutexLocker locked(&lock);
        ++working;
    }
    void leave()
    {
        QMutexLocker locked(&lock);
        // The count changes under the lock that waitIdle holds while checking, so the last wake-up
        // cannot slip in between its check and its wait.
        if (--working == 0)
            idle.wakeAll();
    }
    // Returns when nobody works any more or when the time is up, without telling which. The
    // deadline is fixed once, so a wake-up with work left does not start the time anew, and the
    // wait releases the lock so that leave can get in.
    void waitIdle(int ms)
    {
        QDeadlineTimer deadline(ms);
        QMutexLocker locked(&lock);
        while (working > 0 && idle.wait(&lock, deadline))
            ;
    }

    // Called on the worker threads. The lock is held across the queueing, so the destructor cannot
    // clear owner between the test and the call. What is queued runs later on the owner's thread,
    // in the order it was posted.
    void post(std::function<void(Transcription &)> work)
    {
        QMutexLocker locked(&lock);
        if (Transcription *target = owner)
            QMetaObject::invokeMethod(
                target, [target, work] { work(*target); }, Qt::QueuedConnection);
    }
};

Transcription::Transcription(StateContext &context, RecordingSlot &recording, TranscriptionProgress &progress,
    NoteSide noteSide, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_recording(recording)
    , m_progress(progress)
    , m_noteSide(std::move(noteSide))
    , m_relay(std::make_shared<Relay>())
{
    m_relay->owner = this;
}

Transcription::~Transcription()
{
    // Gone without endRuns (the notes may be gone already): the helpers end all the same, and the
    // runs stay in the journal, so that the next start says in their notes that they were
    // interrupted.
    m_relay->stop = true;
    // After endRuns the map is empty, and the wait is not repeated.
    if (!m_runs.empty())
        m_relay->waitIdle(kEndWaitMs);
    for (auto &[runId, view] : m_runs) {
        // Runs started without a token have no journal entry.
        if (view.journal)
            view.journal->abandon();
    }
    // From here on post drops what a worker still sends; calls queued earlier are discarded by Qt
    // together with their receiver.
    QMutexLocker locked(&m_relay->lock);
    m_relay->owner = nullptr;
}

void Transcription::endRuns()
{
    // The flag is never cleared. It has to be set before the wait, or the workers would carry on
    // with their helpers until the deadline.
    m_relay->stop = true;
    if (m_runs.empty())
        return;
    m_relay->waitIdle(kEndWaitMs);
    // The runs' own ends are still queued; they find their runs gone and change nothing.
    const std::map<quint64, RunView> ended = std::exchange(m_runs, {});
    m_runningNotes.clear();
    // Ids start at 1, so 0 means that the card shows no run.
    m_shownRun = 0;
    m_progress.clear();
    // The tables are already empty here, so whoever reacts to placeholderMarked sees no run going.
    // The local map keeps the journal entries alive until the placeholders are marked.
    for (const auto &[runId, view] : ended)
        mark(view.token, view.note, transcriptStatusText(TranscriptStatus::transcriptionInterrupted));
}

// The signal is emitted even without a token or a hook, so listeners also hear of a status that
// changes no line in the note.
void Transcription::mark(const std::optional<QString> &token, const QString &note, const QString &status)
{
    if (m_noteSide.markTranscriptBlock)
        m_noteSide.markTranscriptBlock(token, note, status);
    emit placeholderMarked(token, note, status);
}

QString Transcription::helperPath()
{
    return platform::Paths::findHelper(QString::fromLatin1(TranscriptionPipeline::kHelperName));
}

std::optional<QString> Transcription::preferredModel()
{
    return ModelChoice::preferredModel(ModelsFolder::whisperModelsDirectory());
}

std::optional<QString> Transcription::activeModel() const
{
    return ModelChoice::activeModel(
        ModelsFolder::whisperModelsDirectory(), m_context.config().transcriptionModel);
}

// Looks for the helper first, as transcribeRecording does, so with both missing the answer is
// HelperMissing.
std::optional<Transcription::Gap> Transcription::transcriptionGap() const
{
    if (helperPath().isEmpty())
        return Gap::HelperMissing;
    if (!activeModel())
        return Gap::ModelMissing;
    return std::nullopt;
}

// Builds paths only; whether the files exist is tested in diarizationSetup.
std::optional<std::pair<QString, QString>> Transcription::catalogDiarizationModels()
{
    std::optional<QString> segmentation;
    std::optional<QString> embedding;
    for (const auto &row : DiarizationModelStore::catalog()) {
        // Refers to the result for the row's role, so the first row fills it and later rows of the
        // same role leave it alone.
        auto &slot = row.role == DiarizationModelStore::Role::segmentation ? segmentation : embedding;
        if (!slot)
            slot = QDir(ModelsFolder::whisperModelsDirectory()).filePath(row.file);
    }
    if (!segmentation || !embedding)
        return std::nullopt;
    return std::pair(*segmentation, *embedding);
}

std::optional<Diarization::Setup> Transcription::diarizationSetup() const
{
    const QString helper = platform::Paths::findHelper(QString::fromLatin1(Diarization::kHelperName));
    // An unset hook falls back to the catalogue. A hook that is set but gives nothing does not,
    // and then there is no setup.
    const auto models
        = m_noteSide.diarizationModels ? m_noteSide.diarizationModels() : catalogDiarizationModels();
    if (helper.isEmpty() || !models || !QFileInfo(models->first).isFile()
        || !QFileInfo(models->second).isFile())
        return std::nullopt;
    return Diarization::Setup { helper, models->first, models->second };
}

QString Transcription::shortMessage(const QString &message)
{
    QString m = message;
    m.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char('-'));
    // Trimmed before measuring, so that outer blanks do not use up the length.
    m = m.trimmed();
    // 140 characters pass unchanged; 141 become the first 139 and an ellipsis, which makes 140
    // again.
    if (m.size() >= 141)
        m = m.left(139) + QChar(0x2026);
    return m;
}

void Transcription::transcribeOpenNoteRecording()
{
    const std::optional<QString> note = m_context.note().openedFile();
    if (!note) {
        m_context.status().setText(L("Open a note first to transcribe."));
        return;
    }
    // The running recording is not compared with the open note, so one for another note blocks
    // this too.
    if (m_recording.recordingNote()) {
        m_context.status().setText(L("Stop the running recording first."));
        return;
    }
    const auto recording = m_noteSide.newestRecording ? m_noteSide.newestRecording(*note) : std::nullopt;
    if (!recording)
        return;
    // The token is searched in the file on disk, so the open note is saved before it is read.
    m_context.note().flushSave();
    const auto token
        = m_noteSide.lastTranscriptToken ? m_noteSide.lastTranscriptToken(readNote(*note)) : std::nullopt;
    // Without a given speaker count the note's attendee list decides, and false asks for no
    // replacement of an earlier section.
    transcribeRecording(*recording, *note, token, std::nullopt, false);
}

// The checks that can refuse a run come before the first change to the run tables, so a refusal
// leaves nothing to undo. Settings and note text are then read here into the request, so that the
// worker touches neither.
std::optional<quint64> Transcription::transcribeRecording(const QString &audio, const QString &note,
    const std::optional<QString> &token, std::optional<int> sprecher, bool ersetzen)
{
    const QString noteName = QFileInfo(note).completeBaseName();
    auto markBlock = [this, &token, &note](const QString &status) { mark(token, note, status); };
    // No placeholder is marked here, because the one in the note may belong to the run still
    // going.
    if (m_runningNotes.contains(note)) {
        m_context.status().setText(
            L("A transcript of “%@” is already being made — wait until it is done.", noteName));
        return std::nullopt;
    }
    const QString helper = helperPath();
    if (helper.isEmpty()) {
        m_context.status().setText(L("Transcription not possible: whisper-cli is missing — install it into "
                                     "libexec/mirvo beside the program or on PATH."));
        markBlock(L("Transcription not possible — whisper-cli missing"));
        return std::nullopt;
    }
    const std::optional<QString> model = activeModel();
    if (!model) {
        m_context.status().setText(L("No Whisper model — load one under Settings → “Transcription”, then "
                                     "File → “Transcribe recording”."));
        markBlock(L("No model loaded — Settings → Transcription"));
        return std::nullopt;
    }
    const Config &config = m_context.config();
    TranscriptionPipeline::Request request;
    request.audio = audio;
    request.model = *model;
    request.helper = helper;
    request.language = config.transcriptionLanguage.value_or(QStringLiteral("de"));
    request.prompt = config.transcriptionPrompt;
    request.diarize = config.diarizationEnabled.value_or(true);
    request.helperTimeoutMs = m_helperTimeoutMs;
    // The pointer stays valid because the worker's lambda holds the relay for as long as it runs.
    request.stop = &m_relay->stop;
    if (request.diarize) {
        // May stay empty; the run then goes on and yields a transcript without speaker labels.
        request.diarization = diarizationSetup();
        // A count given by the caller wins over the attendee list.
        if (sprecher) {
            request.speakers = sprecher;
        } else {
            const QStringList names = SpeakerAttribution::attendees(readNote(note));
            // Three names give an expected count of 3; a single name or none leaves the count
            // open.
            if (names.size() >= 2)
                request.speakers = int(names.size());
        }
    }

    m_context.status().setText(L("Transcription running (%@) …", QFileInfo(*model).completeBaseName()));
    const quint64 runId = m_nextRun++;
    m_runningNotes.insert(note, runId);
    std::shared_ptr<WorkJournal::Entry> journal;
    // Without a token there is no placeholder to find again after a crash, hence no entry.
    if (token)
        journal = WorkJournal::begin({ WorkJournal::Kind::transcription, note, *token, {} });
    // The step starts empty, which showRun takes as still preparing.
    m_runs[runId] = RunView { noteName, AudioFiles::duration(audio), std::nullopt, note, token, journal };
    showRun(runId);

    // The text and speakerLabelled are filled in by finishRun, the time taken by the worker.
    Insertion insertion { {}, note, audio, token, *model, 0, false, ersetzen };
    // Counted before the pool gets the task, so that waitIdle also waits for a run that has not
    // begun.
    m_relay->enter();
    // Captured by value, the relay as a shared pointer, because the worker may outlive this object
    // when the wait at the end runs out of time.
    workers().start([relay = m_relay, request, runId, token, noteName, insertion]() mutable {
        // Signs the worker off on each way out of the lambda. Declared first and so destroyed
        // last, it does this after the outcome is posted: a waitIdle that ends in time has the
        // outcomes queued.
        struct Leave
        {
            Relay &relay;
            ~Leave() { relay.leave(); }
        } leave { *relay };
        // A run that was still queued when the flag was set ends here, before it makes a file.
        if (relay->stop)
            return;
        auto report = [&relay, &token, &noteName, runId](TranscriptionPipeline::Step step) {
            relay->post([runId, token, noteName, step](Transcription &part) {
                part.showStep(runId, noteName, step);
                emit part.runStepped(runId, token, step);
            });
        };
        // Started on the worker, so the wait for a free pool thread is not part of the run's time.
        QElapsedTimer clock;
        clock.start();
        try {
            const auto result = TranscriptionPipeline::runPipeline(request, report);
            // Milliseconds become seconds: 92500 gives 92.5.
            insertion.took = double(clock.elapsed()) / 1000.0;
            // Queued ahead of the result, so that the card changes to inserting before finishRun
            // is called.
            report({ TranscriptionPipeline::Step::Kind::Inserting, 0 });
            relay->post([runId, result, insertion](Transcription &part) {
                part.finishRun(runId, insertion.note, result, {}, insertion);
            });
        } catch (const TranscriptionError &error) {
            // The insertion goes along on failure as well, because finishRun takes the
            // placeholder's token from it.
            relay->post([runId, message = error.message, insertion](Transcription &part) {
                part.finishRun(runId, insertion.note, std::nullopt, message, insertion);
            });
        }
    });
    // Reports are queued to this thread, so the caller holds the id before the first of them is
    // handled.
    return runId;
}

// The step is kept even when another run has the card, so that showRun can later pick up where
// this one stands.
void Transcription::showStep(quint64 runId, const QString &, TranscriptionPipeline::Step step)
{
    const auto run = m_runs.find(runId);
    if (run == m_runs.end())
        return;
    run->second.step = step;
    if (runId == m_shownRun)
        m_progress.update(toStage(step));
}

// The run has to be in m_runs, since at throws for an unknown id.
void Transcription::showRun(quint64 runId)
{
    m_shownRun = runId;
    const RunView &view = m_runs.at(runId);
    m_progress.start(view.noteName, view.audioSeconds);
    if (view.step)
        m_progress.update(toStage(*view.step));
}

// Settles a run in a fixed order: tables, card, note, signal. The run leaves the tables first, so
// that code reached through the note side or a signal already finds the note free for a new run.
void Transcription::finishRun(quint64 runId, const QString &note,
    std::optional<TranscriptionPipeline::Result> result, const QString &failure, const Insertion &insertion)
{
    // Ended with the program already (endRuns): its placeholder says so.
    const auto run = m_runs.find(runId);
    if (run == m_runs.end())
        return;
    // The journal lets go of the run once its outcome is in the note.
    const std::shared_ptr<WorkJournal::Entry> journal = run->second.journal;
    // A note that is not listed gives 0, which is no run's id. The comparison also keeps an entry
    // that belongs to another run.
    if (m_runningNotes.value(note) == runId)
        m_runningNotes.remove(note);
    m_runs.erase(runId);
    if (m_shownRun == runId) {
        // Another note's run still going takes the card over; the newest first.
        m_shownRun = 0;
        // The map is ordered by id: if run 7 ends while 3 and 5 go on, the card moves to 5.
        if (m_runs.empty())
            m_progress.clear();
        else
            showRun(m_runs.rbegin()->first);
    }
    if (result) {
        Insertion done = insertion;
        done.text = result->text;
        done.speakerLabelled = result->speakerLabelled;
        if (m_noteSide.insertTranscript)
            m_noteSide.insertTranscript(done);
    } else {
        const QString m = shortMessage(failure);
        m_context.status().setText(L("Transcription failed: %@ — the recording stays in place.", m));
        mark(insertion.token, note, L("Transcription failed: %@ — File → “Transcribe recording”", m));
    }
    emit runEnded(runId, result.has_value());
}

// Gathers what the prompt needs without starting a run; reassign takes the result back together
// with the typed count.
std::optional<Transcription::ReassignRequest> Transcription::prepareReassign()
{
    const std::optional<QString> note = m_context.note().openedFile();
    if (!note) {
        m_context.status().setText(L("Open a note first to transcribe."));
        return std::nullopt;
    }
    if (m_recording.recordingNote()) {
        m_context.status().setText(L("Stop the running recording first."));
        return std::nullopt;
    }
    // An unset setting is not equal to false and so counts as on, as in transcribeRecording.
    if (m_context.config().diarizationEnabled == false || !diarizationSetup()) {
        m_context.status().setText(
            L("Speaker identification is off or its models are missing — Settings → Transcription."));
        return std::nullopt;
    }
    const auto recording = m_noteSide.newestRecording ? m_noteSide.newestRecording(*note) : std::nullopt;
    if (!recording)
        return std::nullopt;
    m_context.note().flushSave();
    const QString text = readNote(*note);
    // Without the hook the section counts as missing, and there is nothing to replace.
    if (!m_noteSide.hasTranscriptSection || !m_noteSide.hasTranscriptSection(*recording, text)) {
        m_context.status().setText(
            L("No transcript of “%@” found in this note.", QFileInfo(*recording).fileName()));
        return std::nullopt;
    }
    return ReassignRequest { *recording, *note, SpeakerAttribution::defaultSpeakerCount(text) };
}

void Transcription::reassign(const ReassignRequest &request, const QString &typedCount)
{
    const auto count = SpeakerAttribution::parseSpeakerCount(typedCount);
    if (!count) {
        m_context.status().setText(L("Enter a number of speakers between 1 and 20."));
        return;
    }
    // Works on the paths in the request, so the note need not be the open one any longer. Without
    // a token no placeholder line changes and no journal entry is begun; true makes the new
    // transcript replace the old section.
    transcribeRecording(request.recording, request.note, std::nullopt, count, true);
}

} // namespace mirvo
