#pragma once

#include "core/text/TextRange.h"

#include <QList>
#include <QString>

namespace mirvo {

// The line-by-line reading behind TranscriptSections, resumable at any line start whose state is
// known: closed, or open in a section whose previous line held text. After a line with text the
// whole state is whether a section is open and where it began, which is what lets the memo pick
// up a rescan mid-text and stop it as soon as it agrees with the last reading again.
class TranscriptScanner
{
public:
    struct Section
    {
        TextRange range;
        // The start of the line whose reading closed the section (the text's length when the
        // text ended it): the reading is inside the section at the line starts in
        // (range.location, closedAt].
        qsizetype closedAt = 0;
    };

    explicit TranscriptScanner(const QString &text);

    // Resumes inside the section begun at `start`, after a line with text that ended at
    // `contentEnd`.
    void resumeOpen(qsizetype start, qsizetype contentEnd);
    // Reads the line starting at `pos` and returns the next line's start.
    qsizetype readLine(qsizetype pos);
    // Closes the open section at the text's end.
    void finish();

    bool isOpen() const { return m_open; }
    qsizetype openStart() const { return m_start; }
    // Whether the last line read held more than blanks.
    bool lastLineHadText() const { return m_blanks == 0; }
    QList<Section> &sections() { return m_sections; }

private:
    void close(qsizetype at);

    const QString &m_text;
    QList<Section> m_sections;
    bool m_open = false;
    qsizetype m_start = 0;
    qsizetype m_end = 0;
    int m_blanks = 0;
};

} // namespace mirvo
