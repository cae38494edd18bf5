/*
 * Remembers the last width and the panel flags; widthChanged() drops the first and repeated
 * widths, and apply() runs the thresholds on the rest.
 */
#include "ui/state/WidthRules.h"

namespace mirvo {

WidthRules::WidthRules() = default;

WidthRules::WidthRules(Panels panels)
    : m_panels(panels)
{ }

void WidthRules::setShowPlanning(bool show)
{
    m_panels.showPlanning = show;
    m_panels.planningAutoHidden = false;
}

bool WidthRules::widthChanged(int width)
{
    if (!m_lastWidth) {
        m_lastWidth = width;
        return false;
    }
    if (*m_lastWidth == width)
        return false;
    m_lastWidth = width;
    const Panels before = m_panels;
    apply(width);
    return !(before == m_panels);
}

void WidthRules::apply(int width)
{
    // A shown panel is hidden and marked at 790, stays hidden at 850 and returns at 900. Without
    // the mark it stays hidden.
    if (width < kHidePanelBelow && m_panels.showPlanning) {
        m_panels.showPlanning = false;
        m_panels.planningAutoHidden = true;
    }
    if (width >= kShowPanelFrom && m_panels.planningAutoHidden) {
        m_panels.showPlanning = true;
        m_panels.planningAutoHidden = false;
    }
    if (width < kCollapseSidebarBelow && !m_panels.sidebarCollapsed)
        m_panels.sidebarCollapsed = true;
}

} // namespace mirvo
