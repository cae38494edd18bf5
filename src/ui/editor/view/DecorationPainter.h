#pragma once

#include "core/text/TextRange.h"
#include "ui/editor/view/EditorColors.h"

#include <QList>
#include <QRectF>
#include <QSet>

#include <optional>

class QPainter;
class QTextBlock;
class QTextDocument;

namespace mirvo {

// Paints what lies behind the editor's text, from the blocks' BlockDecor: transcript boxes with
// their fold markers, code blocks, callouts, rules, drawing pills, chips and table grids, and then
// the symbols drawn over the room their hidden characters keep. Coordinates are the document's.
class DecorationPainter
{
public:
    struct Frame
    {
        double leftEdge = 0; // the text column
        double rightEdge = 0;
        EditorColors colors;
        // Blocks of the caret line while live rendering is on: their rules are shown as text.
        std::optional<std::pair<int, int>> caretBlocks;
        const QList<TextRange> *sections = nullptr;
        const QSet<int> *expanded = nullptr;
    };

    static void paint(QPainter &p, const QTextDocument &doc, const QRectF &clip, const Frame &frame);

    // Where a run of a block shows, one rectangle per line it reaches, in document coordinates.
    static QList<QRectF> runRects(const QTextBlock &block, int start, int length);
    // The lines of the blocks from `first` to `last` that are laid out, united.
    static QRectF rows(const QTextBlock &first, const QTextBlock &last);
    // The box drawn around the transcript whose lines are `rows`.
    static QRectF transcriptBox(const QRectF &rows, const Frame &frame);
};

} // namespace mirvo
