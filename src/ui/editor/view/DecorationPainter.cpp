/*
 * Draws the boxes, lines, pills and symbols that accompany a note's text, taking what to draw from
 * the BlockDecor on the text blocks and where to draw it from their layouts. paint() narrows the
 * document to the blocks the clip needs, then sends that span through a fixed series of passes,
 * where a later pass lies on top of an earlier one. A box over several blocks is found by walking
 * to neighbours with matching decor, and the pass remembers the position it has reached so that
 * the box is not drawn again for its other blocks. Edges, colours and fold state come in with the
 * Frame.
 */
#include "ui/editor/view/DecorationPainter.h"

#include "ui/editor/BlockDecor.h"
#include "ui/editor/BlockGeometry.h"
#include "ui/editor/BoxLayoutLog.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace mirvo {

namespace {

// Null for a block without user data and for an invalid block, so callers test the result. The
// cast is unchecked: another kind of user data on a block would be misread here.
const BlockDecor *decorOf(const QTextBlock &b)
{
    // Every user data the editor puts on a block is a BlockDecor.
    return static_cast<const BlockDecor *>(b.userData());
}

// In document coordinates. A null rectangle stands for a block that is hidden or has no lines yet,
// and callers test for it.
QRectF blockRect(const QTextBlock &b)
{
    if (!b.isVisible())
        return {};
    const QTextLayout *layout = b.layout();
    if (!layout || layout->lineCount() == 0)
        return {};
    return layout->boundingRect().translated(layout->position());
}

// The starting block itself is not tested, so the caller must know that it belongs. Hidden blocks
// count like visible ones, which keeps a folded stretch in one run.
template<typename Test> QTextBlock firstOfRun(QTextBlock b, Test &&test)
{
    for (QTextBlock prev = b.previous(); prev.isValid(); prev = prev.previous()) {
        const BlockDecor *d = decorOf(prev);
        if (!d || !test(*d))
            break;
        b = prev;
    }
    return b;
}

template<typename Test> QTextBlock lastOfRun(QTextBlock b, Test &&test)
{
    for (QTextBlock next = b.next(); next.isValid(); next = next.next()) {
        const BlockDecor *d = decorOf(next);
        if (!d || !test(*d))
            break;
        b = next;
    }
    return b;
}

// An invalid stroke colour leaves the outline out; drawCallout() uses this.
void roundedBox(QPainter &p, const QRectF &r, double radius, const QColor &fill, const QColor &stroke)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, fill);
    if (stroke.isValid())
        p.strokePath(path, QPen(stroke, 1));
}

// One line of the box-layout log: where the box starts against the line above it.
void logBox(const QTextBlock &first, const QRectF &box)
{
    // Hidden blocks are passed over, so that the gap is measured against the line actually seen
    // above the box.
    QTextBlock before = first.previous();
    while (before.isValid() && !before.isVisible())
        before = before.previous();
    double usedBottom = 0;
    double fragmentBottom = 0;
    // Stays -1 when the block sets no bottom margin of its own, which tells that case from a
    // margin of 0.
    double spacing = -1;
    QString text;
    if (before.isValid() && before.layout() && before.layout()->lineCount() > 0) {
        const QTextLayout *layout = before.layout();
        const QTextLine line = layout->lineAt(0);
        usedBottom = layout->position().y() + line.y() + line.height();
        fragmentBottom = usedBottom + before.blockFormat().bottomMargin();
        if (before.blockFormat().hasProperty(QTextFormat::BlockBottomMargin))
            spacing = before.blockFormat().bottomMargin();
        text = before.text().left(24);
    }
    // The last figure is negative when the box reaches into the line above: with that line ending
    // at 100 and a transcript's rows starting at 104, the box starts at 96 and the gap is -4.0.
    BoxLayoutLog::write(
        QString::asprintf("[kasten] zeichne Kasten ab Zeichen %d: Oberkante %.1f · Zeile davor „%s“ "
                          "Text-Unterkante %.1f, Fragment-Unterkante %.1f, spacing %.0f · Luft %.1f",
            first.position(), box.top(), qUtf8Printable(text), usedBottom, fragmentBottom, spacing,
            box.top() - usedBottom));
}

} // namespace

// Both ends are included, and last must not come before first, or the walk runs on to the end of
// the document. Hidden blocks add nothing, so a folded stretch is as high as its visible lines;
// with none visible the result is null.
QRectF DecorationPainter::rows(const QTextBlock &first, const QTextBlock &last)
{
    QRectF united;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        const QRectF r = blockRect(b);
        if (!r.isNull())
            united = united.isNull() ? r : united.united(r);
        if (b == last)
            break;
    }
    return united;
}

// Edges at 40 and 640 with rows from 100 to 160 give a box from 28 to 652 across and from 92 to
// 168 down.
QRectF DecorationPainter::transcriptBox(const QRectF &rows, const Frame &f)
{
    return QRectF(f.leftEdge - 12, rows.top() - 8, f.rightEdge - f.leftEdge + 24, rows.height() + 16);
}

namespace {

double firstLineTop(const QTextBlock &b)
{
    const QTextLayout *tl = b.layout();
    if (!tl || tl->lineCount() == 0)
        return tl ? tl->position().y() : 0;
    return tl->position().y() + tl->lineAt(0).y();
}

} // namespace

// The span may start above the clip and end one visible block below it. There is no span when the
// document has no block from the clip's top on, or when the first one already lies at or below
// blocksEndAt.
std::optional<DecorationPainter::Span> DecorationPainter::blocksIn(
    const QTextDocument &doc, const QRectF &clip, const Frame &f)
{
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    if (!layout)
        return std::nullopt;
    QTextBlock begin = BlockGeometry::firstBlockFrom(doc, clip.top(), f.leftEdge);
    // A box that began above the clip still counts from its first line, so step back over every
    // block the boxes of the first visible one reach into.
    if (const BlockDecor *d = decorOf(begin);
        d && (d->transcript || d->codeBlock || d->callout.isValid() || !d->pipes.isEmpty()))
        begin = firstOfRun(begin, [](const BlockDecor &x) {
            // Code blocks, callouts and tables are drawn from the first block their pass meets, so
            // a span starting inside one would put its top edge in the wrong place. The test
            // accepts a mix of kinds, which at most makes the span longer.
            return x.transcript || x.codeBlock || x.callout.isValid() || !x.pipes.isEmpty();
        });
    QTextBlock end;
    for (QTextBlock b = begin; b.isValid(); b = b.next()) {
        if (b.isVisible() && firstLineTop(b) >= f.blocksEndAt)
            break;
        // Set before the clip test, so the first visible block below the clip is still included:
        // its box can start above its rows, 8 higher for a transcript, and so reach into the clip.
        end = b;
        const QRectF r = layout->blockBoundingRect(b);
        if (b.isVisible() && r.top() > clip.bottom())
            break;
    }
    if (!end.isValid())
        return std::nullopt;
    return Span { begin, end };
}

// Visits the span from top to bottom, both ends included, and skips blocks without decor. A
// callback may look past the span's end, as lastOfRun() does to give a box its full height.
template<typename Fn> void DecorationPainter::eachDecorated(const Span &span, Fn &&fn)
{
    for (QTextBlock b = span.first; b.isValid(); b = b.next()) {
        if (const BlockDecor *d = decorOf(b))
            fn(b, *d);
        if (b == span.last)
            break;
    }
}

void DecorationPainter::paint(QPainter &p, const QTextDocument &doc, const QRectF &clip, const Frame &f)
{
    const std::optional<Span> span = blocksIn(doc, clip, f);
    if (!span)
        return;
    // The passes leave their own pen, font and antialiasing behind, so the caller's painter state
    // is saved around them.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    drawTranscripts(p, *span, f);
    drawCodeBlocksAndCallouts(p, *span, f);
    drawRules(p, *span, f);
    drawPillsAndChips(p, *span, f);
    drawTableGrids(p, *span, f);
    drawSymbols(p, *span, f);
    p.restore();
}

// Each transcript is drawn once, over its whole extent.
void DecorationPainter::drawTranscripts(QPainter &p, const Span &span, const Frame &f)
{
    // Holds the position just after the last transcript drawn: one whose last block starts at 180
    // with length 21 sets it to 201, and its remaining blocks are passed over.
    int drawnUntil = -1;
    eachDecorated(span, [&](const QTextBlock &b, const BlockDecor &d) {
        if (!d.transcript || b.position() < drawnUntil)
            return;
        auto in = [](const BlockDecor &x) { return x.transcript; };
        const QTextBlock first = firstOfRun(b, in);
        const QTextBlock last = lastOfRun(b, in);
        drawnUntil = last.position() + last.length();
        drawTranscript(p, first, last, f);
    });
}

void DecorationPainter::drawTranscript(
    QPainter &p, const QTextBlock &first, const QTextBlock &last, const Frame &f)
{
    const QRectF lines = rows(first, last);
    if (lines.isNull())
        return;
    const QRectF box = transcriptBox(lines, f);
    // A transcript at the very start of the note has no line above to measure against.
    if (BoxLayoutLog::isOn() && first.position() > 0)
        logBox(first, box);
    QPainterPath path;
    path.addRoundedRect(box, 14, 14);
    p.fillPath(path, f.colors.surfaceSubtle);
    p.save();
    // The clip makes the 3 wide stripe follow the rounded corners, within any clip already set. It
    // is dropped again before the outline, half of whose width lies outside the path.
    p.setClipPath(path, Qt::IntersectClip);
    p.fillRect(QRectF(box.left(), box.top(), 3, box.height()), f.colors.palette.coral);
    p.restore();
    p.strokePath(path, QPen(withAlpha(f.colors.palette.slate, 0.35), 1));

    if (!f.sections)
        return;
    const int start = first.position();
    // The section's index is also its key in f.expanded, so both must refer to the same list. The
    // section is the one whose half-open range holds the start of the transcript's first block.
    for (int i = 0; i < f.sections->size(); ++i) {
        const TextRange s = f.sections->at(i);
        if (start < s.location || start >= s.end())
            continue;
        const bool open = f.expanded && f.expanded->contains(i);
        QFont font = p.font();
        font.setPointSizeF(13);
        font.setWeight(QFont::DemiBold);
        const QString marker = open ? QStringLiteral("\u25BE") : QStringLiteral("\u25B8");
        const QFontMetricsF m(font);
        p.setFont(font);
        p.setPen(f.colors.palette.slate);
        // The marker ends 10 before the right edge: with the edge at 652 and a marker 9 wide it
        // starts at 633. drawText() takes the baseline, so the ascent is added to the 7 of room at
        // the top.
        p.drawText(
            QPointF(box.right() - m.horizontalAdvance(marker) - 10, box.top() + 7 + m.ascent()), marker);
        break;
    }
}

// Code blocks and callouts, per stretch of blocks, in one walk so that where they meet the one
// further down lies on top.
void DecorationPainter::drawCodeBlocksAndCallouts(QPainter &p, const Span &span, const Frame &f)
{
    // Two separate marks, because a block carrying both kinds of decor gets both boxes, and
    // finishing one must not suppress the other.
    int codeUntil = -1;
    int calloutUntil = -1;
    eachDecorated(span, [&](const QTextBlock &b, const BlockDecor &d) {
        if (d.codeBlock && b.position() >= codeUntil) {
            const QTextBlock last = lastOfRun(b, [](const BlockDecor &x) { return x.codeBlock; });
            codeUntil = last.position() + last.length();
            drawCodeBlock(p, b, last, f);
        }
        if (d.callout.isValid() && b.position() >= calloutUntil) {
            const QColor c = d.callout;
            // The stretch ends where the colour changes: touching callouts of different colours
            // get a box each, while those of the same colour share one.
            const QTextBlock last = lastOfRun(b, [c](const BlockDecor &x) { return x.callout == c; });
            calloutUntil = last.position() + last.length();
            drawCallout(p, b, last, c, f);
        }
    });
}

void DecorationPainter::drawCodeBlock(
    QPainter &p, const QTextBlock &first, const QTextBlock &last, const Frame &f)
{
    const QRectF r = rows(first, last);
    if (r.isNull())
        return;
    const QRectF box(f.leftEdge, r.top() - 1, f.rightEdge - f.leftEdge, r.height() + 2);
    roundedBox(p, box, 6, withAlpha(f.colors.quaternaryFill, 0.1), withAlpha(f.colors.separator, 0.6));
}

void DecorationPainter::drawCallout(
    QPainter &p, const QTextBlock &first, const QTextBlock &last, const QColor &color, const Frame &f)
{
    const QRectF r = rows(first, last);
    if (r.isNull())
        return;
    const QRectF box(f.leftEdge, r.top() - 3, f.rightEdge - f.leftEdge, r.height() + 6);
    roundedBox(p, box, 6, withAlpha(color, 0.1), QColor());
    p.fillRect(QRectF(box.left(), box.top(), 3, box.height()), withAlpha(color, 0.85));
}

// On the caret line the rule's own characters show instead.
void DecorationPainter::drawRules(QPainter &p, const Span &span, const Frame &f)
{
    eachDecorated(span, [&](const QTextBlock &b, const BlockDecor &d) {
        if (!d.divider)
            return;
        // Both block numbers are included, so a range of 4 to 6 leaves out the rules of blocks 4,
        // 5 and 6. Without a range all rules in the span are drawn.
        if (f.caretBlocks && b.blockNumber() >= f.caretBlocks->first
            && b.blockNumber() <= f.caretBlocks->second)
            return;
        const QRectF r = blockRect(b);
        if (r.isNull())
            return;
        p.setPen(QPen(f.colors.separator, 1));
        const double y = std::floor(r.center().y()) + 0.5;
        p.drawLine(QPointF(f.leftEdge, y), QPointF(f.rightEdge, y));
    });
}

// The pills behind drawing embeds and the boxes of chips, in the order of their runs.
void DecorationPainter::drawPillsAndChips(QPainter &p, const Span &span, const Frame &f)
{
    eachDecorated(span, [&](const QTextBlock &b, const BlockDecor &d) {
        for (const DecorRun &run : d.runs) {
            if (run.kind != DecorRun::drawing && run.kind != DecorRun::chip)
                continue;
            for (QRectF r : BlockGeometry::runRects(b, run.start, run.length)) {
                // A chip this narrow has practically nothing to frame, yet the side padding would
                // still make a box up to 11 wide.
                if (run.kind == DecorRun::chip && r.width() <= 1)
                    continue;
                // A rectangle from 100 to 120 is cut to 117 and then grows by 2 both ways, giving
                // 98 to 119. The minimum of 2 keeps a very low one from turning negative.
                r.setHeight(std::max(r.height() - 3, 2.0));
                if (run.kind == DecorRun::chip) {
                    r.adjust(-5, -2, 5, 2);
                    roundedBox(p, r, 5, withAlpha(run.color, 0.12), withAlpha(run.color, 0.55));
                } else {
                    r.adjust(0, -2, 0, 2);
                    roundedBox(p, r, 5, withAlpha(f.colors.purple, 0.12), withAlpha(f.colors.purple, 0.55));
                }
            }
        }
    });
}

// One grid per table, on whole pixels.
void DecorationPainter::drawTableGrids(QPainter &p, const Span &span, const Frame &f)
{
    // Antialiasing stays off after this pass, so drawSymbols() has to turn it on again.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(f.colors.separator, 1));
    int tableUntil = -1;
    eachDecorated(span, [&](const QTextBlock &b, const BlockDecor &d) {
        if (d.pipes.isEmpty() || b.position() < tableUntil)
            return;
        QList<QRectF> rowRects;
        QTextBlock row = b;
        for (; row.isValid(); row = row.next()) {
            const BlockDecor *rd = decorOf(row);
            if (!rd || rd->pipes.isEmpty())
                break;
            for (const DecorRun &run : rd->runs) {
                if (run.kind != DecorRun::tableRow)
                    continue;
                // A run may yield several rectangles; they are joined so that a row counts once
                // and no line is drawn through its middle.
                QRectF united;
                for (const QRectF &r : BlockGeometry::runRects(row, run.start, run.length))
                    united = united.isNull() ? r : united.united(r);
                if (!united.isNull())
                    rowRects.append(united);
            }
            // Moves on for rows without a rectangle too, so that the table is not started again
            // from its next row.
            tableUntil = row.position() + row.length();
        }
        if (rowRects.isEmpty())
            return;
        QRectF grid = rowRects.first();
        for (const QRectF &r : rowRects)
            grid = grid.united(r);
        grid.adjust(-3, -2, 3, 2);
        p.drawLine(QPointF(grid.left(), grid.top()), QPointF(grid.right(), grid.top()));
        p.drawLine(QPointF(grid.left(), grid.bottom()), QPointF(grid.right(), grid.bottom()));
        for (int i = 1; i < rowRects.size(); ++i) {
            // The line lies midway between two rows, on a whole coordinate: a bottom of 120 and a
            // next top of 125 give 122.5, rounded to 123.
            const double y = std::round((rowRects[i - 1].bottom() + rowRects[i].top()) / 2);
            p.drawLine(QPointF(grid.left(), y), QPointF(grid.right(), y));
        }
        const QTextLayout *tl = b.layout();
        if (!tl || tl->lineCount() == 0)
            return;
        // The columns are taken from the table's first row alone and drawn over the full height,
        // so they fit the other rows only where those place their pipes at the same x.
        for (int pipe : decorOf(b)->pipes) {
            const QTextLine line = tl->lineForTextPosition(pipe);
            if (!line.isValid())
                continue;
            const double x = std::round(line.cursorToX(pipe) + tl->position().x());
            p.drawLine(QPointF(x, grid.top()), QPointF(x, grid.bottom()));
        }
    });
}

// The symbols over the room their hidden characters keep.
void DecorationPainter::drawSymbols(QPainter &p, const Span &span, const Frame &f)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    eachDecorated(span, [&](const QTextBlock &b, const BlockDecor &d) {
        const QTextLayout *tl = b.layout();
        if (!tl || !b.isVisible())
            return;
        for (const DecorRun &run : d.runs) {
            if (run.kind != DecorRun::symbols)
                continue;
            const QTextLine line = tl->lineForTextPosition(run.start);
            if (!line.isValid())
                continue;
            p.setFont(run.font);
            p.setPen(run.color.isValid() ? run.color : f.colors.bodyText);
            // Uses the text line's ascent, not the symbol font's, so that the symbol sits on the
            // same baseline as the text around it. The point is relative to the layout, whose
            // position is added when drawing.
            const QPointF at(line.cursorToX(run.start), line.y() + line.ascent());
            p.drawText(at + tl->position(), run.text);
        }
    });
}

} // namespace mirvo
