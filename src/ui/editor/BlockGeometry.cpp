#include "ui/editor/BlockGeometry.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace mirvo {

QList<QRectF> BlockGeometry::runRects(const QTextBlock &block, int start, int length)
{
    QList<QRectF> out;
    const QTextLayout *layout = block.layout();
    if (!layout || !block.isVisible())
        return out;
    const int end = start + length;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const int ls = line.textStart();
        const int le = ls + line.textLength();
        const int s = std::max(start, ls);
        const int e = std::min(end, le);
        if (e < s || (e == s && length > 0))
            continue;
        const double x1 = line.cursorToX(s);
        const double x2 = line.cursorToX(e);
        out.append(QRectF(std::min(x1, x2), line.y(), std::abs(x2 - x1), line.height())
                       .translated(layout->position()));
    }
    return out;
}

QTextBlock BlockGeometry::firstBlockFrom(const QTextDocument &doc, double top, double leftEdge)
{
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    // Above the first shown line the layout's hit test answers any hidden block (they all claim
    // the top), often one far down the note, and stepping back from there would lay out all of
    // the note above it: a clip that begins there starts at the note's start.
    QTextBlock first = doc.begin();
    while (first.isValid() && !first.isVisible())
        first = first.next();
    QTextBlock begin = doc.begin();
    if (first.isValid() && top > layout->blockBoundingRect(first).bottom()) {
        const int from = layout->hitTest(QPointF(leftEdge, top), Qt::FuzzyHit);
        begin = doc.findBlock(std::max(from, 0));
    }
    // Invisible blocks are laid out nowhere and may answer the hit test; step back to the first
    // laid-out block that starts at or above the clip.
    while (begin.previous().isValid() && (!begin.isVisible() || layout->blockBoundingRect(begin).top() > top))
        begin = begin.previous();
    return begin;
}

} // namespace mirvo
