#pragma once

#include "core/text/TextRange.h"
#include "ui/editor/StyledText.h"

#include <QList>
#include <QTextBlock>
#include <QTextBlockFormat>

class QTextDocument;

namespace mirvo {

// Puts a styled text onto the editor document without touching its characters or its undo
// history: the looks become the blocks' layout formats (as a syntax highlighter sets them),
// hidden markup a practically zero-width transparent run, substituted characters a transparent
// run as wide as the symbol painted over it, folded lines invisible blocks, and what the
// background painter draws the blocks' BlockDecor. Paragraph values are block formats, which the
// document can only change through its undo history; they are handed back for the caller to
// apply the way it sees fit.
class StyleProjection
{
public:
    StyleProjection() = delete;

    // The letter spacing (percent) that shrinks a run to nearly nothing; 0 would mean "unset".
    static constexpr double kHiddenSpacing = 0.02;

    struct BlockFormatChange
    {
        int blockNumber;
        QTextBlockFormat format;
    };

    // Projects the blocks that `lines` touches in full. Of the blocks between them and the edges
    // of `extent` (where a pass wrote beyond its range: callouts, spacing around transcripts)
    // only what the pass wrote there changes: the callout colour it continues and the spacing it
    // reserves beside a transcript, which never shrinks a block's margins nor touches its line
    // height. The text must equal the document's, with "\n" for every block break.
    static QList<BlockFormatChange> project(
        QTextDocument &doc, const StyledText &text, TextRange lines, TextRange extent);

    // The lines a styling pass wrote anything on: the styled range grown by what it reached.
    static TextRange writtenExtent(const StyledText &text, TextRange styled);

    static QTextBlockFormat blockFormat(
        const std::optional<ParagraphStyle> &style, const QTextBlockFormat &base);
    // The base with at least the spacing before and after that the style asks for.
    static QTextBlockFormat reserveSpacing(const ParagraphStyle &style, const QTextBlockFormat &base);
    static bool sameParagraph(const QTextBlockFormat &a, const QTextBlockFormat &b);
};

} // namespace mirvo
