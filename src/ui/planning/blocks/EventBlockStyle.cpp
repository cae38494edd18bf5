/*
 * Maps a block's base colour, ownership, look and task status to the colours and weights it is
 * painted with. Opacity and strike-through are settled first for every block, then one of three
 * branches sets the colours: own and overdue, other own, and foreign.
 */
#include "ui/planning/blocks/EventBlockStyle.h"

#include "ui/style/Brand.h"

namespace mirvo {

namespace {

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

EventBlockStyle EventBlockStyle::of(const QColor &base, bool own, EventBlockView::Look look,
    const std::optional<TaskStatus> &taskStatus, const QPalette &palette)
{
    using Look = EventBlockView::Look;
    EventBlockStyle s;
    s.semibold = own;
    // Narrower than the finished look: a task closed with a status other than done is not struck
    // through.
    s.struckThrough = taskStatus && *taskStatus == TaskStatus::done;
    s.opacity = look == Look::finished ? 0.55 : look == Look::past ? 0.75 : 1.0;
    if (own && look == Look::overdue) {
        const QColor ink = Brand::coralInk(palette);
        s.fill = withAlpha(base, 0.07);
        // The alpha is set to 1 so that the outline is opaque even if the base colour is not.
        s.border = withAlpha(base, 1);
        s.borderWidth = 1.5;
        s.title = ink;
        s.time = s.statusSymbol = s.noteSymbol = withAlpha(ink, 0.85);
        s.handle = Brand::coral();
    } else if (own) {
        s.fill = withAlpha(base, 1);
        s.border = Qt::transparent;
        s.title = Qt::white;
        s.time = s.statusSymbol = s.noteSymbol = withAlpha(Qt::white, 0.85);
        s.handle = Qt::white;
    } else {
        const QColor secondary = palette.color(QPalette::PlaceholderText);
        s.fill = withAlpha(base, 0.14);
        s.border = withAlpha(base, 0.45);
        s.title = palette.color(QPalette::WindowText);
        s.time = s.noteSymbol = secondary;
        // On a light tint the symbol can carry its own colour, so a done task shows mint here; the
        // own branches use the ink of the text.
        s.statusSymbol = s.struckThrough ? Brand::mint() : secondary;
        s.handle = palette.color(QPalette::WindowText);
    }
    return s;
}

} // namespace mirvo
