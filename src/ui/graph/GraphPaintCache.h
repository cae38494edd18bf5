#pragma once

#include "ui/graph/EdgeLayerCache.h"
#include "ui/graph/LabelTexts.h"
#include "ui/graph/PanLayer.h"

namespace mirvo {

// What the drawing of a large graph keeps from frame to frame on one canvas: the edge layer, the
// layer of nodes and labels, and the labels laid out.
struct GraphPaintCache
{
    EdgeLayerCache edges;
    PanLayer nodes;
    LabelTexts labels;

    // The positions moved: neither layer fits them any more.
    void invalidate()
    {
        edges.invalidate();
        nodes.invalidate();
    }
};

} // namespace mirvo
