#pragma once

#include <QString>

#include <vector>

namespace mirvo {

// A three-way merge of texts line by line, the way version control merges: the changes that one
// side made to the common base are taken over into the other. Lines keep their own endings, so a
// note with CRLF lines stays as it was.
class LineMerge
{
public:
    LineMerge() = delete;

    struct MineLine
    {
        // Where the line (or what the other side put in its place) begins in the merged text, in
        // UTF-16 code units.
        qsizetype start = 0;
        // The line itself is in the merged text.
        bool kept = true;
    };

    struct Result
    {
        QString text;
        // Both sides changed the same lines; there the merged text holds "mine".
        bool conflicts = false;
        // One entry per line of "mine".
        std::vector<MineLine> mineLines;

        // A position in "mine" carried over into `text`: on the same line when it is kept, else at
        // the start of what replaced it.
        qsizetype carry(const QString &mine, qsizetype position) const;
    };

    // The changes from `base` to `theirs` applied to `mine`. Lines that only one side changed take
    // that side's version; lines that both sides inserted next to an unchanged stretch are all
    // kept; where both changed the same lines, `mine` is kept and the result says so.
    static Result merge(const QString &base, const QString &mine, const QString &theirs);
};

} // namespace mirvo
