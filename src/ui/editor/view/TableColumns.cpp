#include "ui/editor/view/TableColumns.h"

#include <algorithm>

namespace mirvo {

namespace {

// Less room than this is not worth a format range of its own.
constexpr double kMinRoom = 0.01;

// Where each pipe of the row is drawn with the row's looks as they are.
QList<double> pipePositions(const TableColumns::Row &row, const QFont &font, const QTextOption &option)
{
    QTextLayout layout(row.text, font);
    layout.setTextOption(option);
    layout.setFormats(row.formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // One line, however wide: the editor's own wrapping is not the question here.
    if (line.isValid())
        line.setLineWidth(1e6);
    layout.endLayout();
    QList<double> xs;
    xs.reserve(row.pipes.size());
    for (int pipe : row.pipes)
        xs.append(line.isValid() ? line.cursorToX(pipe) : 0.0);
    return xs;
}

int rangeAt(const QList<QTextLayout::FormatRange> &formats, int offset)
{
    for (int i = 0; i < formats.size(); ++i) {
        if (offset >= formats[i].start && offset < formats[i].start + formats[i].length)
            return i;
    }
    return -1;
}

// Hidden markup shrinks to a tiny percentage; a font set whole brings 0, the unset spacing.
bool hidden(const QTextCharFormat &f)
{
    return f.hasProperty(QTextFormat::FontLetterSpacingType)
        && f.fontLetterSpacingType() == QFont::PercentageSpacing && f.fontLetterSpacing() > 0
        && f.fontLetterSpacing() < 1;
}

// Gives the character at `offset` `room` more advance: its format range is cut so that the
// character has one of its own.
void addRoom(QList<QTextLayout::FormatRange> &formats, int offset, double room)
{
    const int i = rangeAt(formats, offset);
    if (i < 0) {
        QTextCharFormat f;
        f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        f.setFontLetterSpacing(room);
        formats.append({ offset, 1, f });
        return;
    }
    const QTextLayout::FormatRange whole = formats[i];
    QTextCharFormat spaced = whole.format;
    const bool absolute = spaced.hasProperty(QTextFormat::FontLetterSpacingType)
        && spaced.fontLetterSpacingType() == QFont::AbsoluteSpacing;
    spaced.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    spaced.setFontLetterSpacing((absolute ? spaced.fontLetterSpacing() : 0.0) + room);
    QList<QTextLayout::FormatRange> parts;
    if (offset > whole.start)
        parts.append({ whole.start, offset - whole.start, whole.format });
    parts.append({ offset, 1, spaced });
    if (offset + 1 < whole.start + whole.length)
        parts.append({ offset + 1, whole.start + whole.length - offset - 1, whole.format });
    formats.remove(i);
    for (int k = 0; k < parts.size(); ++k)
        formats.insert(i + k, parts[k]);
}

// The last character before the pipe that is drawn with an advance of its own: hidden markup
// keeps its near-zero width. The previous pipe always qualifies.
int roomCarrier(const TableColumns::Row &row, int k)
{
    const int from = row.pipes[k - 1];
    for (int c = row.pipes[k] - 1; c > from; --c) {
        const int i = rangeAt(row.formats, c);
        if (i < 0 || !hidden(row.formats[i].format))
            return c;
    }
    return from;
}

} // namespace

void TableColumns::lineUp(QList<Row> &rows, const QFont &font, const QTextOption &option)
{
    QList<QList<double>> xs;
    xs.reserve(rows.size());
    qsizetype pipes = 0;
    for (const Row &row : rows) {
        xs.append(pipePositions(row, font, option));
        pipes = std::max(pipes, row.pipes.size());
    }
    // The width of column k runs from pipe k - 1 to pipe k.
    QList<double> widths(pipes, 0.0);
    for (const QList<double> &x : xs) {
        for (qsizetype k = 1; k < x.size(); ++k)
            widths[k] = std::max(widths[k], x[k] - x[k - 1]);
    }
    for (qsizetype r = 0; r < rows.size(); ++r) {
        Row &row = rows[r];
        const QList<double> &x = xs[r];
        double added = 0;
        double target = x.isEmpty() ? 0.0 : x[0];
        for (qsizetype k = 1; k < x.size(); ++k) {
            target += widths[k];
            const double room = target - (x[k] + added);
            if (room < kMinRoom)
                continue;
            addRoom(row.formats, roomCarrier(row, int(k)), room);
            added += room;
        }
    }
}

} // namespace mirvo
