#include "ui/export/PdfLinePainter.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

struct Look
{
    const char *name;
    int start;
    int length;
    QTextCharFormat format;
};

QTextCharFormat struck()
{
    QTextCharFormat f;
    f.setFontStrikeOut(true);
    return f;
}

QTextCharFormat coloured(QColor fg, QColor bg = {})
{
    QTextCharFormat f;
    f.setForeground(fg);
    if (bg.isValid())
        f.setBackground(bg);
    return f;
}

QTextCharFormat underlined()
{
    QTextCharFormat f;
    f.setFontUnderline(true);
    return f;
}

QTextCharFormat hidden()
{
    QTextCharFormat f;
    f.setForeground(QColor(Qt::transparent));
    return f;
}

// One line of text laid out with the given looks, drawn onto a white picture by `draw`.
template<typename Draw> QImage picture(const QString &text, const QList<Look> &looks, Draw &&draw)
{
    QTextLayout layout(text, QFont(QStringLiteral("DejaVu Sans"), 14));
    QList<QTextLayout::FormatRange> formats;
    for (const Look &l : looks)
        formats.append({ l.start, l.length, l.format });
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(600);
    layout.endLayout();
    QImage image(640, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    draw(p, layout, line, QPointF(20, 10));
    return image;
}

// Pixels that differ visibly; glyphs drawn as one run or as pieces can differ in a pixel's
// anti-aliasing at the joins, which nobody sees.
int differingPixels(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor ca = a.pixelColor(x, y);
            const QColor cb = b.pixelColor(x, y);
            if (std::abs(ca.red() - cb.red()) + std::abs(ca.green() - cb.green())
                    + std::abs(ca.blue() - cb.blue())
                > 96)
                ++n;
        }
    return n;
}

} // namespace

// Where nothing is hidden, the PDF's line looks exactly like the editor's own drawing of it:
// strike-outs and underlines over the right words, colours and backgrounds where they belong.
TEST(PdfLinePainter, DrawsVisibleTextLikeTheEditor)
{
    const QString text = QStringLiteral("plain words then gone and under");
    const QList<Look> looks { { "struck", 17, 4, struck() },
        { "coloured", 6, 5, coloured(Qt::red, Qt::yellow) }, { "underlined", 26, 5, underlined() } };
    const QImage editor = picture(
        text, looks, [](QPainter &p, QTextLayout &, QTextLine &line, QPointF at) { line.draw(&p, at); });
    const QImage pdf
        = picture(text, looks, [](QPainter &p, QTextLayout &layout, QTextLine &line, QPointF at) {
              PdfLinePainter::draw(p, layout, line, at, Qt::black);
          });
    EXPECT_LE(differingPixels(pdf, editor), 2);
}

// Hidden markup leaves only its room: the picture equals the editor's drawing of the same line,
// in which the markup is transparent.
TEST(PdfLinePainter, LeavesHiddenMarkupOut)
{
    const QString text = QStringLiteral("## Heading with ~~gone~~");
    const QList<Look> looks { { "marker", 0, 3, hidden() }, { "open", 16, 2, hidden() },
        { "struck", 18, 4, struck() }, { "close", 22, 2, hidden() } };
    const QImage editor = picture(
        text, looks, [](QPainter &p, QTextLayout &, QTextLine &line, QPointF at) { line.draw(&p, at); });
    const QImage pdf
        = picture(text, looks, [](QPainter &p, QTextLayout &layout, QTextLine &line, QPointF at) {
              PdfLinePainter::draw(p, layout, line, at, Qt::black);
          });
    EXPECT_LE(differingPixels(pdf, editor), 2);
}
