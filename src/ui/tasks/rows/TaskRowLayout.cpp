/*
 * Turns a row's texts and a width into rectangles counted from the row's top left corner, ready
 * for painting and hit testing. The button and the calendar mark fix the content column; a running
 * y then moves down through the title, the badges and time, and the note line. Absent parts keep
 * null rectangles. Text widths come from fonts held in function-local statics, shared by all rows
 * without a lock and first made on use, when the GUI application must already exist.
 */
#include "ui/tasks/rows/TaskRowLayout.h"

#include "ui/style/FixedFont.h"
#include "ui/tasks/TaskDatePill.h"
#include "ui/tasks/rows/TaskRowFace.h"

#include <QFontMetrics>
#include <QTextLayout>

#include <algorithm>

namespace mirvo {

namespace {

constexpr int kStackSpacing = 2; // title, badges line and note line
constexpr int kBadgeSpacing = 6; // between badges, and badges and time side by side
constexpr int kStackedSpacing = 3; // badges above the time
constexpr int kBadgePadX = 5;
constexpr int kBadgePadY = 1;
constexpr int kSourceGap = 4;

QFont pixelFont(int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont f;
    f.setPixelSize(pixels);
    f.setWeight(weight);
    return f;
}

// A title with a word wider than the line, broken anywhere as the text layout does it.
QList<TaskRowLayout::TitleLine> layOut(const QString &title, const QFont &font, int width)
{
    QTextLayout layout(title, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<TaskRowLayout::TitleLine> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the next line is created, since it decides how much of
        // the text this one takes.
        line.setLineWidth(std::max(width, 1));
        lines.append({ line.textStart(), line.textLength() });
    }
    layout.endLayout();
    return lines;
}

// The title broken into lines at the width: greedily at blanks from the words' widths, and by a
// text layout only when a single word is wider than the line.
QList<TaskRowLayout::TitleLine> breakTitle(
    const TaskRowFace &face, const TaskRowLayout::Font &font, int width)
{
    // An empty or all-blank title also gives one line, so the result is never empty; the height
    // sum in at() relies on that.
    if (face.titleAdvance <= width || face.words.isEmpty())
        return { { 0, int(face.title.size()) } };
    QList<TaskRowLayout::TitleLine> lines;
    int first = 0;
    int used = face.words.front().width;
    // Closes a line over words `from` to `to`, both included. The blanks between them stay in the
    // range, those around them do not.
    const auto close = [&face, &lines](int from, int to) {
        const TaskRowFace::Word &a = face.words.at(from);
        const TaskRowFace::Word &b = face.words.at(to);
        lines.append({ a.start, b.start + b.length - a.start });
    };
    for (int i = 0; i < face.words.size(); ++i) {
        const int w = face.words.at(i).width;
        // One oversized word discards the lines gathered so far and lays out the whole title
        // again. The test stands before the skip of a line's first word so that such a word is
        // caught there too.
        if (w > width)
            return layOut(face.title, font.font, width);
        if (i == first)
            continue;
        // With a width of 100, blanks of 4 and words of 40, 50 and 30, the first two make 94 and
        // stay together; the third would make 128 and starts a new line.
        if (used + font.spaceWidth + w <= width) {
            used += font.spaceWidth + w;
            continue;
        }
        close(first, i - 1);
        first = i;
        used = w;
    }
    // The loop closes a line only when the next word overflows it, so the last one is still open
    // here.
    close(first, int(face.words.size()) - 1);
    return lines;
}

// Places `size` at `x` in a line of `lineHeight` starting at `top`, centred vertically.
QRect centred(int x, int top, QSize size, int lineHeight)
{
    return QRect(QPoint(x, top + (lineHeight - size.height()) / 2), size);
}

} // namespace

TaskRowLayout TaskRowLayout::at(const TaskRowFace &face, int width)
{
    TaskRowLayout l;
    l.width = width;
    l.button = QRect(kPadX, kPadY, kButtonSymbol, kButtonSymbol + 1);
    // QRect::right() is the last pixel inside the rectangle, one less than left plus width, so 1
    // is added to get past it.
    const int contentX = l.button.right() + 1 + kSpacing;
    int contentRight = width - kPadX;
    if (face.hasCalendarMark) {
        l.mark = QRect(width - kPadX - kMarkSymbol, kPadY, kMarkSymbol, kMarkSymbol + 1);
        // The mark narrows the column for the whole height of the row, not just beside the title.
        contentRight = l.mark.left() - kSpacing;
    }
    const int contentWidth = std::max(contentRight - contentX, 1);

    Font &title = titleFont(face.muted);
    l.titleOrigin = QPoint(contentX, kPadY);
    l.titleLineSpacing = title.lineSpacing;
    l.titleLines = breakTitle(face, title, contentWidth);
    // Line spacing counts only between lines, and the last adds its font height: three lines with
    // a spacing of 15 and a height of 14 take 44.
    int y = kPadY + int(l.titleLines.size() - 1) * l.titleLineSpacing + title.height;

    // A default QSize is -1 by -1 and counts as empty, which marks a part as absent. In the maxima
    // below it gives way to the height of the other part.
    QSize badge;
    if (!face.laneTitle.isEmpty()) {
        Font &f = badgeFont();
        badge = QSize(f.widths.width(face.laneTitle) + 2 * kBadgePadX, f.height + 2 * kBadgePadY);
    }
    QSize badges = badge;
    if (!face.prioritySymbol.isEmpty()) {
        // The priority symbol starts at 0 when alone, or after the gap: a status badge 40 wide
        // puts it at 46.
        const int x = badges.isEmpty() ? 0 : badges.width() + kBadgeSpacing;
        badges = QSize(x + kPrioritySymbol, std::max(badges.height(), kPrioritySymbol));
    }
    QSize time;
    if (face.hasPill) {
        Font &f = pillFont();
        time = TaskDatePill::pillSize(f.height, f.widths.width(face.pillLabel),
            face.pillTime.isEmpty() ? std::nullopt : std::optional(f.widths.width(face.pillTime)));
    } else if (!face.bareTime.isEmpty()) {
        Font &f = timeFont();
        time = QSize(f.widths.width(face.bareTime), f.height);
    }

    if (!badges.isEmpty() || !time.isEmpty()) {
        y += kStackSpacing;
        // Badges of 60 and a time of 80 need 146 with the gap, so they share a line in a column of
        // 150 and are stacked in one of 140. A part on its own is not stacked, even if it is too
        // wide.
        const bool sideBySide = badges.isEmpty() || time.isEmpty()
            || badges.width() + kBadgeSpacing + time.width() <= contentWidth;
        const int badgesTop = y;
        // Stacked badges are centred in their own height; side by side, this becomes the height of
        // the shared line, so that a taller time does not leave them at its top.
        int badgesHeight = badges.height();
        if (sideBySide) {
            const int lineHeight = std::max(badges.height(), time.height());
            badgesHeight = lineHeight;
            if (!time.isEmpty()) {
                const int x = badges.isEmpty() ? contentX : contentX + badges.width() + kBadgeSpacing;
                l.time = centred(x, y, time, lineHeight);
            }
            y += lineHeight;
        } else {
            l.time = QRect(QPoint(contentX, y + badges.height() + kStackedSpacing), time);
            y = l.time.bottom() + 1;
        }
        int x = contentX;
        if (!badge.isEmpty()) {
            l.badge = centred(x, badgesTop, badge, badgesHeight);
            x = l.badge.right() + 1 + kBadgeSpacing;
        }
        if (!face.prioritySymbol.isEmpty())
            l.priority = centred(x, badgesTop, QSize(kPrioritySymbol, kPrioritySymbol), badgesHeight);
    }

    if (!face.sourceName.isEmpty()) {
        y += kStackSpacing;
        Font &f = sourceFont();
        const int height = std::max(f.height, kSourceSymbol);
        l.sourceSymbol = centred(contentX, y, QSize(kSourceSymbol, kSourceSymbol), height);
        const int textX = contentX + kSourceSymbol + kSourceGap;
        l.source = QRect(textX, y, std::max(contentX + contentWidth - textX, 1), height);
        // The cached width settles most names cheaply, and font metrics are needed only to shorten
        // one that is too long. The result is kept, so painting measures nothing.
        l.sourceText = f.widths.width(face.sourceName) <= l.source.width()
            ? face.sourceName
            : QFontMetrics(f.font).elidedText(face.sourceName, Qt::ElideRight, l.source.width());
        y += height;
    }

    // Content can end above the button or the mark, so these set a least height. The upper padding
    // is already part of each value; only the lower one is added.
    l.height = std::max({ y, l.button.bottom() + 1, l.mark.isNull() ? 0 : l.mark.bottom() + 1 }) + kPadY;
    return l;
}

TaskRowLayout::Font::Font(const QFont &f)
    : font(f)
    , height(QFontMetrics(f).height())
    , ascent(QFontMetrics(f).ascent())
    , lineSpacing(QFontMetrics(f).lineSpacing())
    , spaceWidth(QFontMetrics(f).horizontalAdvance(u' '))
    , widths(f)
{ }

// Each variant has its own width cache. The face measures its words with the font chosen by the
// same flag, so the line breaks match what is painted.
TaskRowLayout::Font &TaskRowLayout::titleFont(bool struck)
{
    static Font plain(pixelFont(12));
    static Font strikeOut([] {
        QFont f = pixelFont(12);
        f.setStrikeOut(true);
        return f;
    }());
    return struck ? strikeOut : plain;
}

TaskRowLayout::Font &TaskRowLayout::badgeFont()
{
    static Font f(pixelFont(10, QFont::Medium));
    return f;
}

TaskRowLayout::Font &TaskRowLayout::pillFont()
{
    // Taken from the pill's own code, and used by TaskRow to paint it, so the measured and the
    // drawn text agree.
    static Font f(TaskDatePill::pillFont(QFont()));
    return f;
}

TaskRowLayout::Font &TaskRowLayout::timeFont()
{
    static Font f([] { return FixedFont::over(pixelFont(11)); }());
    return f;
}

TaskRowLayout::Font &TaskRowLayout::sourceFont()
{
    static Font f(pixelFont(11));
    return f;
}

} // namespace mirvo
