#pragma once

#include "core/text/TextRange.h"
#include "ui/editor/view/EditorColors.h"

#include <QList>
#include <QRectF>
#include <QSet>
#include <QTextBlock>

#include <limits>
#include <optional>

class QPainter;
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
        // Blocks whose first line begins at or below this height are left out: on a page of a
        // PDF they are the next page's, and their boxes' top edges would show at this page's foot.
        double blocksEndAt = std::numeric_limits<double>::infinity();
    };

    static void paint(QPainter &p, const QTextDocument &doc, const QRectF &clip, const Frame &frame);

private:
    // The blocks one paint looks at: from the first whose boxes reach into the clip to the last
    // that shows in it.
    struct Span
    {
        QTextBlock first;
        QTextBlock last;
    };
    static std::optional<Span> blocksIn(const QTextDocument &doc, const QRectF &clip, const Frame &f);
    // Calls fn(block, decor) for every block of the span that has a BlockDecor.
    template<typename Fn> static void eachDecorated(const Span &span, Fn &&fn);

    // The steps of paint, in drawing order: what comes later lies on top.
    static void drawTranscripts(QPainter &p, const Span &span, const Frame &f);
    static void drawTranscript(QPainter &p, const QTextBlock &first, const QTextBlock &last, const Frame &f);
    static void drawCodeBlocksAndCallouts(QPainter &p, const Span &span, const Frame &f);
    static void drawCodeBlock(QPainter &p, const QTextBlock &first, const QTextBlock &last, const Frame &f);
    static void drawCallout(
        QPainter &p, const QTextBlock &first, const QTextBlock &last, const QColor &color, const Frame &f);
    static void drawRules(QPainter &p, const Span &span, const Frame &f);
    static void drawPillsAndChips(QPainter &p, const Span &span, const Frame &f);
    static void drawTableGrids(QPainter &p, const Span &span, const Frame &f);
    static void drawSymbols(QPainter &p, const Span &span, const Frame &f);

    // The lines of the blocks from `first` to `last` that are laid out, united.
    static QRectF rows(const QTextBlock &first, const QTextBlock &last);
    // The box drawn around the transcript whose lines are `rows`.
    static QRectF transcriptBox(const QRectF &rows, const Frame &frame);
};

} // namespace mirvo
