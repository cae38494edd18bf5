#pragma once

#include <QList>
#include <QRectF>
#include <QTextBlock>

class QTextDocument;

namespace mirvo {

// Where the laid-out text of the editor's blocks lies, in document coordinates: what the painter
// draws behind and what the mouse hits.
class BlockGeometry
{
public:
    BlockGeometry() = delete;

    // Where a run of a block shows, one rectangle per line it reaches.
    static QList<QRectF> runRects(const QTextBlock &block, int start, int length);
    // The first laid-out block that starts at or above `top`, found without laying out the note
    // below the shown part. `leftEdge` is the text's left edge.
    static QTextBlock firstBlockFrom(const QTextDocument &doc, double top, double leftEdge);
};

} // namespace mirvo
