#pragma once

#include "core/text/TextRange.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace mirvo {

class LanguageModelClient;
class RecordingSlot;
class StateContext;
class TranscriptNotes;

// Meeting minutes: the last transcript of a note condensed by the language model into topics,
// decisions and open items, written as a block directly above that transcript. Runs on demand for
// the open note (with status texts) or silently after a transcript was inserted (reporting to the
// transcription log). The model's answer arrives later on the main thread; the block is then
// placed into the note as it is at that moment, so edits made meanwhile are kept. One run per
// note at a time. Main thread.
class MeetingMinutes : public QObject
{
    Q_OBJECT
public:
    // The minutes text, or the model's error message.
    using Summarized = std::function<void(const std::optional<QString> &minutes, const QString &error)>;

    MeetingMinutes(StateContext &context, const RecordingSlot &recording, TranscriptNotes &notes,
        LanguageModelClient &model, QObject *parent = nullptr);

    // File → "Regenerate protocol": the minutes of the open note's last transcript.
    void regenerateProtocolForOpenNote();
    // After a transcript was inserted: the minutes when the language model is switched on and
    // available; otherwise the transcription log says they were skipped.
    void generateProtocolAfterTranscript(const QString &note);
    // One run for the note; `announce` shows its progress and outcome in the status line.
    void buildProtocol(const QString &note, bool announce);
    // One request for a source that fits, else one per piece and one that merges their answers.
    // The first error ends it.
    void summarizeTranscript(const QString &source, Summarized done);

    // Whether a run of the note waits for the model.
    bool isRunning(const QString &note) const;

private:
    struct Summary;
    void askNext(const std::shared_ptr<Summary> &summary);
    void finishRun(const QString &note, const QString &token, bool announce,
        const std::optional<QString> &minutes, const QString &error);
    // Writes the block into the note's current text; false after saying why on the status line.
    bool writeBlock(const QString &block, const QString &token, const QString &note);
    void say(bool announce, const QString &text) const;

    StateContext &m_context;
    const RecordingSlot &m_recording;
    TranscriptNotes &m_notes;
    LanguageModelClient &m_model;
    QSet<QString> m_running;
};

} // namespace mirvo
