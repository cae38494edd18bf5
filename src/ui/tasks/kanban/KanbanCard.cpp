/*
 * Lays out and paints one task as a card. The constructor resolves the task into a face of texts,
 * symbols and flags; layout() turns that face and a width into rectangles measured from the card's
 * top left corner. Height, painting, title lines and tool tip all read that same result, so what
 * is measured is what is drawn. The last layout is kept in a mutable member, which lets the const
 * methods fill it on demand.
 */
#include "ui/tasks/kanban/KanbanCard.h"

#include "core/i18n/Localization.h"
#include "ui/style/Brand.h"
#include "ui/style/Tones.h"
#include "ui/tasks/TaskDatePill.h"
#include "ui/tasks/rows/SymbolPixmapCache.h"
#include "ui/tasks/rows/TaskRow.h"
#include "ui/tasks/rows/TaskRowLayout.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>

namespace mirvo {

namespace {

void drawSymbol(QPainter &p, const QRect &box, const QString &symbol, const QColor &color, qreal ratio)
{
    // The box's width alone sets the symbol's size, so the boxes passed here have to be square.
    const QPixmap pixmap = SymbolPixmapCache::pixmap(symbol, box.width(), color, ratio);
    if (!pixmap.isNull())
        p.drawPixmap(box.topLeft(), pixmap);
}

// The title broken at word boundaries (anywhere inside a word wider than the line), at most
// `maxLines` lines, the last one elided when text is left over.
QStringList breakTitle(const QString &title, const QFont &font, int width, int maxLines)
{
    QTextLayout layout(title, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A line has no text length until its width is set; the minimum of 1 covers cards too
        // narrow to leave room for text.
        line.setLineWidth(std::max(width, 1));
        // The last line allowed takes the whole rest of the title, not just its own wrapped part:
        // with maxLines 3, two wrapped lines are appended and the third elides everything from its
        // start on. A rest that fits comes back unchanged.
        if (lines.size() == maxLines - 1) {
            const QString rest = title.mid(line.textStart()).trimmed();
            lines.append(QFontMetrics(font).elidedText(rest, Qt::ElideRight, std::max(width, 1)));
            break;
        }
        lines.append(title.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

} // namespace

// The face is fixed here, including the day it is judged against, so a change of lane styles or of
// the day needs a new card.
KanbanCard::KanbanCard(LaneStyles &lanes, const VaultTask &task)
    : m_task(task)
    , m_face(TaskRowFace::of(lanes, task, true, TaskRow::today()))
{ }

QStringList KanbanCard::titleLines(int width) const
{
    return layout(width).titleLines;
}

const KanbanCard::Layout &KanbanCard::layout(int width) const
{
    // The width is the only key, as no method here changes the face. A fresh layout has width -1,
    // so the first real width is computed. The returned reference shows other values after a call
    // with another width.
    if (m_layout.width == width)
        return m_layout;
    Layout l;
    l.width = width;
    const int inner = std::max(width - 2 * kPadding, 1);
    int titleX = kPadding;
    const TaskRowLayout::Font &title = TaskRowLayout::titleFont(m_face.muted);
    if (!m_face.prioritySymbol.isEmpty()) {
        // Set a little lower than the title's first line, as the glyph is smaller than the text.
        l.priority = QRect(kPadding, kPadding + 2, kPrioritySymbol, kPrioritySymbol);
        // QRect::right() is the last pixel inside, hence the + 1: the glyph covers 9 to 18, so the
        // title starts at 18 + 1 + 5 = 24.
        titleX = l.priority.right() + 1 + kSpacing;
    }
    l.titleOrigin = QPoint(titleX, kPadding);
    // Each title line keeps the glyph's indent. On a card 260 wide, inner is 242 and the lines get
    // 9 + 242 - 24 = 227 with a glyph, 242 without.
    l.titleLines = breakTitle(m_face.title, title.font, kPadding + inner - titleX, kMaxTitleLines);
    // Line spacing counts only between lines: three lines with spacing 17 and height 16 end at 9 +
    // 2 * 17 + 16 = 59.
    int y = kPadding + int(l.titleLines.size() - 1) * title.lineSpacing + title.height;

    if (m_face.hasPill || m_face.hasCalendarMark) {
        y += kSpacing;
        // Without a pill the size stays at its default height of -1, which the maximum below
        // replaces with the mark's height.
        QSize pill;
        if (m_face.hasPill) {
            TaskRowLayout::Font &f = TaskRowLayout::pillFont();
            pill = TaskDatePill::pillSize(f.height, f.widths.width(m_face.pillLabel),
                m_face.pillTime.isEmpty() ? std::nullopt : std::optional(f.widths.width(m_face.pillTime)));
        }
        // Pill and mark are centred in a row as high as the taller one: beside a pill 18 high, the
        // 12 pixel mark starts 3 lower.
        const int rowHeight = std::max(pill.height(), m_face.hasCalendarMark ? kMarkSymbol : 0);
        int x = kPadding;
        if (m_face.hasPill) {
            l.pill = QRect(QPoint(x, y + (rowHeight - pill.height()) / 2), pill);
            x = l.pill.right() + 1 + kDateRowSpacing;
        }
        if (m_face.hasCalendarMark)
            l.mark = QRect(x, y + (rowHeight - kMarkSymbol) / 2, kMarkSymbol, kMarkSymbol);
        y += rowHeight;
    }

    y += kSpacing;
    TaskRowLayout::Font &source = TaskRowLayout::sourceFont();
    const int sourceHeight = std::max(source.height, kSourceSymbol);
    l.sourceSymbol = QRect(kPadding, y + (sourceHeight - kSourceSymbol) / 2, kSourceSymbol, kSourceSymbol);
    const int textX = kPadding + kSourceSymbol + kSourceGap;
    l.source = QRect(textX, y, std::max(kPadding + inner - textX, 1), sourceHeight);
    // The name is measured first, so font metrics for eliding are built only when it is too long.
    l.sourceText = source.widths.width(m_face.sourceName) <= l.source.width()
        ? m_face.sourceName
        : QFontMetrics(source.font).elidedText(m_face.sourceName, Qt::ElideRight, l.source.width());
    y += sourceHeight;
    l.height = y + kPadding;
    m_layout = l;
    return m_layout;
}

int KanbanCard::heightForWidth(int width) const
{
    return layout(width).height;
}

// Only the rectangle's width shapes the layout; its height has to come from heightForWidth() for
// the same width, or the background won't match the content.
void KanbanCard::paint(QPainter &p, const QRect &rect, const QWidget &view, bool hovering) const
{
    const Layout &l = layout(rect.width());
    const QPalette &palette = view.palette();
    const qreal ratio = view.devicePixelRatioF();
    p.save();
    p.translate(rect.topLeft());
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The half pixel inset puts the 1 pixel outline on pixel centres, so it stays sharp and inside
    // the rectangle.
    card.addRoundedRect(QRectF(0.5, 0.5, rect.width() - 1, rect.height() - 1), kCorner, kCorner);
    p.fillPath(card, palette.color(QPalette::Base));
    if (hovering) {
        p.setPen(QPen(Brand::hairline(palette), 1));
        p.drawPath(card);
    }

    if (!l.priority.isNull())
        drawSymbol(p, l.priority, m_face.prioritySymbol,
            m_face.priorityColor.isValid() ? m_face.priorityColor : Tones::secondary(palette), ratio);
    const TaskRowLayout::Font &title = TaskRowLayout::titleFont(m_face.muted);
    p.setFont(title.font);
    p.setPen(m_face.muted ? Tones::secondary(palette) : Tones::text(palette, 1.0f));
    // drawText() with a point expects the baseline, so the ascent is added to the title's top; the
    // steps match the spacing used for the height.
    int baseline = l.titleOrigin.y() + title.ascent;
    for (const QString &line : l.titleLines) {
        p.drawText(QPoint(l.titleOrigin.x(), baseline), line);
        baseline += title.lineSpacing;
    }

    if (!l.pill.isNull())
        TaskDatePill::paintPill(p, l.pill, TaskRowLayout::pillFont().font, m_face.pillLabel, m_face.pillTime,
            TaskDatePill::textColor(m_face.overdue, !m_face.muted, palette),
            TaskDatePill::fillColor(m_face.overdue, !m_face.muted, palette));
    if (!l.mark.isNull())
        drawSymbol(p, l.mark, QStringLiteral("calendar.badge.clock"), Brand::mint(), ratio);

    drawSymbol(p, l.sourceSymbol, m_face.sourceSymbol, Brand::slate(), ratio);
    p.setFont(TaskRowLayout::sourceFont().font);
    p.setPen(Brand::slate());
    p.drawText(l.source, Qt::AlignLeft | Qt::AlignVCenter, l.sourceText);
    p.restore();
}

QString KanbanCard::toolTip(const QRect &rect, QPoint pos) const
{
    const Layout &l = layout(rect.width());
    // The mark answers 2 pixels beyond each edge, so 12 pixels react as 16. The position is in the
    // same coordinates as the rectangle and is made relative to the card first.
    if (!l.mark.isNull() && l.mark.adjusted(-2, -2, 2, 2).contains(pos - rect.topLeft()))
        return L("Scheduled in calendar");
    return {};
}

} // namespace mirvo
