/*
 * Paints one task as a row and answers for its height and hit areas from values worked out on
 * demand. Measuring, painting and hit testing go through layout(), which brings the texts up to
 * date with face() and measures again only for a new width, so they share the same rectangles. The
 * results sit in mutable members filled by const methods, and the date is a static shared by all
 * rows; none of it is locked, so rows belong to one thread.
 */
#include "ui/tasks/rows/TaskRow.h"

#include "core/i18n/Localization.h"
#include "ui/style/Brand.h"
#include "ui/style/Tones.h"
#include "ui/tasks/LaneStyle.h"
#include "ui/tasks/TaskDatePill.h"
#include "ui/tasks/rows/SymbolPixmapCache.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>

namespace mirvo {

namespace {

constexpr qreal kBadgeFillAlpha = 0.14;

void drawSymbol(QPainter &p, const QRect &box, const QString &symbol, const QColor &color, qreal ratio)
{
    // The box's width is the symbol size. Its height may be a pixel more, so the pixmap is placed
    // by the top left corner and not stretched to the box.
    const QPixmap pixmap = SymbolPixmapCache::pixmap(symbol, box.width(), color, ratio);
    if (!pixmap.isNull())
        p.drawPixmap(box.topLeft(), pixmap);
}

void fillCapsule(QPainter &p, const QRectF &r, const QColor &color)
{
    // Half the shorter side rounds the ends of upright and flat shapes alike: a strip 4 wide and
    // 20 high gets a radius of 2.
    const qreal radius = std::min(r.width(), r.height()) / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(r, radius, radius);
    p.fillPath(capsule, color);
}

} // namespace

TaskRow::TaskRow(LaneStyles &lanes, const VaultTask &task, bool showsSource)
    : m_lanes(&lanes)
    , m_task(task)
    , m_showsSource(showsSource)
{ }

const TaskRowFace &TaskRow::face() const
{
    // The pill names days relative to today, so its words are made anew on the first use of a day.
    if (!m_face || (m_task.date && m_face->day != today())) {
        m_face = TaskRowFace::of(*m_lanes, m_task, m_showsSource, today());
        // Rectangles measured from the old texts may not fit the new ones, so the layout is
        // dropped together with them.
        m_layout = {};
    }
    return *m_face;
}

QDate TaskRow::today()
{
    // The local date costs a look at the time zone file; asked for by every row on every paint, it
    // is read at most once a second.
    static QDate day;
    static QElapsedTimer sinceRead;
    // The validity test comes first, so the timer is read only after it has been started. Just
    // after midnight the old date can still be returned for up to a second.
    if (!day.isValid() || sinceRead.hasExpired(1000)) {
        day = QDate::currentDate();
        sinceRead.start();
    }
    return day;
}

const TaskRowLayout &TaskRow::layout(int width) const
{
    // This has to run before the width is compared, because a change of day clears m_layout.
    const TaskRowFace &f = face();
    if (m_layout.width != width)
        m_layout = TaskRowLayout::at(f, width);
    return m_layout;
}

int TaskRow::heightForWidth(int width, const QWidget &) const
{
    return layout(width).height;
}

QColor TaskRow::laneColor(const QPalette &palette) const
{
    // The key identifies the palette's contents, so a theme switch reaches the row at its next
    // paint without any notification.
    if (m_paletteKey != palette.cacheKey()) {
        m_laneColor = LaneStyle::color(*m_lanes, m_task.status, palette);
        m_paletteKey = palette.cacheKey();
    }
    return m_laneColor;
}

void TaskRow::paint(QPainter &painter, const QRect &rect, const QWidget &view, bool hovering) const
{
    const TaskRowLayout &l = layout(rect.width());
    const TaskRowFace &f = face();
    const QPalette &palette = view.palette();
    painter.save();
    // The layout's rectangles count from the row's own corner, so the origin moves there first.
    // The clip is intersected to keep whatever clip the view has already set.
    painter.translate(rect.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), rect.size()), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplying keeps an opacity the caller has set: 0.5 becomes 0.325. It is set before any
    // drawing, so the hover background and the lane strip fade too.
    if (f.muted)
        painter.setOpacity(painter.opacity() * kMutedOpacity);
    if (hovering) {
        QPainterPath background;
        background.addRoundedRect(
            QRectF(0, 0, rect.width(), rect.height()), TaskRowLayout::kCorner, TaskRowLayout::kCorner);
        painter.fillPath(background, Brand::surfaceSubtle(palette));
    }
    paintContent(painter, l, palette, view.devicePixelRatioF());
    if (f.status != TaskStatus::open) {
        const qreal inset = TaskRowLayout::kAccentInset;
        fillCapsule(painter, QRectF(0, inset, TaskRowLayout::kAccentWidth, rect.height() - 2 * inset),
            laneColor(palette));
    }
    painter.restore();
}

void TaskRow::paintContent(QPainter &p, const TaskRowLayout &l, const QPalette &palette, qreal ratio) const
{
    // Read without a check: paint() must have called face() before coming here.
    const TaskRowFace &f = *m_face;
    const QColor lane = laneColor(palette);
    // The button is one pixel taller than its symbol. Moving only the top edge lowers the symbol
    // by that pixel and leaves the width, and so the symbol's size, unchanged.
    drawSymbol(p, l.button.adjusted(0, 1, 0, 0), f.statusSymbol, lane, ratio);

    const TaskRowLayout::Font &title = TaskRowLayout::titleFont(f.muted);
    p.setFont(title.font);
    p.setPen(f.muted ? Tones::secondary(palette) : Tones::text(palette, 1.0f));
    // Drawing text at a point takes the baseline, not the top, hence the ascent.
    int baseline = l.titleOrigin.y() + title.ascent;
    for (const TaskRowLayout::TitleLine &line : l.titleLines) {
        // A line from the text layout can include the blank it was broken at, so the ends are
        // trimmed.
        p.drawText(QPoint(l.titleOrigin.x(), baseline), f.title.mid(line.start, line.length).trimmed());
        baseline += l.titleLineSpacing;
    }

    // A null rectangle is how the layout says that a part is absent; testing it here keeps
    // painting in step with the space that was reserved.
    if (!l.badge.isNull()) {
        QColor fill = lane;
        fill.setAlphaF(float(kBadgeFillAlpha));
        fillCapsule(p, QRectF(l.badge), fill);
        p.setFont(TaskRowLayout::badgeFont().font);
        p.setPen(lane);
        p.drawText(l.badge, Qt::AlignCenter, f.laneTitle);
    }
    if (!l.priority.isNull())
        drawSymbol(p, l.priority, f.prioritySymbol,
            f.priorityColor.isValid() ? f.priorityColor : Tones::secondary(palette), ratio);
    if (!l.time.isNull()) {
        if (f.hasPill) {
            const bool open = !f.muted;
            TaskDatePill::paintPill(p, l.time, TaskRowLayout::pillFont().font, f.pillLabel, f.pillTime,
                TaskDatePill::textColor(f.overdue, open, palette),
                TaskDatePill::fillColor(f.overdue, open, palette));
        } else {
            p.setFont(TaskRowLayout::timeFont().font);
            p.setPen(Brand::slate());
            p.drawText(l.time, Qt::AlignLeft | Qt::AlignVCenter, f.bareTime);
        }
    }
    if (!l.source.isNull()) {
        drawSymbol(p, l.sourceSymbol, f.sourceSymbol, Brand::slate(), ratio);
        p.setFont(TaskRowLayout::sourceFont().font);
        p.setPen(Brand::slate());
        p.drawText(l.source, Qt::AlignLeft | Qt::AlignVCenter, l.sourceText);
    }
    if (!l.mark.isNull())
        drawSymbol(
            p, l.mark.adjusted(0, 1, 0, 0), QStringLiteral("calendar.badge.clock"), Brand::mint(), ratio);
}

TaskRow::Part TaskRow::partAt(const QRect &rect, QPoint pos, const QWidget &) const
{
    const TaskRowLayout &l = layout(rect.width());
    // Brought into the layout's coordinates before testing. A position that hits neither the
    // button nor the mark counts as the row, even if it lies outside `rect`.
    const QPoint local = pos - rect.topLeft();
    if (l.button.contains(local))
        return Part::statusButton;
    if (!l.mark.isNull() && l.mark.contains(local))
        return Part::calendarMark;
    return Part::row;
}

QString TaskRow::toolTip(Part part) const
{
    switch (part) {
    case Part::statusButton:
        // Only a done task offers reopening; a row muted for another reason still says "Mark
        // done".
        return m_task.status == TaskStatus::done ? L("Reopen") : L("Mark done");
    case Part::calendarMark:
        return L("Scheduled in calendar");
    case Part::row:
        break;
    }
    return L("Click: open note · drag onto timeline/calendar: schedule");
}

} // namespace mirvo
