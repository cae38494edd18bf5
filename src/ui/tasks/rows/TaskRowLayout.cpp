#include "ui/tasks/rows/TaskRowLayout.h"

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

// The title broken into lines at the width: one line without a layout when it fits, which is the
// common case and costs one measurement.
QList<TaskRowLayout::TitleLine> breakTitle(const QString &title, const QFont &font, int width)
{
    if (QFontMetrics(font).horizontalAdvance(title) <= width)
        return { { 0, int(title.size()) } };
    QTextLayout layout(title, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<TaskRowLayout::TitleLine> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 1));
        lines.append({ line.textStart(), line.textLength() });
    }
    layout.endLayout();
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
    const int contentX = l.button.right() + 1 + kSpacing;
    int contentRight = width - kPadX;
    if (face.hasCalendarMark) {
        l.mark = QRect(width - kPadX - kMarkSymbol, kPadY, kMarkSymbol, kMarkSymbol + 1);
        contentRight = l.mark.left() - kSpacing;
    }
    const int contentWidth = std::max(contentRight - contentX, 1);

    const QFontMetrics titleMetrics(titleFont(face.muted));
    l.titleOrigin = QPoint(contentX, kPadY);
    l.titleLineSpacing = titleMetrics.lineSpacing();
    l.titleLines = breakTitle(face.title, titleFont(face.muted), contentWidth);
    int y = kPadY + int(l.titleLines.size() - 1) * l.titleLineSpacing + titleMetrics.height();

    QSize badge;
    if (!face.laneTitle.isEmpty()) {
        const QFontMetrics m(badgeFont());
        badge = QSize(m.horizontalAdvance(face.laneTitle) + 2 * kBadgePadX, m.height() + 2 * kBadgePadY);
    }
    QSize badges = badge;
    if (!face.prioritySymbol.isEmpty()) {
        const int x = badges.isEmpty() ? 0 : badges.width() + kBadgeSpacing;
        badges = QSize(x + kPrioritySymbol, std::max(badges.height(), kPrioritySymbol));
    }
    QSize time;
    if (face.hasPill)
        time = TaskDatePill::pillSize(QFontMetrics(pillFont()), face.pillLabel, face.pillTime);
    else if (!face.bareTime.isEmpty())
        time = QFontMetrics(timeFont()).size(Qt::TextSingleLine, face.bareTime);

    if (!badges.isEmpty() || !time.isEmpty()) {
        y += kStackSpacing;
        const bool sideBySide = badges.isEmpty() || time.isEmpty()
            || badges.width() + kBadgeSpacing + time.width() <= contentWidth;
        const int badgesTop = y;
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
        const QFontMetrics m(sourceFont());
        const int height = std::max(m.height(), kSourceSymbol);
        l.sourceSymbol = centred(contentX, y, QSize(kSourceSymbol, kSourceSymbol), height);
        const int textX = contentX + kSourceSymbol + kSourceGap;
        l.source = QRect(textX, y, std::max(contentX + contentWidth - textX, 1), height);
        l.sourceText = m.elidedText(face.sourceName, Qt::ElideRight, l.source.width());
        y += height;
    }

    l.height = std::max({ y, l.button.bottom() + 1, l.mark.isNull() ? 0 : l.mark.bottom() + 1 }) + kPadY;
    return l;
}

const QFont &TaskRowLayout::titleFont(bool struck)
{
    static const QFont plain = pixelFont(12);
    static const QFont strikeOut = [] {
        QFont f = pixelFont(12);
        f.setStrikeOut(true);
        return f;
    }();
    return struck ? strikeOut : plain;
}

const QFont &TaskRowLayout::badgeFont()
{
    static const QFont f = pixelFont(10, QFont::Medium);
    return f;
}

const QFont &TaskRowLayout::pillFont()
{
    static const QFont f = TaskDatePill::pillFont(QFont());
    return f;
}

const QFont &TaskRowLayout::timeFont()
{
    static const QFont f = [] {
        QFont mono = pixelFont(11);
        mono.setFamily(QStringLiteral("monospace"));
        mono.setStyleHint(QFont::Monospace);
        return mono;
    }();
    return f;
}

const QFont &TaskRowLayout::sourceFont()
{
    static const QFont f = pixelFont(11);
    return f;
}

} // namespace mirvo
