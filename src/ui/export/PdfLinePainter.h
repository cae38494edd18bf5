#pragma once

#include <QColor>
#include <QPointF>

class QPainter;
class QTextLayout;
class QTextLine;

namespace mirvo {

// Draws one laid-out line for a PDF, leaving out the characters the editor keeps transparent
// (hidden markup, the stored characters under painted symbols). QTextLine::draw would write them
// into the PDF as invisible text, which a reader finds, copies and reads aloud; drawing them as
// empty outlines instead turns every one into a path and makes a long note's export slow and
// large. Here only the visible runs are drawn, as glyph runs at the places the layout gave them;
// runs of a colour font (emoji), which a PDF cannot hold as glyphs, are drawn as pictures.
class PdfLinePainter
{
public:
    PdfLinePainter() = delete;

    // `at` is where the layout's block sits (as for QTextLine::draw); `text` is the colour of
    // characters without a colour of their own.
    static void draw(
        QPainter &p, const QTextLayout &layout, const QTextLine &line, QPointF at, const QColor &text);
};

} // namespace mirvo
