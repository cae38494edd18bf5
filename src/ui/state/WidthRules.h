#pragma once

#include <optional>

namespace mirvo {

// What the main window shows as it gets narrower or wider. The planning panel goes away below
// 800 points and comes back by itself at 900 only when it was this rule that hid it; the sidebar
// collapses below 700 and is never brought back automatically. The gap between 800 and 899 keeps
// the panel from flickering while the user drags the window edge.
class WidthRules
{
public:
    static constexpr int kHidePanelBelow = 800;
    static constexpr int kShowPanelFrom = 900;
    static constexpr int kCollapseSidebarBelow = 700;
    static constexpr int kPanelMinWidth = 260;
    static constexpr int kPanelMaxWidth = 400;

    struct Panels
    {
        bool showPlanning = true;
        bool planningAutoHidden = false;
        bool sidebarCollapsed = false;

        bool operator==(const Panels &) const = default;
    };

    WidthRules();
    explicit WidthRules(Panels panels);

    const Panels &panels() const { return m_panels; }
    // The user shows or hides the panel; either way the width rule no longer owns it.
    void setShowPlanning(bool show);
    void setSidebarCollapsed(bool collapsed) { m_panels.sidebarCollapsed = collapsed; }

    // A new content width. The first width seen is only remembered: the rules apply to changes.
    // True when the panels changed.
    bool widthChanged(int width);

    // Only panel widths inside the panel's own range are remembered as its preferred width.
    static bool keepsPanelWidth(int width) { return width >= kPanelMinWidth && width <= kPanelMaxWidth; }

private:
    void apply(int width);

    Panels m_panels;
    std::optional<int> m_lastWidth;
};

} // namespace mirvo
