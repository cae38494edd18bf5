/*
 * Ties points in the viewport to the click runs kept with each text block, in both directions. A
 * point becomes a caret position, the position picks a run in its block's BlockDecor, and the
 * run's rectangles then confirm or refuse the hit. Qt's layout works in document coordinates and
 * callers in viewport ones, so the scroll offset is added to points going in and subtracted from
 * rectangles coming out. The hand rectangles take the opposite path, from the shown blocks to
 * their runs, and are cached together with the state they were built for.
 */
#include "ui/editor/input/EditorHits.h"

#include "ui/editor/BlockGeometry.h"
#include "ui/editor/EditorSurface.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>

namespace mirvo {

namespace {

// Null for a block without user data, which callers must check. The cast is unchecked, so it
// relies on BlockDecor being the only user data set on this document's blocks.
const BlockDecor *decorOf(const QTextBlock &b)
{
    return static_cast<const BlockDecor *>(b.userData());
}

bool carriesValue(const ClickRun &run)
{
    // A wikilink or link without target is no link; boxes and chips are one by themselves.
    return (run.kind != ClickRun::wikilink && run.kind != ClickRun::link) || !run.value.isEmpty();
}

} // namespace

EditorHits::EditorHits(const EditorSurface &view)
    : m_view(view)
{ }

QPointF EditorHits::scroll() const
{
    return { double(m_view.textEdit().horizontalScrollBar()->value()),
        double(m_view.textEdit().verticalScrollBar()->value()) };
}

// The point is rounded to whole pixels and stays in viewport coordinates, as cursorForPosition
// applies the scroll offset itself.
qsizetype EditorHits::insertionIndex(QPointF point) const
{
    return m_view.textEdit().cursorForPosition(point.toPoint()).position();
}

std::optional<EditorHits::Hit> EditorHits::runAt(qsizetype pos, ClickRun::Kind kind) const
{
    const QTextDocument *doc = m_view.textEdit().document();
    // characterCount() includes the closing paragraph separator: for "abc" it is 4, and only
    // positions 0 to 2 hold a character that a run could cover.
    if (pos < 0 || pos >= doc->characterCount() - 1)
        return std::nullopt;
    const QTextBlock block = doc->findBlock(int(pos));
    const BlockDecor *decor = decorOf(block);
    if (!decor)
        return std::nullopt;
    const int at = int(pos) - block.position();
    for (const ClickRun &run : decor->clicks) {
        // Runs count from their block's start and are half-open: start 2 with length 3 covers 2, 3
        // and 4. The hit carries document positions instead.
        if (run.kind == kind && run.length > 0 && at >= run.start && at < run.start + run.length)
            return Hit { kind, { block.position() + run.start, run.length }, run.value };
    }
    return std::nullopt;
}

std::optional<EditorHits::Hit> EditorHits::firstRunOfLine(qsizetype pos, ClickRun::Kind kind) const
{
    const QTextDocument *doc = m_view.textEdit().document();
    // One position more than runAt admits, since a caret at the very end of the note still belongs
    // to a line.
    if (pos < 0 || pos >= doc->characterCount())
        return std::nullopt;
    const QTextBlock block = doc->findBlock(int(pos));
    const BlockDecor *decor = decorOf(block);
    if (!decor)
        return std::nullopt;
    std::optional<Hit> first;
    for (const ClickRun &run : decor->clicks) {
        // The order of the runs is not relied on: the smallest start wins, and the earlier entry
        // on a tie.
        if (run.kind == kind && (!first || block.position() + run.start < first->range.location))
            first = Hit { kind, { block.position() + run.start, run.length }, run.value };
    }
    return first;
}

QList<QRectF> EditorHits::occupiedRects(TextRange range) const
{
    QList<QRectF> out;
    if (range.length <= 0)
        return out;
    const QTextDocument *doc = m_view.textEdit().document();
    const QPointF offset = scroll();
    for (QTextBlock b = doc->findBlock(int(range.location)); b.isValid() && b.position() < range.end();
         b = b.next()) {
        const int start = int(std::max<qsizetype>(range.location - b.position(), 0));
        // The block's length counts its separator, which has no glyph, hence the -1. With "hello"
        // at 0 and "world" at 6, a range of 6 from 3 gives 3 to 5 in the first block and 0 to 3 in
        // the second.
        const int end = int(std::min<qsizetype>(range.end() - b.position(), b.length() - 1));
        // Nothing is left in an empty block, or where the range touches only the separator.
        if (end <= start)
            continue;
        for (const QRectF &r : BlockGeometry::runRects(b, start, end - start)) {
            if (!r.isEmpty())
                out.append(r.translated(-offset));
        }
    }
    return out;
}

std::optional<EditorHits::Hit> EditorHits::clickableHit(
    QPointF point, std::initializer_list<ClickRun::Kind> kinds) const
{
    const QTextDocument *doc = m_view.textEdit().document();
    if (doc->isEmpty())
        return std::nullopt;
    // The caret position lies between two characters: the glyph under the point is the one
    // before or the one after it, and the rectangles decide.
    const qsizetype pos = insertionIndex(point);
    // Kinds form the outer loop, so an earlier kind wins even when a later one holds the nearer
    // character. At the note's start the second candidate is -1, which runAt turns away.
    for (ClickRun::Kind kind : kinds) {
        for (qsizetype candidate : { pos, pos - 1 }) {
            const auto hit = runAt(candidate, kind);
            if (!hit)
                continue;
            for (const QRectF &r : occupiedRects(hit->range)) {
                if (grown(r).contains(point))
                    return hit;
            }
        }
    }
    return std::nullopt;
}

bool EditorHits::pointIsOnTextLine(QPointF point) const
{
    const QTextDocument *doc = m_view.textEdit().document();
    if (doc->isEmpty())
        return false;
    const QPointF inDoc = point + scroll();
    // Below the last line the hit test answers the last position, whose line ends above the
    // point; asking for the last block's place instead would lay out the whole note.
    const QTextCursor c = m_view.textEdit().cursorForPosition(point.toPoint());
    const QTextBlock block = c.block();
    const QTextLayout *layout = block.layout();
    if (!layout || !block.isVisible())
        return false;
    const QTextLine line = layout->lineForTextPosition(c.position() - block.position());
    if (!line.isValid())
        return false;
    const double top = layout->position().y() + line.y();
    // Only the height is tested, so a point right of the text on the same line counts. The lower
    // edge is excluded, so that it belongs to the next line.
    return inDoc.y() >= top && inDoc.y() < top + line.height();
}

QList<EditorHits::FoldZone> EditorHits::transcriptFoldZones() const
{
    QList<FoldZone> out;
    const QList<TextRange> &sections = m_view.transcriptSections();
    const QTextDocument *doc = m_view.textEdit().document();
    if (sections.isEmpty() || doc->isEmpty())
        return out;
    const QPointF offset = scroll();
    const double right = m_view.textEdit().viewport()->width();
    // A heading below the shown part has no zone on the screen, and asking for its place would lay
    // out the note down to it: a transcript at the end of a long note on every click.
    const QTextBlock lastShown
        = m_view.textEdit().cursorForPosition(QPoint(0, m_view.textEdit().viewport()->height())).block();
    const int shownEnd = lastShown.position() + lastShown.length();
    for (int i = 0; i < sections.size(); ++i) {
        // Skipped rather than ending the loop, so the sections need not be sorted; the zone keeps
        // the index i of its section.
        if (sections[i].location >= shownEnd)
            continue;
        const QTextBlock heading = doc->findBlock(int(sections[i].location));
        if (!heading.isValid() || !heading.isVisible())
            continue;
        const QRectF box = doc->documentLayout()->blockBoundingRect(heading).translated(-offset);
        const QList<QRectF> rects = occupiedRects({ heading.position(), heading.length() - 1 });
        // Starting at the box's left edge still gives a heading without text rectangles a zone.
        double textEnd = box.left();
        for (const QRectF &r : rects)
            textEnd = std::max(textEnd, r.right());
        // With the text ending at 180, a box from 100 of height 24 and a viewport 600 wide, the
        // zone starts at 186, 92 and measures 414 by 32: it reaches 8 above the heading and ends
        // at its bottom.
        const QRectF zone(textEnd + 6, box.top() - 8, right - (textEnd + 6), box.height() + 8);
        if (zone.width() > 0)
            out.append({ i, zone });
    }
    return out;
}

// The reference points into the cache, whose contents the next rebuild replaces. The rectangles
// are stored in viewport coordinates, which is why the scroll position is part of what is
// compared.
const QList<QRectF> &EditorHits::currentHandRects() const
{
    const QPointF at = scroll();
    const QSize size = m_view.textEdit().viewport()->size();
    const QTextDocument *doc = m_view.textEdit().document();
    // Another tab's document comes back laid out and styled as it was left, without a restyle.
    if (m_builtDocument == doc && m_builtRestyles == m_view.restyleCount() && m_builtScroll == at
        && m_builtSize == size)
        return m_hand;
    m_hand.clear();
    // Noted before the early return below, so that an empty document counts as built too.
    m_builtDocument = doc;
    m_builtRestyles = m_view.restyleCount();
    m_builtScroll = at;
    m_builtSize = size;
    if (doc->isEmpty())
        return m_hand;
    const QRectF visible(at, QSizeF(size));
    const double leftEdge = doc->rootFrame()->frameFormat().leftMargin();
    QTextBlock b = BlockGeometry::firstBlockFrom(*doc, at.y(), leftEdge);
    for (; b.isValid(); b = b.next()) {
        if (!b.isVisible())
            continue;
        const QRectF box = doc->documentLayout()->blockBoundingRect(b);
        // Blocks run from top to bottom, so the first one below the viewport ends the walk before
        // anything further down is asked for its place.
        if (box.top() > visible.bottom())
            break;
        const BlockDecor *decor = decorOf(b);
        if (!decor)
            continue;
        // Drawings open on a click too, but keep the arrow.
        for (const ClickRun &run : decor->clicks) {
            if (run.kind == ClickRun::taskMeta || run.kind == ClickRun::drawing || !carriesValue(run))
                continue;
            for (const QRectF &r : BlockGeometry::runRects(b, run.start, run.length)) {
                if (!r.isEmpty())
                    m_hand.append(grown(r.translated(-at)));
            }
        }
    }
    // Already in viewport coordinates and added without growing, so the hand shows on the same
    // area that EditorMouse::click tests.
    for (const FoldZone &z : transcriptFoldZones())
        m_hand.append(z.zone);
    return m_hand;
}

bool EditorHits::overHand(QPointF point) const
{
    const QList<QRectF> &rects = currentHandRects();
    return std::any_of(rects.cbegin(), rects.cend(), [&](const QRectF &r) { return r.contains(point); });
}

} // namespace mirvo
