#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include <functional>
#include <optional>
#include <utility>

class QScrollBar;

namespace mirvo {

// The geometry of a long painted list in a scroll area: only the items in view are measured, the
// others stand in with the height of the last typical item measured, so ten thousand items cost
// what the few in view cost. It owns no widget: the view hands it how to measure an item, where
// the column lies and how far it is scrolled, and hears the content's height after each layout.
// It also keeps the left press that may turn into a drag.
class VirtualRows
{
public:
    // Room above the first item, between two items and below the last.
    struct Spacing
    {
        int top = 0;
        int between = 0;
        int bottom = 0;
    };
    // The column the items fill and the part of the content in view.
    struct Window
    {
        int left = 0;
        int width = 0;
        int offset = 0; // the content's y at the viewport's top edge
        int height = 0;
    };
    struct Hooks
    {
        std::function<int(qsizetype item)> measure;
        std::function<Window()> window;
        std::function<Spacing()> spacing;
        // The stand-in height before anything was measured.
        std::function<int()> firstEstimate;
        // Told the content's height after each layout; fitting a scroll bar may move the offset.
        std::function<void(int contentHeight)> laidOut;
        // Items for which this is false (headers) leave the stand-in height alone; unset: all set it.
        std::function<bool(qsizetype item)> setsEstimate;
    };

    explicit VirtualRows(Hooks hooks);

    // Every item unmeasured.
    void reset(qsizetype count);
    // Places the items with the heights known so far; a new count forgets every height.
    void layout(qsizetype count);
    // Measures the items in view until their heights no longer move what is in view; a new column
    // width forgets every height.
    void measureVisible();
    // The items in view: first and one past the last.
    std::pair<qsizetype, qsizetype> visibleRange() const;
    // Where the item is drawn in the viewport (it may lie outside it); null before it was laid out.
    QRect itemRect(qsizetype item) const;
    std::optional<qsizetype> itemAt(QPoint pos) const;

    // A left press on an item (or on nothing) that a drag may start from.
    void press(std::optional<qsizetype> item, QPoint pos);
    // The pressed item once the pointer moved far enough with the left button down.
    std::optional<qsizetype> dragFrom(QPoint pos, Qt::MouseButtons buttons) const;
    // The pressed item, forgotten.
    std::optional<qsizetype> takePressed();

    // The scroll bar of a view whose content is this high.
    static void fitScrollBar(QScrollBar &bar, int contentHeight, int viewportHeight);

private:
    qsizetype count() const { return m_heights.size(); }

    Hooks m_hooks;
    QList<int> m_heights; // -1 until measured
    QList<int> m_tops; // one more than the items: the last is the content's end
    int m_estimate = 0;
    int m_measuredWidth = -1;
    std::optional<qsizetype> m_pressed;
    QPoint m_pressPos;
};

} // namespace mirvo
