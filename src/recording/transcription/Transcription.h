#pragma once

#include "recording/notes/WorkJournal.h"
#include "recording/transcription/Diarization.h"
#include "recording/transcription/TranscriptionPipeline.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace mirvo {

class RecordingSlot;
class StateContext;
class TranscriptionProgress;

// Transcribing a note's recording: whether it can run at all, which speech model, and the run
// itself on a worker thread whose reports reach the main thread in the order they were made. One
// run per note at a time; every report carries its run's id, so that a late result never lands on
// another run's note or progress.
class Transcription : public QObject
{
    Q_OBJECT
public:
    enum class Gap { HelperMissing, ModelMissing };

    // A finished transcript, for the note side to write.
    struct Insertion
    {
        QString text;
        QString note;
        QString audio;
        std::optional<QString> token;
        QString model;
        double took = 0; // seconds the run took
        bool speakerLabelled = false;
        bool ersetzen = false; // replace the recording's transcript section
    };

    // What the note side does with recordings and transcripts; filled by the owner.
    struct NoteSide
    {
        // The newest recording beside the note; none after saying why on the status line.
        std::function<std::optional<QString>(const QString &note)> newestRecording;
        std::function<std::optional<QString>(const QString &noteText)> lastTranscriptToken;
        // Rewrites the note's placeholder line of the token (nothing without a token).
        std::function<void(const std::optional<QString> &token, const QString &note, const QString &status)>
            markTranscriptBlock;
        std::function<void(const Insertion &)> insertTranscript;
        // Whether the note holds a transcript section of the recording.
        std::function<bool(const QString &recording, const QString &noteText)> hasTranscriptSection;
        // The segmentation and embedding model files; empty: the catalogue's files in the models
        // folder.
        std::function<std::optional<std::pair<QString, QString>>()> diarizationModels;
    };

    // What "Reassign speakers…" asks the user about.
    struct ReassignRequest
    {
        QString recording;
        QString note;
        int defaultCount = 2;
    };

    Transcription(StateContext &context, RecordingSlot &recording, TranscriptionProgress &progress,
        NoteSide noteSide, QObject *parent = nullptr);
    ~Transcription() override;

    // File → "Transcribe recording": the newest recording of the open note.
    void transcribeOpenNoteRecording();
    // Starts a run and gives its id; none when it cannot start (the status line says why).
    std::optional<quint64> transcribeRecording(const QString &audio, const QString &note,
        const std::optional<QString> &token, std::optional<int> sprecher, bool ersetzen);

    std::optional<Gap> transcriptionGap() const;
    std::optional<QString> activeModel() const;
    static std::optional<QString> preferredModel();
    static QString helperPath();
    std::optional<Diarization::Setup> diarizationSetup() const;
    // The first segmentation and the first embedding model of the catalogue, in the models folder.
    static std::optional<std::pair<QString, QString>> catalogDiarizationModels();
    bool isTranscribing(const QString &note) const { return m_runningNotes.contains(note); }

    // The checks before the speaker count prompt; none after saying on the status line why not.
    std::optional<ReassignRequest> prepareReassign();
    // The count the user typed: transcribes again with it, replacing the transcript.
    void reassign(const ReassignRequest &request, const QString &typedCount);

    // The failure text as the status line and the placeholder show it: one line, no underscores,
    // at most 140 characters.
    static QString shortMessage(const QString &message);

    // A helper's deadline for every run started from now on (tests); none: from the recording.
    void setHelperTimeout(std::optional<int> ms) { m_helperTimeoutMs = ms; }

    // The program quits: every run's helper is ended, the runs' temporary files removed, and each
    // run's placeholder says the transcription was interrupted. Waits a few seconds at most for
    // the workers; a run started afterwards ends at once. Also done when the part goes.
    void endRuns();

signals:
    // On the main thread, in the order the run made them. `token` names the note's recording box.
    void runStepped(quint64 runId, const std::optional<QString> &token, TranscriptionPipeline::Step step);
    void runEnded(quint64 runId, bool succeeded);
    // A placeholder line of `note` was given a new status by this part (a failure, a gap, an end).
    void placeholderMarked(const std::optional<QString> &token, const QString &note, const QString &status);

private:
    struct Relay;
    void finishRun(quint64 runId, const QString &note, std::optional<TranscriptionPipeline::Result> result,
        const QString &failure, const Insertion &insertion);
    void showStep(quint64 runId, const QString &noteName, TranscriptionPipeline::Step step);

    StateContext &m_context;
    RecordingSlot &m_recording;
    TranscriptionProgress &m_progress;
    NoteSide m_noteSide;
    std::shared_ptr<Relay> m_relay;
    // What the card would show of each running run, so that it can show another when one ends.
    struct RunView
    {
        QString noteName;
        std::optional<double> audioSeconds;
        std::optional<TranscriptionPipeline::Step> step; // none while preparing
        QString note;
        std::optional<QString> token;
        // Kept while the run goes on, so that a start after a crash finds its placeholder.
        std::shared_ptr<WorkJournal::Entry> journal;
    };
    void mark(const std::optional<QString> &token, const QString &note, const QString &status);
    void showRun(quint64 runId);

    QHash<QString, quint64> m_runningNotes;
    std::map<quint64, RunView> m_runs;
    quint64 m_nextRun = 1;
    // The run whose job the progress card shows.
    quint64 m_shownRun = 0;
    std::optional<int> m_helperTimeoutMs;
};

} // namespace mirvo
