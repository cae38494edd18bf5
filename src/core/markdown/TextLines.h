#pragma once

#include <QString>

namespace mirvo {

// Line bounds in a text whose lines end in "\n", as the styler's scans walk them.
class TextLines
{
public:
    TextLines() = delete;

    // Just past the line's "\n" (or the text's end) for the line holding `pos`.
    static qsizetype endAt(const QString &text, qsizetype pos)
    {
        const qsizetype nl = text.indexOf(u'\n', pos);
        return nl < 0 ? text.size() : nl + 1;
    }

    static qsizetype startAt(const QString &text, qsizetype pos)
    {
        if (pos <= 0)
            return 0;
        const qsizetype nl = text.lastIndexOf(u'\n', pos - 1);
        return nl < 0 ? 0 : nl + 1;
    }

    // The line's end without its trailing CR and LF characters.
    static qsizetype contentEnd(const QString &text, qsizetype start, qsizetype end)
    {
        while (end > start && (text.at(end - 1) == u'\n' || text.at(end - 1) == u'\r'))
            --end;
        return end;
    }
};

} // namespace mirvo
