/*
 * Paints the two modes as segments and turns a click into a mode. Painting and hit testing both
 * take their rectangles from segmentRect(), so what is seen is what is clicked. A click only emits
 * modeChosen; the highlight moves when the owner answers with setMode(). The order of the segments
 * is that of TaskOverviewModel::modes().
 */
#include "ui/tasks/overview/OverviewModeSwitch.h"

#include "core/i18n/Localization.h"
#include "ui/style/Brand.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace mirvo {

namespace {

constexpr int kOuter = 2; // around the pair, and between the two
constexpr int kSideRoom = 10;
constexpr int kTopRoom = 3;
constexpr qreal kRadius = 6;

} // namespace

OverviewModeSwitch::OverviewModeSwitch(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("overviewModeSwitch"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// A repaint is enough: segment sizes do not depend on the current mode, so the layout need not be
// told.
void OverviewModeSwitch::setMode(TaskOverviewModel::Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    update();
}

QString OverviewModeSwitch::segmentText(TaskOverviewModel::Mode mode) const
{
    // The board's name is the same in every language.
    return mode == TaskOverviewModel::Mode::kanban ? QStringLiteral("Kanban") : L("List");
}

QFont OverviewModeSwitch::segmentFont(TaskOverviewModel::Mode mode) const
{
    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(mode == m_mode ? QFont::DemiBold : QFont::Normal);
    return f;
}

QSize OverviewModeSwitch::segmentSize(TaskOverviewModel::Mode mode) const
{
    QFont f = segmentFont(mode);
    // Measured semibold, so the pair does not shift when the current segment changes.
    f.setWeight(QFont::DemiBold);
    const QFontMetrics m(f);
    return { m.horizontalAdvance(segmentText(mode)) + 2 * kSideRoom, m.height() + 2 * kTopRoom };
}

// Walks the segments from the left until it meets the mode. If the first is 60 wide it starts at x
// 2 and the second at 2 + 60 + 2 = 64. A mode that modes() does not list gets a null rectangle.
QRect OverviewModeSwitch::segmentRect(TaskOverviewModel::Mode mode) const
{
    int x = kOuter;
    for (TaskOverviewModel::Mode m : TaskOverviewModel::modes()) {
        const QSize size = segmentSize(m);
        if (m == mode)
            return QRect(QPoint(x, kOuter), size);
        x += size.width() + kOuter;
    }
    return {};
}

// Takes the list segment as the rightmost, so modes() must keep it last. QRect::right() is left +
// width - 1, hence the + 1: a segment at 64, 40 wide, has right 103 and gives a width of 106.
QSize OverviewModeSwitch::sizeHint() const
{
    const QRect last = segmentRect(TaskOverviewModel::Mode::list);
    return { last.right() + 1 + kOuter, last.bottom() + 1 + kOuter };
}

void OverviewModeSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Brand::surfaceSubtle(palette()));
    p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
    for (TaskOverviewModel::Mode m : TaskOverviewModel::modes()) {
        const QRect r = segmentRect(m);
        const bool current = m == m_mode;
        if (current) {
            // The text of the segment before has set a pen, which would outline this one.
            p.setPen(Qt::NoPen);
            p.setBrush(palette().color(QPalette::Base));
            p.drawRoundedRect(QRectF(r), kRadius, kRadius);
        }
        p.setFont(segmentFont(m));
        p.setPen(current ? palette().color(QPalette::WindowText) : Brand::slate());
        p.drawText(r, Qt::AlignCenter, segmentText(m));
    }
}

// Only a left release inside a segment counts; one in the 2-pixel gaps does nothing. The current
// segment emits too, so the receiver must cope with a mode it already has.
void OverviewModeSwitch::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (TaskOverviewModel::Mode m : TaskOverviewModel::modes()) {
        if (segmentRect(m).contains(event->position().toPoint())) {
            emit modeChosen(m);
            return;
        }
    }
}

} // namespace mirvo
