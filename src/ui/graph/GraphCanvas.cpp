/*
 * Shows a graph layout that can be panned, zoomed, hovered and clicked. One view, a scale and an
 * offset, maps layout points to the widget, and painting and hit tests both go by it. Input
 * handlers change it through setView(), which ends automatic framing; center() glides back to a
 * view of the whole graph and turns framing on again, after which layout steps and resizes reframe
 * it. Each applied view schedules a repaint and emits viewChanged().
 */
#include "ui/graph/GraphCanvas.h"

#include "core/graph/GraphLayout.h"
#include "ui/graph/GraphPainter.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace mirvo {

// The offset is in widget pixels and not scaled: at width 800, scale 0.5 and offset 10, x = 20
// lands at 400 + 10 + 10 = 420.
QPointF GraphView::toScreen(const QPointF &p, const QSizeF &size) const
{
    return { size.width() / 2 + offset.x() + p.x() * scale, size.height() / 2 + offset.y() + p.y() * scale };
}

// Grows up to 12 neighbours and with the square root of the scale, but shrinks no further below
// scale 0.36: degree 4 at scale 0.25 gives 5 * 0.6 = 3.
double GraphView::radius(int degree) const
{
    return (std::min(degree, 12) * 0.5 + 3.0) * std::max(std::sqrt(scale), 0.6);
}

GraphView GraphView::framing(const QList<QPointF> &points, const QSizeF &size)
{
    GraphView v;
    if (points.isEmpty())
        return v;
    double left = points.first().x(), right = left, top = points.first().y(), bottom = top;
    for (const QPointF &p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    const double roomX = std::max(size.width() - 2 * kFrameMargin, 1.0);
    const double roomY = std::max(size.height() - 2 * kFrameMargin, 1.0);
    // Never enlarges past 1; the tiny lower bound keeps a single point or a straight row from
    // dividing by zero. A width of 2000 in a room of 500 gives 0.25.
    v.scale = std::min({ 1.0, roomX / std::max(right - left, 1e-9), roomY / std::max(bottom - top, 1e-9) });
    v.offset = -QPointF((left + right) / 2, (top + bottom) / 2) * v.scale;
    return v;
}

std::optional<int> GraphView::nodeAt(
    const GraphLayout &layout, const QPointF &point, const QSizeF &size) const
{
    const auto &positions = layout.positions();
    std::optional<int> best;
    double bestDistance = 0;
    for (int i = 0; i < positions.size() && i < layout.neighbours().size(); ++i) {
        const QPointF d = toScreen(positions.at(i), size) - point;
        const double distance = std::hypot(d.x(), d.y());
        // A node can be hit up to 6 pixels outside its circle; where several are in reach the
        // nearest centre wins, and on a tie the lower index.
        if (distance <= radius(int(layout.neighbours().at(i).size())) + 6.0
            && (!best || distance < bestDistance)) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

GraphCanvas::GraphCanvas(GraphLayout &layout, QWidget *parent)
    : QWidget(parent)
    , m_layout(layout)
{
    setObjectName(QStringLiteral("graphCanvas"));
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    // A layout step moves the nodes under the kept edges.
    connect(&m_layout, &GraphLayout::positionsChanged, this, [this] { m_paintCache.invalidate(); });
    connect(&m_layout, &GraphLayout::positionsChanged, this, &GraphCanvas::follow);
}

void GraphCanvas::setView(const GraphView &view)
{
    if (m_animation)
        m_animation->stop();
    m_framed = false;
    applyView(view);
}

void GraphCanvas::applyView(const GraphView &view)
{
    m_view = view;
    m_view.scale = std::clamp(m_view.scale, m_minScale, GraphView::kMaxScale);
    update();
    emit viewChanged();
}

void GraphCanvas::follow()
{
    const GraphView framed = GraphView::framing(m_layout.positions(), size());
    // A graph too large for kMinScale can still be shown whole: the lower limit drops to its
    // framing scale before applyView() clamps to it.
    m_minScale = std::min(GraphView::kMinScale, framed.scale);
    if (m_framed && !(m_animation && m_animation->state() == QAbstractAnimation::Running))
        applyView(framed);
    else
        update();
}

void GraphCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    follow();
}

// Only the scale changes, so layout point (0, 0) keeps its place on the screen and the rest moves
// away from it or towards it.
void GraphCanvas::zoomBy(double factor)
{
    GraphView v = m_view;
    v.scale *= factor;
    setView(v);
}

void GraphCanvas::center()
{
    if (m_animation)
        m_animation->stop();
    else
        m_animation = new QVariantAnimation(this);
    const GraphView from = m_view;
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(200);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    // The animation object is reused; an older connection would go on applying its own starting
    // view beside the new one.
    disconnect(m_animation, nullptr, this, nullptr);
    // The target is framed anew on every frame: the layout may still be settling.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this, from](const QVariant &value) {
        const double t = value.toDouble();
        const GraphView to = GraphView::framing(m_layout.positions(), size());
        GraphView v;
        v.scale = from.scale + (to.scale - from.scale) * t;
        v.offset = from.offset + (to.offset - from.offset) * t;
        if (t >= 1.0) {
            v = to;
            m_framed = true;
        }
        // Calling setView() here would stop the animation and clear m_framed again.
        applyView(v);
    });
    m_animation->start();
}

void GraphCanvas::setHover(std::optional<int> hover)
{
    if (hover == m_hover)
        return;
    m_hover = hover;
    update();
}

void GraphCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    GraphPainter::paint(p, m_layout, m_view, m_hover, rect(), palette(), font(), &m_paintCache);
}

void GraphCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressAt = event->position();
    m_dragStart.reset();
}

void GraphCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressAt && (event->buttons() & Qt::LeftButton)) {
        const QPointF moved = event->position() - *m_pressAt;
        if (!m_dragStart && moved.manhattanLength() < kDragThreshold)
            return;
        if (!m_dragStart)
            m_dragStart = m_view.offset;
        GraphView v = m_view;
        // Both terms date from the start of the gesture, so the moves of one drag are not added up
        // twice.
        v.offset = *m_dragStart + moved;
        setView(v);
        return;
    }
    setHover(m_view.nodeAt(m_layout, event->position(), size()));
}

void GraphCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // Read before the reset below, so that the release ending a drag does not click a node.
    const bool wasDrag = m_dragStart.has_value();
    m_pressAt.reset();
    m_dragStart.reset();
    if (wasDrag)
        return;
    if (const auto node = m_view.nodeAt(m_layout, event->position(), size()))
        emit nodeClicked(*node);
}

void GraphCanvas::wheelEvent(QWheelEvent *event)
{
    // Ctrl+wheel zooms where there is no pinch; the wheel alone (or two fingers) pans.
    if (event->modifiers() & Qt::ControlModifier) {
        // A power makes equal turns cancel out within the scale limits: 120 up multiplies by about
        // 1.2, 120 down by its inverse.
        zoomBy(std::pow(1.0015, event->angleDelta().y()));
    } else {
        GraphView v = m_view;
        // Without pixel deltas, a wheel step of 120 pans by 30 pixels.
        v.offset += event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 4.0
                                                 : QPointF(event->pixelDelta());
        setView(v);
    }
    event->accept();
}

void GraphCanvas::leaveEvent(QEvent *event)
{
    setHover(std::nullopt);
    QWidget::leaveEvent(event);
}

bool GraphCanvas::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        // The value is a relative change: 0.05 zooms by 1.05, and anything under 0.01 is left to
        // the base class.
        if (gesture->gestureType() == Qt::ZoomNativeGesture && std::abs(gesture->value()) >= 0.01) {
            zoomBy(1.0 + gesture->value());
            return true;
        }
    }
    return QWidget::event(event);
}

} // namespace mirvo
