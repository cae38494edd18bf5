#pragma once

#include "core/tasks/NoteRewrite.h"

#include <QString>

#include <functional>
#include <optional>

namespace mirvo {

class StateContext;

// The writes of recordings and transcripts into notes, on the main thread: the placeholder line's
// status, the finished transcript in place of its recording block, and finding a note's newest
// recording. Every write lands on the user's latest text (unsaved edits are saved first), never
// overwrites a save another program made meanwhile, and is shown in the open editor afterwards.
class TranscriptNotes
{
public:
    struct Hooks
    {
        // Starts the minutes of the note's new transcript; called last, after a transcript was
        // written. Without it nothing follows the transcript.
        std::function<void(const QString &note)> generateProtocolAfterTranscript;
    };

    explicit TranscriptNotes(StateContext &context);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // Rewrites the placeholder line of `token` with a new status; without a token, or when the
    // note no longer holds it, nothing is written.
    void markTranscriptBlock(const std::optional<QString> &token, const QString &note, const QString &status);
    // Replaces the line that holds the token's placeholder (its line break stays) by `line`. True
    // when the note was rewritten; false when it is unreadable, has no such placeholder, or could
    // not be written.
    bool rewriteTranscriptBlock(const QString &token, const QString &note, const QString &line);
    // The newest recording of the note: "X.m4a" or "X (n).m4a" beside "X.md", by modification
    // date. None, with a status saying what was expected, when there is none.
    std::optional<QString> neuesteAufnahme(const QString &note);
    // Writes a finished transcript into the note (see TranscriptPlacement), then refreshes the
    // editor and the index, deletes the recording when recordings are not kept, says so in the
    // status line and starts what follows a transcript. `took` is the run's length in seconds.
    void insertTranscript(const QString &text, const QString &note, const QString &audio,
        const std::optional<QString> &token, const std::optional<QString> &model, std::optional<double> took,
        bool speakerLabelled, bool ersetzen);

    // One read-modify-write of a note by this program (see NoteRewrite); when it wrote, the watcher
    // knows the write as its own and the open editor shows the result unless it holds newer edits.
    // Callers save the open note's edits first (OpenNote::saveBeforeRewrite).
    NoteRewrite::Result rewriteNote(
        const QString &note, const NoteRewrite::Transform &transform, NoteRewrite::Missing missing);

private:
    bool isOpen(const QString &note) const;

    StateContext &m_context;
    Hooks m_hooks;
};

} // namespace mirvo
