/*
 * Finds the pipe table around a position and rewrites a table's text with aligned columns.
 * blockRange() starts from one table line and grows up and down over the whole run; format() takes
 * the text of such a block. It first splits the rows into cells and measures each column, then
 * writes every row out at those widths. The cells are views into the block's text, so the block
 * has to stay unchanged until the output is built.
 */
#include "core/markdown/TableFormat.h"

#include "core/markdown/FencedCode.h"
#include "core/markdown/TextLines.h"

#include <QList>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace mirvo {

namespace {

// At this width a separator cell with two colons still has room for a dash.
constexpr qsizetype kMinWidth = 3;

bool isBlankOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimmedBlanksAndTabs(QStringView s)
{
    while (!s.isEmpty() && isBlankOrTab(s.front()))
        s = s.mid(1);
    while (!s.isEmpty() && isBlankOrTab(s.back()))
        s.chop(1);
    return s;
}

// The outer pipes go first, so "| a | b |" gives two cells without empty ones at both ends.
QList<QStringView> cellsOf(QStringView line)
{
    QStringView s = trimmedBlanksAndTabs(line);
    if (s.startsWith(u'|'))
        s = s.mid(1);
    if (s.endsWith(u'|'))
        s.chop(1);
    // A backslash does not protect a pipe: every "|" ends a cell, as the grid draws it.
    QList<QStringView> cells;
    for (QStringView part : s.split(u'|'))
        cells.append(trimmedBlanksAndTabs(part));
    return cells;
}

// Each cell needs a dash, so an empty cell or a lone ":" makes the row an ordinary one.
bool isSeparatorRow(const QList<QStringView> &cells)
{
    return std::all_of(cells.cbegin(), cells.cend(), [](QStringView cell) {
        bool dash = false;
        for (QChar c : cell) {
            if (c == u'-')
                dash = true;
            else if (c != u':')
                return false;
        }
        return dash;
    });
}

} // namespace

bool TableFormat::isTableLine(QStringView line)
{
    for (QChar c : line) {
        if (!c.isSpace())
            return c == u'|';
    }
    return false;
}

qsizetype TableFormat::graphemes(QStringView text)
{
    // Plain ASCII, the usual cell, is one character per unit.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.size();
    // An "e" with a combining accent is two units with a single boundary after them, so it counts
    // once.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), int(text.size()));
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

std::optional<TextRange> TableFormat::blockRange(const QString &text, qsizetype around)
{
    const qsizetype n = text.size();
    if (n == 0)
        return std::nullopt;
    // A position at the text's end falls on the last character, so after a closing line break it
    // still means the line which that break ends.
    const qsizetype at = std::clamp<qsizetype>(around, 0, n - 1);
    const auto lineAt = [&](qsizetype pos) {
        const qsizetype start = TextLines::startAt(text, pos);
        return TextRange { start, TextLines::endAt(text, pos) - start };
    };
    const auto isTable
        = [&](TextRange line) { return isTableLine(QStringView(text).mid(line.location, line.length)); };
    TextRange first = lineAt(at);
    if (!isTable(first))
        return std::nullopt;
    // A table line inside fenced code is code; so is every line of its run, since the fence
    // lines around them are no table lines.
    if (const auto fence
        = FencedCode::meeting(text, { first.location, std::max<qsizetype>(first.length, 1) });
        fence && fence->location < first.location && first.location < fence->end())
        return std::nullopt;
    TextRange last = first;
    // The ranges include the line break: the character before a line's start belongs to the line
    // above, and a range's end is the start of the next line.
    while (first.location > 0) {
        const TextRange before = lineAt(first.location - 1);
        if (!isTable(before))
            break;
        first = before;
    }
    while (last.end() < n) {
        const TextRange after = lineAt(last.end());
        if (!isTable(after))
            break;
        last = after;
    }
    return TextRange { first.location, last.end() - first.location };
}

std::optional<QString> TableFormat::format(const QString &block)
{
    QList<QStringView> lines = QStringView(block).split(u'\n');
    // A closing break leaves an empty last part that is no row; it is dropped here and the break
    // is written back at the end. An empty block has no other part and gives none.
    bool finalBreak = false;
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
        finalBreak = true;
    }
    if (lines.isEmpty())
        return std::nullopt;

    QList<QList<QStringView>> rows;
    rows.reserve(lines.size());
    qsizetype columns = 0;
    for (QStringView line : lines) {
        rows.append(cellsOf(line));
        columns = std::max(columns, rows.last().size());
    }
    QList<bool> separator(rows.size(), false);
    QList<qsizetype> widths(columns, kMinWidth);
    QList<QList<qsizetype>> lengths(rows.size());
    // The first separator row sets the colons for all of them. The pointer stays valid because
    // `rows` no longer grows.
    const QList<QStringView> *alignment = nullptr;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QList<QStringView> &row = rows[r];
        // Short rows get empty cells so that every row can be read up to `columns`.
        while (row.size() < columns)
            row.append(QStringView());
        separator[r] = isSeparatorRow(row);
        // Separator rows do not widen a column, so overlong dashes shrink to the width the text
        // needs.
        if (separator[r]) {
            if (!alignment)
                alignment = &row;
            continue;
        }
        lengths[r].reserve(columns);
        for (qsizetype c = 0; c < columns; ++c) {
            lengths[r].append(graphemes(row[c]));
            widths[c] = std::max(widths[c], lengths[r][c]);
        }
    }

    QString out;
    out.reserve(block.size() * 2);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (r > 0)
            out.append(u'\n');
        out.append(QLatin1String("| "));
        for (qsizetype c = 0; c < columns; ++c) {
            if (c > 0)
                out.append(QLatin1String(" | "));
            if (separator[r]) {
                const QStringView spec = alignment->at(c);
                const bool left = spec.startsWith(u':');
                const bool right = spec.endsWith(u':');
                const qsizetype colons = (left ? 1 : 0) + (right ? 1 : 0);
                if (left)
                    out.append(u':');
                // A width of 5 with both colons takes 3 dashes: ":---:".
                out.append(QString(std::max<qsizetype>(1, widths[c] - colons), u'-'));
                if (right)
                    out.append(u':');
            } else {
                out.append(rows[r][c]);
                out.append(QString(widths[c] - lengths[r][c], u' '));
            }
        }
        out.append(QLatin1String(" |"));
    }
    if (finalBreak)
        out.append(u'\n');
    return out;
}

} // namespace mirvo
