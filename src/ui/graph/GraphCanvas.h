#pragma once

#include "ui/graph/GraphPaintCache.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace mirvo {

class GraphLayout;

// Where the graph is drawn: layout points (zoom 1, origin in the middle) mapped onto the canvas
// by the zoom factor and the pan offset, which is not itself scaled.
struct GraphView
{
    static constexpr double kMinScale = 0.2;
    static constexpr double kMaxScale = 6.0;
    // Room in points between the framed picture and the canvas edges, for circles and labels.
    static constexpr double kFrameMargin = 40.0;

    double scale = 1.0;
    QPointF offset;

    QPointF toScreen(const QPointF &p, const QSizeF &size) const;
    // 3 points for a lone node at zoom 1, half a point more per edge up to 12 edges; shrinks with
    // the zoom but never below 0.6 of that.
    double radius(int degree) const;
    // The nearest node whose circle, widened by 6 points, holds the point; the lower index on a tie.
    std::optional<int> nodeAt(const GraphLayout &layout, const QPointF &point, const QSizeF &size) const;
    bool isHome() const { return scale == 1.0 && offset.isNull(); }
    // The view that shows every point inside the canvas with kFrameMargin to spare, centred, at zoom
    // 1 at most; below kMinScale when the picture needs it, so no node is ever out of reach.
    static GraphView framing(const QList<QPointF> &points, const QSizeF &size);
};

// The drawing surface of the link graph with its pointer input: drag to pan, Ctrl+wheel or a pinch
// to zoom, the wheel alone to scroll, hover to light up a node's neighbourhood, click to open.
// Until the user pans or zooms, the view frames the whole picture and follows it as the layout
// settles: notes without links, pushed far out by the others, stay in sight.
class GraphCanvas : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDragThreshold = 3;

    GraphCanvas(GraphLayout &layout, QWidget *parent = nullptr);

    const GraphView &view() const { return m_view; }
    // A view of the user's own: the canvas stops framing the picture.
    void setView(const GraphView &view);
    std::optional<int> hover() const { return m_hover; }
    // True while the view frames the whole picture and follows the layout.
    bool isFramed() const { return m_framed; }
    // Back to the framed picture, animated; the view follows the layout again from there.
    void center();
    // Zooms by a factor about the canvas centre, within the limits.
    void zoomBy(double factor);

signals:
    void viewChanged();
    void nodeClicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void setHover(std::optional<int> hover);
    void applyView(const GraphView &view);
    // Frames the picture again while the view follows it.
    void follow();

    GraphLayout &m_layout;
    // The layers of a large graph from the last frame: panning draws only what it uncovers.
    GraphPaintCache m_paintCache;
    GraphView m_view;
    std::optional<int> m_hover;
    std::optional<QPointF> m_pressAt;
    std::optional<QPointF> m_dragStart; // the offset when the drag began
    QVariantAnimation *m_animation = nullptr;
    bool m_framed = true;
    // kMinScale, or less when the framed picture needs less.
    double m_minScale = GraphView::kMinScale;
};

} // namespace mirvo
