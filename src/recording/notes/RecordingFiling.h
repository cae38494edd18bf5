#pragma once

#include <QString>

#include <variant>

namespace mirvo {

// Moving a finished recording from its temporary file to its place beside the note. The place is
// always a name no file holds: an existing recording is never overwritten, even when another file
// takes the chosen name between choosing it and moving onto it.
class RecordingFiling
{
public:
    RecordingFiling() = delete;

    // Why the move failed, as the file system said it.
    struct Failure
    {
        QString reason;
    };

    // The first free name beside the note: "X.m4a", then "X (2).m4a", "X (3).m4a", …
    static QString freeDestination(const QString &note);
    // Moves `temporary` to a free name beside the note; gives that name, or why the move failed,
    // in which case the temporary file stays where it is.
    static std::variant<QString, Failure> file(const QString &temporary, const QString &note);
};

} // namespace mirvo
