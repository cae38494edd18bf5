/*
 * Paints one calendar event as a block and answers questions about it: its look, the areas inside
 * it, its tooltips and the start a drag would lead to. Task, note and colour data are fetched
 * through the ports when asked for, not kept, so a repaint is enough to show a change. The
 * geometry methods build on contentRect() and serve both painting and tooltips, which keeps the
 * two in agreement. Dragging is kept as a pixel offset and a count of days, which target() turns
 * into a time.
 */
#include "ui/planning/blocks/EventBlockView.h"

#include "core/appstate/BlockEdits.h"
#include "core/appstate/ConfigPort.h"
#include "core/appstate/IndexResults.h"
#include "core/appstate/TaskModel.h"
#include "core/calendar/CalendarService.h"
#include "core/calendar/DayCalendar.h"
#include "core/calendar/TimelineMath.h"
#include "core/i18n/Localization.h"
#include "core/perf/PerfSpan.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/planning/EventPreviewText.h"
#include "ui/planning/blocks/EventBlockDragLabel.h"
#include "ui/planning/blocks/EventBlockStyle.h"
#include "ui/style/FixedFont.h"
#include "ui/style/PlainText.h"
#include "ui/tasks/LaneStyle.h"

#include <QHelpEvent>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace mirvo {

namespace {

constexpr int kPadX = 5;
constexpr int kPadTop = 3;
constexpr QSize kButton(20, 15);
constexpr int kRowGap = 3;

// The four fonts are built once. The index is 2 for semibold plus 1 for struck, so a semibold
// title without a strike is entry 2.
const QFont &titleFont(bool semibold, bool struck)
{
    static const auto make = [](QFont::Weight weight, bool strike) {
        QFont f;
        f.setPixelSize(11);
        f.setWeight(weight);
        f.setStrikeOut(strike);
        return f;
    };
    static const QFont fonts[4] = { make(QFont::Medium, false), make(QFont::Medium, true),
        make(QFont::DemiBold, false), make(QFont::DemiBold, true) };
    return fonts[(semibold ? 2 : 0) + (struck ? 1 : 0)];
}

const QFont &timeFont()
{
    static const QFont font = FixedFont::pixels(9);
    return font;
}

// Symbols are drawn from a font or the icon theme; hundreds of blocks share a few of them.
QPixmap symbolPixmap(const QString &symbol, int size, const QColor &color, qreal dpr)
{
    // Everything that changes the pixels must be in the key. The colour goes in with its alpha,
    // since the same symbol is drawn at different strengths.
    const QString key
        = QStringLiteral("mirvo-block:%1:%2:%3:%4").arg(symbol).arg(size).arg(color.rgba()).arg(dpr);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = SymbolIcons::pixmap(symbol, size, color, dpr);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

void drawSymbol(
    QPainter &p, const QRect &frame, const QString &symbol, int size, const QColor &color, qreal dpr)
{
    const QPixmap pixmap = symbolPixmap(symbol, size, color, dpr);
    if (pixmap.isNull())
        return;
    // Pixmap sizes are in device pixels, while the painter works in logical ones.
    const QSize logical = pixmap.size() / pixmap.devicePixelRatio();
    // QRect::center() rounds down: a frame of width 20 at x 0 gives 9. The added 1 puts a pixmap
    // 10 wide at x 5, with 5 pixels free on both sides.
    p.drawPixmap(
        QPoint(frame.center().x() - logical.width() / 2 + 1, frame.center().y() - logical.height() / 2 + 1),
        pixmap);
}

// The text in at most `lines` lines of `width`, the last one cut with "…" when the text goes on.
QStringList wrapTitle(const QString &text, const QFont &font, int width, int lines)
{
    const QFontMetrics metrics(font);
    if (lines <= 1 || metrics.horizontalAdvance(text) <= width)
        return { metrics.elidedText(text, Qt::ElideRight, width) };
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // Only the first line is laid out; the rest becomes one elided line. So any limit above one
    // gives at most two lines.
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    layout.endLayout();
    const QString rest = text.mid(first.textLength()).trimmed();
    return { text.left(first.textLength()).trimmed(), metrics.elidedText(rest, Qt::ElideRight, width) };
}

} // namespace

EventBlockView::EventBlockView(const EventPorts &ports, const platform::CalendarEvent &event,
    double hourHeight, const QDateTime &dayStart, double blockHeight, std::optional<double> dayWidth,
    QWidget *parent)
    : QWidget(parent)
    , m_ports(ports)
    , m_event(event)
    , m_hourHeight(hourHeight)
    , m_dayStart(dayStart)
    , m_blockHeight(blockHeight)
    , m_dayWidth(dayWidth)
    , m_moveTarget(QDateTime::currentDateTime())
    , m_now([] { return QDateTime::currentDateTime(); })
{
    // For the resize cursor over the handle; nothing else follows the hovering pointer.
    setMouseTracking(true);
    // A block is pressed, dragged and opened like a button: it is named by its title.
    setAccessibleName(title());
    // What the block is drawn from besides its event: the linked tasks, the meeting notes, the
    // target calendar and the colour settings. A change only schedules a repaint.
    const auto repaint = [this] { update(); };
    // Having the view as context ends these connections with it, so a late signal cannot reach a
    // deleted block.
    connect(&ports.tasks, &TaskModel::trackedChanged, this, repaint);
    connect(&ports.index, &IndexResults::eventNotesChanged, this, repaint);
    connect(&ports.config, &ConfigPort::targetCalendarChanged, this, repaint);
    connect(&ports.config, &ConfigPort::configChanged, this, repaint);
}

// The drag label is a sibling, owned by the same parent as the block, and would stay on screen if
// it were not deleted here. Deleting null does nothing.
EventBlockView::~EventBlockView()
{
    delete m_dragLabel.data();
}

void EventBlockView::setClock(std::function<QDateTime()> now)
{
    m_now = std::move(now);
}

std::optional<VaultTask> EventBlockView::linkedTask() const
{
    return m_ports.blockEdits.taskForEvent(m_event);
}

bool EventBlockView::isEditable() const
{
    return m_ports.blockEdits.isEditable(m_event);
}

// With the calendar colours setting on, no block counts as own, so all are drawn in the foreign
// style with the normal look. An unset setting counts as off.
bool EventBlockView::isOwn() const
{
    return m_ports.config.blockKind(m_event, linkedTask()) == BlockKind::own
        && !m_ports.config.config().useCalendarColors.value_or(false);
}

// For an own event that ended at 10:00, seen at 11:00: no task gives past, an open task gives
// overdue, and a closed task gives finished. A closed task gives finished even before the event
// ends, because it is checked before the time is considered.
EventBlockView::Look EventBlockView::look() const
{
    if (!isOwn())
        return Look::normal;
    const bool ended = m_event.end < now();
    const std::optional<VaultTask> task = linkedTask();
    if (!task)
        return ended ? Look::past : Look::normal;
    if (!task->isOpen())
        return Look::finished;
    return ended ? Look::overdue : Look::normal;
}

QColor EventBlockView::baseColor() const
{
    // The configured colour comes as bare hex digits; QColor needs the leading "#" to read them as
    // such.
    return QColor(u'#' + m_ports.config.blockColor(m_event, linkedTask()));
}

QString EventBlockView::timeText() const
{
    return CalendarService::formatTime(m_event.start) + QChar(0x2013)
        + CalendarService::formatTime(m_event.end);
}

QString EventBlockView::title() const
{
    return m_event.title.isEmpty() ? QStringLiteral("?") : m_event.title;
}

QRect EventBlockView::contentRect() const
{
    return rect().adjusted(kPadX, kPadTop, -kPadX, 0);
}

// Set exactly when a task is linked. paintEvent() relies on this when it reads the task's status.
std::optional<QRect> EventBlockView::statusButtonRect() const
{
    if (!linkedTask())
        return std::nullopt;
    return QRect(contentRect().topLeft(), kButton);
}

std::optional<QRect> EventBlockView::noteButtonRect() const
{
    if (!m_ports.blockEdits.hasNote(m_event))
        return std::nullopt;
    const QRect content = contentRect();
    // QRect::right() is the last pixel inside, hence the 1. With content from x 5 to 94, the
    // button covers 75 to 94.
    return QRect(QPoint(content.right() + 1 - kButton.width(), content.top()), kButton);
}

std::optional<QRect> EventBlockView::handleRect() const
{
    if (!isEditable())
        return std::nullopt;
    // Spans the full width of the block, while the strip painted for it keeps to the content
    // width.
    return QRect(0, height() - kHandleHeight, width(), kHandleHeight);
}

// Picks the font by the same style rules as paintEvent(), so the lines reported here are the lines
// drawn.
EventBlockView::TitleLines EventBlockView::titleLines() const
{
    const std::optional<VaultTask> task = linkedTask();
    const EventBlockStyle style = EventBlockStyle::of(baseColor(), isOwn(), look(),
        task ? std::optional<TaskStatus>(task->status) : std::nullopt, palette());
    return titleLines(titleFont(style.semibold, style.struckThrough));
}

EventBlockView::TitleLines EventBlockView::titleLines(const QFont &font) const
{
    const QRect content = contentRect();
    const std::optional<QRect> status = statusButtonRect();
    const std::optional<QRect> note = noteButtonRect();
    // A status button on x 5 to 24 lets the title start at 28, after a gap of three pixels. A note
    // button starting at 75 lets it end at 71, which leaves 44 pixels.
    const int left = status ? status->right() + 1 + kRowGap : content.left();
    const int right = note ? note->left() - 1 - kRowGap : content.right();
    const QString text = title();
    const QFontMetrics metrics(font);
    // The least useful width: the first character and an ellipsis. A character outside the basic
    // plane takes two UTF-16 units and must not be split. Reading the first unit needs a text that
    // is not empty, which title() ensures with its "?".
    const int least
        = metrics.horizontalAdvance(text.left(text.at(0).isHighSurrogate() ? 2 : 1) + QChar(0x2026));
    if ((status || note) && right - left + 1 < least && titleLineLimit() > 1) {
        // A narrow block, as in a week: the buttons keep their row and the title takes the next.
        const QRect below(
            content.left(), content.top() + kButton.height() + 1, content.width(), metrics.height());
        return { below, wrapTitle(text, font, below.width(), 1) };
    }
    // In a very narrow block the buttons can overlap and the width turn negative, so it is held at
    // zero.
    const QStringList lines = wrapTitle(text, font, std::max(0, right - left + 1), titleLineLimit());
    const int height = lines.size() > 1 ? metrics.lineSpacing() + metrics.height() : metrics.height();
    return { QRect(left, content.top() + 1, std::max(0, right - left + 1), height), lines };
}

// The buttons are tested first because they lie inside the block, whose general hint would
// otherwise cover them.
QString EventBlockView::toolTipAt(const QPoint &pos) const
{
    if (const auto status = statusButtonRect(); status && status->contains(pos)) {
        const auto task = linkedTask();
        return task && task->status == TaskStatus::done ? L("Mark as open") : L("Complete task");
    }
    if (const auto note = noteButtonRect(); note && note->contains(pos))
        return L("Open linked note");
    if (!isEditable()) {
        // The part after the last slash stands in for the name when there is no calendar service
        // or its store does not know the calendar.
        QString calendar = m_event.calendarIdentifier.section(u'/', -1);
        if (CalendarService *service = m_ports.config.calendarService()) {
            if (const auto found = service->store().calendar(m_event.calendarIdentifier))
                calendar = found->title;
        }
        return L("%@ (not movable) · right-click: view/note", calendar);
    }
    // A day width is given when blocks can also be dragged sideways, so only then does the hint
    // mention other days.
    return m_dayWidth
        ? L("Drag: move (sideways = different day) · bottom edge: change duration · right-click: "
            "view/note")
        : L("Drag: move · bottom edge: change duration · right-click: view/note");
}

// Snaps the distance moved, not the resulting clock time, to quarter hours. With an hour height of
// 60 a step is 15 pixels, so 15 pixels down are 900 seconds and a start of 09:10 becomes 09:25. An
// hour height of zero gives no shift instead of a division by zero.
QDateTime EventBlockView::target(double dy, int days) const
{
    const double step = m_hourHeight / 4;
    const double snapped = step > 0 ? step * double(TimelineMath::roundAway(dy / step)) : 0;
    const qint64 seconds = step > 0 ? std::llround(snapped / m_hourHeight * 3600) : 0;
    QDateTime t = m_event.start.addSecs(seconds);
    if (days != 0) {
        // Whole calendar days on the wall clock: 09:00 stays 09:00 across a daylight-saving change.
        const DayCalendar calendar = DayCalendar::current();
        // Counted from the start after the vertical shift: Monday 23:30 dragged one hour down and
        // one day across is first Tuesday 00:30, then Wednesday 00:30.
        const QDate day = calendar.dayOf(t).addDays(days);
        const QDateTime midnight = calendar.midnight(day);
        if (midnight.isValid()) {
            const QDateTime shifted = calendar.mitTageszeit(t, midnight);
            // Taken only if it falls on the wanted day; otherwise the sideways part is dropped and
            // the vertical shift stays.
            if (calendar.dayOf(shifted) == day)
                t = shifted;
        }
    }
    return t;
}

std::optional<QDateTime> EventBlockView::dragTarget() const
{
    if (!isDragging())
        return std::nullopt;
    return target(m_dragOffset, m_dragDays);
}

QString EventBlockView::dragLabelText() const
{
    const auto at = dragTarget();
    return at ? QLocale().toString(*at, QStringLiteral("ddd d. HH:mm")) : QString();
}

QMessageBox *EventBlockView::openQuestion() const
{
    return m_question;
}

bool EventBlockView::event(QEvent *event)
{
    // The buttons are painted areas, not widgets, so the text has to be chosen by the pointer's
    // position each time a tooltip is asked for.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), PlainText::tip(toolTipAt(help->pos())), this);
        return true;
    }
    return QWidget::event(event);
}

void EventBlockView::paintEvent(QPaintEvent *)
{
    PerfSpan span("viewEventBlock");
    const std::optional<VaultTask> task = linkedTask();
    const Look lookNow = look();
    const EventBlockStyle style = EventBlockStyle::of(baseColor(), isOwn(), lookNow,
        task ? std::optional<TaskStatus>(task->status) : std::nullopt, palette());
    const qreal dpr = devicePixelRatioF();

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Applies to all that follows, so fill, text, symbols and handle fade together.
    p.setOpacity(style.opacity);

    const QRectF frame = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(frame, 6, 6);
    p.fillPath(shape, style.fill);
    if (style.border.alpha() > 0) {
        // Stroked inside the edge: the path shrunk by half the pen.
        const double half = style.borderWidth / 2;
        QPainterPath inner;
        // For a border of 1.5 the path moves in by 0.75 and its radius shrinks to 5.25, so the
        // outer edge of the stroke follows the fill's radius of 6.
        inner.addRoundedRect(frame.adjusted(half, half, -half, -half), 6 - half, 6 - half);
        QPen pen(style.border, style.borderWidth);
        pen.setMiterLimit(10);
        p.strokePath(inner, pen);
    }

    const QRect content = contentRect();
    const std::optional<QRect> status = statusButtonRect();
    if (status)
        drawSymbol(p, *status, LaneStyle::symbol(task->status), 11, style.statusSymbol, dpr);
    if (const auto note = noteButtonRect())
        drawSymbol(p, *note, QStringLiteral("doc.text.fill"), 10, style.noteSymbol, dpr);
    const QFont &font = titleFont(style.semibold, style.struckThrough);
    const TitleLines title = titleLines(font);
    const QFontMetrics metrics(font);
    p.setPen(style.title);
    p.setFont(font);
    // drawText() at a point takes the baseline, so the ascent is added to the top of each line.
    for (int i = 0; i < title.lines.size(); ++i)
        p.drawText(
            title.box.left(), title.box.top() + i * metrics.lineSpacing() + metrics.ascent(), title.lines[i]);

    if (showsTime()) {
        // The time goes below the title or the status button, whichever reaches lower. A title of
        // one 13 pixel line from y 4 ends at 17, but the button row ends at 3 + 15 = 18, so the
        // time starts at 19.
        const int below = std::max(title.box.bottom() + 1, status ? content.top() + kButton.height() : 0);
        const int top = below + 1;
        p.setFont(timeFont());
        p.setPen(style.time);
        p.drawText(content.left(), top + QFontMetrics(timeFont()).ascent(), timeText());
    }

    if (handleRect()) {
        // Clips the strip to the rounded bottom corners. The clip stays on for the rest of the
        // painting, so anything meant to go unclipped must be drawn before this.
        p.setClipPath(shape);
        QColor handle = style.handle;
        // The strip is stronger while a resize has changed the height, as feedback for the drag.
        handle.setAlphaF(m_resizeDelta != 0 ? 0.45f : 0.2f);
        p.fillRect(QRect(content.left(), height() - kHandleHeight, content.width(), kHandleHeight), handle);
    }
}

} // namespace mirvo
