#pragma once

#include "core/tasks/VaultTask.h"

#include <QString>

#include <functional>

namespace mirvo {

// The one writer of single task lines: the console commands, the window's task edits and the
// calendar's changes all replace a task's line through it.
class TaskLineWriter
{
public:
    TaskLineWriter() = delete;

    // Replaces the task's line by `newLine`, only while that line still reads as the task's raw
    // line; every other byte of the note stays as it was. Throws QuorvelError when the line
    // changed, and when the file cannot be read or written.
    // Who reads a changed line's error: the console is told to run `mirvo sync` again, the window
    // to try again (it reads the note afresh meanwhile).
    enum class Reader { console, window };
    static void updateLine(const VaultTask &task, const QString &newLine, Reader reader = Reader::console);

    // Called after the note was read and before it is replaced; tests use it to change the file
    // behind the writer's back. The writer is a NoteRewrite, and this is the same hook as
    // NoteRewrite's.
    static void setBeforeReplaceHookForTesting(std::function<void()> hook);
};

} // namespace mirvo
