#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace mirvo {

// A whole-note read-modify-write that never silently overwrites a save made by another program
// (an editor on the same vault, a sync client) between our read and our replace: when the file is
// no longer the one that was read, the change is made again on what is there now.
class NoteRewrite
{
public:
    NoteRewrite() = delete;

    // How often the note is read again before the rewrite gives up.
    static constexpr int attempts = 5;

    // Reads the note as UTF-8 (no value when there is no file at the path yet), hands the text to
    // `change` and writes what it returns atomically, only while the note is still the one that was
    // read (same modification time, size and inode; still absent when it was absent). `change` may
    // run more than once and may throw to stop. Throws QuorvelError when the note exists but cannot
    // be read or is no UTF-8 text, when it cannot be written, and when it kept changing.
    static void apply(
        const QString &file, const std::function<QString(const std::optional<QString> &text)> &change);

    // Called after the note was read and the change made, just before it is replaced; tests use it
    // to save the file behind the writer's back.
    static void setBeforeReplaceHookForTesting(std::function<void()> hook);
};

} // namespace mirvo
