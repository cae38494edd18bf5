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
        // The error is that the file changed again before every replace.
        bool keptChanging = false;
    };

    // What a missing file is to the rewrite: a note still to be created, or an error like any
    // other failed read.
    enum class Missing { Absent, Error };

    // A file that exists but cannot be read as UTF-8 is an error, never replaced. The transform may
    // throw; the file is then left as it is and the exception passes through.
    static Result apply(const QString &path, const Transform &transform, Missing missing = Missing::Absent);

    // Called after the read and before the replace; tests change the file behind the writer's back.
    static void setBeforeReplaceHookForTesting(std::function<void()> hook);
};

} // namespace mirvo
