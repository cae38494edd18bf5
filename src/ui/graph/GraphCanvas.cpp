#include "ui/graph/GraphCanvas.h"

#include "core/graph/GraphLayout.h"
#include "ui/style/Brand.h"
#include "ui/style/Tones.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace mirvo {

QPointF GraphView::toScreen(const QPointF &p, const QSizeF &size) const
{
    return { size.width() / 2 + offset.x() + p.x() * scale, size.height() / 2 + offset.y() + p.y() * scale };
}

double GraphView::radius(int degree) const
{
    return (std::min(degree, 12) * 0.5 + 3.0) * std::max(std::sqrt(scale), 0.6);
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
    connect(&m_layout, &GraphLayout::positionsChanged, this, qOverload<>(&QWidget::update));
}

void GraphCanvas::setView(const GraphView &view)
{
    m_view = view;
    m_view.scale = std::clamp(m_view.scale, GraphView::kMinScale, GraphView::kMaxScale);
    update();
    emit viewChanged();
}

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
    disconnect(m_animation, nullptr, this, nullptr);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this, from](const QVariant &value) {
        const double t = value.toDouble();
        GraphView v;
        v.scale = from.scale + (1.0 - from.scale) * t;
        v.offset = from.offset * (1.0 - t);
        if (t >= 1.0)
            v = GraphView();
        setView(v);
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
    const auto &positions = m_layout.positions();
    const auto &nodes = m_layout.nodes();
    const auto &neighbours = m_layout.neighbours();
    if (positions.size() != nodes.size() || neighbours.size() != nodes.size())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF size = this->size();

    // -1 for none; an index past the nodes counts as none.
    const int hovered = m_hover && *m_hover < nodes.size() ? *m_hover : -1;
    QSet<int> lit;
    if (hovered >= 0) {
        lit = neighbours.at(hovered);
        lit.insert(hovered);
    }
    const bool labelAll = nodes.size() <= kAllLabelsUpTo || m_view.scale >= kAllLabelsFromScale;
    const QColor primary = palette().color(QPalette::WindowText);
    const QColor secondary = Tones::secondary(palette());
    const QColor tertiary = Tones::tertiary(palette());

    QList<QPointF> screen;
    screen.reserve(positions.size());
    for (const QPointF &pt : positions)
        screen.append(m_view.toScreen(pt, size));

    for (const GraphEdge &e : m_layout.edges()) {
        QColor c = secondary;
        double width = 1.0;
        if (hovered < 0) {
            c.setAlphaF(0.35f);
        } else if (lit.contains(e.a) && lit.contains(e.b)) {
            c.setAlphaF(0.8f);
            width = 1.5;
        } else {
            c.setAlphaF(0.08f);
        }
        p.setPen(QPen(c, width));
        p.drawLine(screen.at(e.a), screen.at(e.b));
    }

    QFont small = font();
    small.setPointSizeF(10);
    QFont large = font();
    large.setPointSizeF(12);
    for (int i = 0; i < nodes.size(); ++i) {
        const GraphNode &node = nodes.at(i);
        const int degree = int(neighbours.at(i).size());
        const double r = m_view.radius(degree);
        const bool dimmed = hovered >= 0 && !lit.contains(i);
        const QColor base = node.kind == GraphNode::Kind::note ? primary
            : node.kind == GraphNode::Kind::tag                ? Brand::slate()
                                                               : secondary;
        QColor c = base;
        if (node.kind == GraphNode::Kind::missing) {
            c.setAlphaF(dimmed ? 0.2f : 0.8f);
            QPen pen(c, 1.0, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
            pen.setDashPattern({ 2.0, 2.0 });
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
        } else {
            c.setAlphaF(dimmed ? 0.2f : 1.0f);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
        }
        p.drawEllipse(screen.at(i), r, r);
        if (hovered == i) {
            p.setPen(QPen(base, 2.0));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(screen.at(i), r + 2, r + 2);
        }
        if (!(labelAll || lit.contains(i) || degree >= 4))
            continue;
        const bool isHovered = hovered == i;
        p.setFont(isHovered ? large : small);
        p.setPen(dimmed ? tertiary : isHovered ? primary : secondary);
        const QFontMetricsF fm(p.font());
        const double w = fm.horizontalAdvance(node.label);
        p.drawText(QRectF(screen.at(i).x() - w / 2 - 1, screen.at(i).y() + r + 3, w + 2, fm.height()),
            Qt::AlignHCenter | Qt::AlignTop, node.label);
    }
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
        zoomBy(std::pow(1.0015, event->angleDelta().y()));
    } else {
        GraphView v = m_view;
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
        if (gesture->gestureType() == Qt::ZoomNativeGesture && std::abs(gesture->value()) >= 0.01) {
            zoomBy(1.0 + gesture->value());
            return true;
        }
    }
    return QWidget::event(event);
}

} // namespace mirvo
