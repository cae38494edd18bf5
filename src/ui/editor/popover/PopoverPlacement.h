#pragma once

#include <QRect>
#include <QRectF>

namespace mirvo {

// Where a popover of the editor hangs: below its anchor, centred on it, kept inside the screen's
// free area, with the arrow pointing at the anchor's centre.
class PopoverPlacement
{
public:
    PopoverPlacement() = delete;

    static constexpr int kWidth = 352;
    static constexpr int kInset = 8;
    static constexpr int kArrowInset = 16;
    // The panel's top overlaps the anchor's bottom by this much.
    static constexpr int kOverlap = 3;

    struct Result
    {
        QRect frame;
        // From the panel's left edge to the anchor's centre, kept kArrowInset inside the panel.
        int arrowOffset = 0;
    };

    // The anchor and the free area in global (screen) coordinates.
    static Result place(const QRectF &anchor, const QRect &available, int height, int width = kWidth);
};

} // namespace mirvo
