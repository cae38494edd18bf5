#pragma once

#include "core/text/TextRange.h"
#include "ui/editor/BlockDecor.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <initializer_list>
#include <optional>

class QTextDocument;

namespace mirvo {

class EditorSurface;

// Where the editor's clickable parts lie: the runs the styler marked (boxes, chips, wikilinks,
// links, drawings) and the fold zones right of transcript headings, in viewport coordinates.
// Reads the layout only; the hand-cursor rectangles are kept until a restyle or a scroll, so that
// moving the mouse never restyles or lays out the note.
class EditorHits
{
public:
    explicit EditorHits(const EditorSurface &view);

    struct Hit
    {
        ClickRun::Kind kind;
        TextRange range; // document positions
        QString value;
    };
    struct FoldZone
    {
        int index;
        QRectF zone;
    };

    // The first kind, in the order given, whose run under the point is hit (its rectangles grown
    // by 3 left and right and 2 above and below).
    std::optional<Hit> clickableHit(QPointF point, std::initializer_list<ClickRun::Kind> kinds) const;
    // The rectangles a range of the text occupies, one per line it reaches.
    QList<QRectF> occupiedRects(TextRange range) const;
    // Whether the point lies within a laid-out line (not beside the text's end below it).
    bool pointIsOnTextLine(QPointF point) const;
    // The caret position a click at the point gives.
    qsizetype insertionIndex(QPointF point) const;
    QList<FoldZone> transcriptFoldZones() const;
    const QList<QRectF> &currentHandRects() const;
    bool overHand(QPointF point) const;
    // The run of a kind holding a document position, and the first one of the position's line.
    std::optional<Hit> runAt(qsizetype pos, ClickRun::Kind kind) const;
    std::optional<Hit> firstRunOfLine(qsizetype pos, ClickRun::Kind kind) const;

    static QRectF grown(const QRectF &r) { return r.adjusted(-3, -2, 3, 2); }

private:
    QPointF scroll() const;

    const EditorSurface &m_view;
    // What the hand rectangles were built for: the document, the restyle count, the scroll
    // position and size.
    mutable QList<QRectF> m_hand;
    mutable const QTextDocument *m_builtDocument = nullptr;
    mutable int m_builtRestyles = -1;
    mutable QPointF m_builtScroll;
    mutable QSize m_builtSize;
};

} // namespace mirvo
