#include "ui/editor/view/FullStyling.h"

#include "ui/editor/MarkdownStyler.h"
#include "ui/editor/StyledText.h"
#include "ui/editor/StylerFonts.h"
#include "ui/editor/TranscriptSections.h"
#include "ui/editor/view/LineEnds.h"
#include "ui/editor/view/StyleProjection.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace mirvo {

namespace {

// Hidden markup and the characters under painted symbols are transparent text in the editor. A
// PDF keeps transparent text as text, which a reader would find, copy and read aloud; drawn as
// outlines (transparent too) they leave nothing behind but their room.
void outlineHiddenRuns(QTextDocument &doc)
{
    const QPen none(QColor(Qt::transparent), 0);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextLayout *layout = b.layout();
        if (!layout)
            continue;
        QList<QTextLayout::FormatRange> formats = layout->formats();
        bool changed = false;
        for (QTextLayout::FormatRange &r : formats) {
            const QBrush fg = r.format.foreground();
            if (fg.style() == Qt::SolidPattern && fg.color().alpha() == 0) {
                r.format.setTextOutline(none);
                changed = true;
            }
        }
        if (changed)
            layout->setFormats(formats);
    }
}

} // namespace

QSet<int> FullStyling::load(QTextDocument &doc, const QString &raw, const Options &options)
{
    const QString text = LineEnds::split(raw).text;
    doc.setUndoRedoEnabled(false);
    doc.setDefaultFont(StylerFonts::baseFont());
    doc.setPlainText(text);

    QSet<int> expanded;
    const qsizetype sections = TranscriptSections::cached(text).size();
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
    outlineHiddenRuns(doc);
    return expanded;
}

} // namespace mirvo
