#pragma once

#include "core/config/Result.h"
#include "core/tasks/VaultTask.h"

#include <QList>
#include <QString>

#include <functional>

namespace mirvo {

// The one writer of task lines: the console commands, the window's task edits and the calendar's
// changes all replace task lines through it. A batch rewrites each of its notes once, with all of
// that note's changed lines in one guarded replace.
class TaskLineWriter
{
public:
    TaskLineWriter() = delete;

    // Who reads a changed line's error: the console is told to run `mirvo sync` again, the window
    // to try again (it reads the note afresh meanwhile).
    enum class Reader { console, window };
    // Where a line is looked for: only at its index (it must still read as the task's raw line
    // there), or, when it is not there any more, also at the first other line that reads as it
    // (lines inserted or removed above it since the index was built moved it).
    enum class Find { atIndex, orByText };

    struct Edit
    {
        VaultTask task;
        QString newLine;
    };
    enum class Outcome { written, lineNotFound, writeFailed };
    struct LineResult
    {
        Outcome outcome = Outcome::writeFailed;
        // Why the line was not written; empty when it was.
        QString message;
        // Where the line stood when it was written; -1 otherwise.
        int lineIndex = -1;
        bool ok() const { return outcome == Outcome::written; }
    };
    // A note the batch rewrote: its text as written (without a byte-order mark) and the edits
    // (places in the batch) that are in it.
    struct NoteWritten
    {
        QString file;
        QString text;
        QList<qsizetype> edits;
    };
    struct Result
    {
        QList<LineResult> lines; // one per edit, in the batch's order
        QList<NoteWritten> notes;
    };

    // Writes every edit; the notes in the order of their first edit, each read and rewritten once.
    // Edits of one line in one batch: the first wins, the others find no line. Nothing is thrown:
    // every edit has its result.
    static Result updateLines(const QList<Edit> &edits, Reader reader, Find find);

    // Replaces the task's line by `newLine`, only while that line still reads as the task's raw
    // line; every other byte of the note stays as it was. Fails when the line changed, and when
    // the file cannot be read or written.
    static Done updateLine(const VaultTask &task, const QString &newLine, Reader reader = Reader::console);

    // Called after the note was read and before it is replaced; tests use it to change the file
    // behind the writer's back. The writer is a NoteRewrite, and this is the same hook as
    // NoteRewrite's.
    static void setBeforeReplaceHookForTesting(std::function<void()> hook);
};

} // namespace mirvo
