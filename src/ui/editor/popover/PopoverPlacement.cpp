/*
 * Works out the left edge before the arrow, because the arrow is measured from the edge after the
 * screen limits have shifted it.
 */
#include "ui/editor/popover/PopoverPlacement.h"

#include <algorithm>
#include <cmath>

namespace mirvo {

PopoverPlacement::Result PopoverPlacement::place(
    const QRectF &anchor, const QRect &available, int height, int width)
{
    const double centre = anchor.center().x();
    const int lowest = available.x() + kInset;
    const int highest = available.x() + available.width() - width - kInset;
    // On a screen narrower than the panel the left edge wins.
    const int left = std::max(lowest, std::min(int(std::lround(centre - width / 2.0)), highest));
    // With width 352, centre 100 and a screen starting at 0, left is 8 and the arrow 92;
    // std::clamp needs a width of at least 32.
    const int arrow = std::clamp(int(std::lround(centre - left)), kArrowInset, width - kArrowInset);
    int top = int(std::lround(anchor.bottom())) - kOverlap;
    const int floor = available.y() + available.height() - kInset;
    // A panel too tall for the room below slides up over its anchor.
    if (top + height > floor)
        top = floor - height;
    return { QRect(left, top, width, height), arrow };
}

} // namespace mirvo
