#pragma once

#include <QList>
#include <QString>

namespace mirvo {

// A note's text as the editor holds it: one block per line, every line end written as "\n", and
// beside it the terminator each line had in the file. The editor document cannot keep "\r\n" or
// "\r" (it turns every one of them into a block break), so the terminators are remembered here
// and written back on the way out: what is saved is what was loaded plus the user's edits.
class LineEnds
{
public:
    LineEnds() = delete;

    enum Kind : int {
        lf = 0,
        crlf = 1,
        cr = 2,
        paragraph = 3, // U+2029
    };

    struct Split
    {
        QString text; // line ends as "\n"
        QList<int> ends; // one Kind per line end, in order
        int dominant = lf; // the first line end of the file; new lines get it
    };

    static Split split(const QString &raw);
    static QString terminator(int kind);
    // The terminators joined back in; `ends` shorter than the line count uses `fallback`.
    static QString join(const QString &text, const QList<int> &ends, int fallback);
};

} // namespace mirvo
