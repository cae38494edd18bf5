#pragma once

namespace mirvo {

// Buttons that open a menu (the note's properties, the sort button, the toolbar's format and
// insert menus, the tab strip's overflow) as assistive technology needs them: a menu button whose
// child is its menu. The accessibility bus lists an application's windows but not its popups, so
// without this a menu opened from a button could not be reached over the bus at all.
class MenuButtonAccess
{
public:
    // Installs the interface factory for such buttons, once per process.
    static void install();
};

} // namespace mirvo
