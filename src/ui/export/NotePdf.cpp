#include "ui/export/NotePdf.h"

#include "ui/editor/view/DecorationPainter.h"
#include "ui/editor/view/EditorColors.h"
#include "ui/editor/view/FullStyling.h"
#include "ui/export/PdfLinePainter.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <cmath>
#include <limits>

namespace mirvo {

namespace {

// The resolution the document lays its fonts out at when no paint device is set, the one the
// editor itself uses: the widths the styling measures (table columns, substituted symbols) then
// match the layout. The PDF is written at the same resolution, so that the symbols the
// decorations draw come out in the same sizes as the text around them.
int layoutDpi()
{
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return int(std::round(screen->logicalDotsPerInchY()));
    return 100;
}

} // namespace

QList<double> NotePdf::pageStarts(const QTextDocument &doc, double pageHeight)
{
    QList<double> starts { 0 };
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextLayout *layout = b.layout();
        if (!layout || !b.isVisible())
            continue;
        const double top = layout->position().y();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const double lineTop = top + line.y();
            const double lineBottom = lineTop + line.height();
            if (lineBottom - starts.last() > pageHeight && lineTop > starts.last())
                starts.append(lineTop);
        }
    }
    return starts;
}

std::optional<QByteArray> NotePdf::renderPDF(const QString &markdown, bool liveRender)
{
    const int dpi = layoutDpi();
    const double unit = dpi / 72.0; // layout units per point
    const EditorColors colors = EditorColors::light();

    QTextDocument doc;
    QTextFrameFormat frame = doc.rootFrame()->frameFormat();
    frame.setMargin(0);
    doc.rootFrame()->setFrameFormat(frame);
    doc.setTextWidth(kColumnWidth * unit);
    FullStyling::Options options;
    options.environment.palette = colors.palette;
    options.liveRender = liveRender;
    const QSet<int> expanded = FullStyling::load(doc, markdown, options);
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    if (!layout)
        return std::nullopt;
    // Lays the document out.
    const double height = layout->documentSize().height();
    const QList<double> starts = pageStarts(doc, kPageHeight * unit);

    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(dpi);
        QPageLayout page(QPageSize(QPageSize::A4), QPageLayout::Portrait,
            QMarginsF(kMarginLeftRight, kMarginTopBottom, kMarginLeftRight, kMarginTopBottom),
            QPageLayout::Point);
        page.setMode(QPageLayout::FullPageMode);
        writer.setPageLayout(page);
        writer.setCreator(QStringLiteral("Mirvo"));

        QPainter p;
        if (!p.begin(&writer))
            return std::nullopt;
        DecorationPainter::Frame decor;
        decor.leftEdge = 0;
        decor.rightEdge = doc.textWidth();
        decor.colors = colors;
        // No sections: the fold markers are controls of the screen, not part of the note.
        decor.expanded = &expanded;
        // Line by line, each on its page only: text outside a clip is still text in a PDF, and a
        // line drawn into the margin of the next page would be read twice.
        QTextBlock block = doc.begin();
        for (qsizetype i = 0; i < starts.size(); ++i) {
            if (i > 0)
                writer.newPage();
            const double top = starts[i];
            const double bottom = i + 1 < starts.size() ? starts[i + 1] : std::max(height, top) + 1;
            // The page's slice of the document, wide enough for the boxes drawn beside the text.
            const QRectF slice(-kMarginLeftRight * unit, top, kPaperWidth * unit, bottom - top);
            p.save();
            p.translate(kMarginLeftRight * unit, kMarginTopBottom * unit - top);
            p.setClipRect(slice);
            decor.blocksEndAt = i + 1 < starts.size() ? bottom : std::numeric_limits<double>::infinity();
            DecorationPainter::paint(p, doc, slice, decor);
            p.setPen(colors.bodyText);
            for (; block.isValid(); block = block.next()) {
                const QTextLayout *lines = block.layout();
                if (!lines || !block.isVisible() || lines->lineCount() == 0)
                    continue;
                const QPointF at = lines->position();
                if (at.y() + lines->lineAt(0).y() >= bottom)
                    break; // the next page's
                for (int l = 0; l < lines->lineCount(); ++l) {
                    const QTextLine line = lines->lineAt(l);
                    const double y = at.y() + line.y();
                    if (y >= top && y < bottom)
                        PdfLinePainter::draw(p, *lines, line, at, colors.bodyText);
                }
                // A paragraph that goes on onto the next page is taken up again there.
                if (at.y() + lines->lineAt(lines->lineCount() - 1).y() >= bottom)
                    break;
            }
            p.restore();
        }
        if (!p.end())
            return std::nullopt;
    }
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

} // namespace mirvo
