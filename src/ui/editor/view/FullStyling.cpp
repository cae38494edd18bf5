/*
 * Replaces a document's text, styles a separate copy of it, and then carries the resulting block
 * formats over to the document. The normalised text serves the document, the section count and the
 * styler alike, so their offsets agree.
 */
#include "ui/editor/view/FullStyling.h"

#include "core/markdown/LineEnds.h"
#include "core/markdown/TranscriptSections.h"
#include "ui/editor/MarkdownStyler.h"
#include "ui/editor/StyledText.h"
#include "ui/editor/StylerFonts.h"
#include "ui/editor/view/StyleProjection.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace mirvo {

QSet<int> FullStyling::load(QTextDocument &doc, const QString &raw, const Options &options)
{
    const QString text = LineEnds::split(raw).text;
    // Loading and formatting leave no undo steps; undo stays off afterwards.
    doc.setUndoRedoEnabled(false);
    doc.setDefaultFont(StylerFonts::baseFont());
    doc.setPlainText(text);

    QSet<int> expanded;
    const qsizetype sections = TranscriptSections::cached(text).size();
    // Sections are known by their index, so three of them give the set 0, 1, 2.
    for (int i = 0; i < sections; ++i)
        expanded.insert(i);

    const qsizetype n = text.size();
    const TextRange all { 0, n };
    StyledText styled(text);
    // An empty caret after the last character overlaps no markup: nothing stays raw.
    const std::optional<TextRange> caret
        = options.liveRender ? std::optional(TextRange { n, 0 }) : std::nullopt;
    MarkdownStyler::applyStyling(styled, caret, std::nullopt, expanded, options.environment);
    const auto changes = StyleProjection::project(doc, styled, all, all);

    // Grouping the format changes in one edit block lets the document report them as a single
    // change instead of one per block.
    QTextCursor c(&doc);
    c.beginEditBlock();
    for (const auto &change : changes) {
        const QTextBlock b = doc.findBlockByNumber(change.blockNumber);
        if (!b.isValid())
            continue;
        c.setPosition(b.position());
        c.setBlockFormat(change.format);
    }
    c.endEditBlock();
    return expanded;
}

} // namespace mirvo
