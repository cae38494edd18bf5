#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace mirvo {

// A read-modify-write of a whole note that never overwrites a save made by another program in
// between: just before the new text replaces the file, the file must still be the one that was read
// (same modification time, size and inode, or still absent); otherwise it is read again and the
// change made anew, a few times, before the write is given up.
class NoteRewrite
{
public:
    NoteRewrite() = delete;

    // Gets the note's text, or no value when the file does not exist; returns the new text, or no
    // value to leave the file as it is.
    using Transform = std::function<std::optional<QString>(const std::optional<QString> &current)>;

    struct Result
    {
        bool written = false;
        // The error's description; none on success and when the transform left the file alone.
        std::optional<QString> error;
        // The text the file holds afterwards (the one written, or the one read when nothing was).
        QString text;
    };

    // A file that exists but cannot be read as UTF-8 is an error, never replaced.
    static Result apply(const QString &path, const Transform &transform);

    // Called after the read and before the replace; tests change the file behind the writer's back.
    static void setBeforeReplaceHookForTesting(std::function<void()> hook);
};

} // namespace mirvo
