#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace mirvo {

// A read-modify-write of a whole note that never overwrites a save made by another program in
// between: just before the file is replaced its stamp (modification time, size, inode) is
// compared with the one read, and on a difference the note is read again and the change redone.
class NoteRewrite
{
public:
    NoteRewrite() = delete;

    static constexpr int kAttempts = 5;

    struct Outcome
    {
        bool readable = false; // false: the note could not be read as UTF-8; nothing happened
        bool changed = false; // the transform changed the text and it was written
        QString text; // the text written (or the unchanged text)
        std::optional<QString> error; // the write failed, or the note kept changing
    };

    static Outcome apply(const QString &path, const std::function<QString(const QString &)> &transform);

    // Runs after the read and before the replace; tests change the file there.
    static void setBeforeReplaceHookForTesting(std::function<void()> hook);
};

} // namespace mirvo
