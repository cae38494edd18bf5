#include "ui/export/PdfLinePainter.h"

#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>

namespace mirvo {

namespace {

bool isTransparent(const QTextCharFormat &f)
{
    const QBrush fg = f.foreground();
    return fg.style() == Qt::SolidPattern && fg.color().alpha() == 0;
}

// Whether a font's glyphs are coloured pictures (bitmaps or layers), as colour emoji fonts' are.
// The PDF writer knows outlines only and leaves such glyphs out. Asked once per face.
bool isColourFont(const QRawFont &font)
{
    static QHash<QString, bool> known;
    const QString key = font.familyName() + u'\n' + font.styleName();
    if (const auto it = known.constFind(key); it != known.cend())
        return *it;
    bool colour = false;
    for (const char *table : { "CBLC", "sbix", "COLR" })
        colour = colour || !font.fontTable(table).isEmpty();
    known.insert(key, colour);
    return colour;
}

// Draws a run of coloured glyphs as a picture, made at several times the layout's resolution so
// that it stays sharp when printed or zoomed. `run`'s positions are relative to `origin`.
void drawAsPicture(QPainter &p, const QGlyphRun &run, QPointF origin)
{
    constexpr double scale = 4;
    QGlyphRun big = run;
    QRawFont font = run.rawFont();
    font.setPixelSize(font.pixelSize() * scale);
    big.setRawFont(font);
    QList<QPointF> positions = run.positions();
    for (QPointF &g : positions)
        g *= scale;
    big.setPositions(positions);
    // The run's bounds were the layout's, at the small size and its own places: measured anew.
    big.setBoundingRect(QRectF());
    const QRect bounds = big.boundingRect().toAlignedRect();
    if (bounds.isEmpty())
        return;
    QImage picture(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawGlyphRun(-QPointF(bounds.topLeft()), big);
    }
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(origin + QPointF(bounds.topLeft()) / scale, QSizeF(bounds.size()) / scale), picture);
    p.restore();
}

} // namespace

void PdfLinePainter::draw(
    QPainter &p, const QTextLayout &layout, const QTextLine &line, QPointF at, const QColor &text)
{
    const int lineStart = line.textStart();
    const int lineEnd = lineStart + line.textLength();
    if (lineEnd <= lineStart)
        return;

    QList<QTextLayout::FormatRange> formats = layout.formats();
    std::stable_sort(
        formats.begin(), formats.end(), [](const auto &a, const auto &b) { return a.start < b.start; });

    // The pieces of the line in order: each format's range, and the plain stretches between them.
    struct Piece
    {
        int start;
        int end;
        const QTextCharFormat *format;
    };
    QList<Piece> pieces;
    int pos = lineStart;
    for (const QTextLayout::FormatRange &r : std::as_const(formats)) {
        const int from = std::max(r.start, pos);
        const int to = std::min(r.start + r.length, lineEnd);
        if (to <= from)
            continue;
        if (from > pos)
            pieces.append({ pos, from, nullptr });
        pieces.append({ from, to, &r.format });
        pos = to;
        if (pos >= lineEnd)
            break;
    }
    if (pos < lineEnd)
        pieces.append({ pos, lineEnd, nullptr });

    const QRectF box = line.rect().translated(at);
    for (const Piece &piece : std::as_const(pieces)) {
        if (piece.format && isTransparent(*piece.format))
            continue;
        if (piece.format && piece.format->background().style() != Qt::NoBrush) {
            const double x1 = line.cursorToX(piece.start);
            const double x2 = line.cursorToX(piece.end);
            // Aligned to whole pixels as QTextLine::draw does, so both cover the same rows.
            p.fillRect(
                QRectF(at.x() + std::min(x1, x2), box.top(), std::abs(x2 - x1), box.height()).toAlignedRect(),
                piece.format->background());
        }
        const QBrush fg = piece.format ? piece.format->foreground() : QBrush();
        p.setPen(fg.style() == Qt::NoBrush ? QPen(text, 0) : QPen(fg, 0));
        for (QGlyphRun run : line.glyphRuns(piece.start, piece.end - piece.start)) {
            // QPainter draws a run's strike-out and underline from the point it is given, not
            // from its first glyph: make the glyphs relative to the first one and draw from there.
            QList<QPointF> positions = run.positions();
            if (positions.isEmpty())
                continue;
            const QPointF origin = positions.first();
            for (QPointF &g : positions)
                g -= origin;
            run.setPositions(positions);
            if (isColourFont(run.rawFont()))
                drawAsPicture(p, run, at + origin);
            else
                p.drawGlyphRun(at + origin, run);
        }
    }
}

} // namespace mirvo
