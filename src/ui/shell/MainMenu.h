#pragma once

class QAction;
class QMenuBar;

namespace mirvo {

class AppActions;

// The main menu, built once: the application menu, File, Edit, View, Development (hidden unless
// the configuration asks for it, and following the state's configuration once there is one) and
// Help. Tests find the Development item by its tag.
class MainMenu
{
public:
    static constexpr int kDevelopmentTag = 9169;
    static constexpr const char *kTagProperty = "mirvoTag";

    static void build(QMenuBar &bar, AppActions &actions);
    // Shown at the start exactly when a configuration loads and switches the menu on.
    static bool developerMenuEnabled();
    static QAction *developerMenuItem(QMenuBar &bar);
};

} // namespace mirvo
