#pragma once

#include <QMainWindow>
#include <QMargins>

namespace mirvo {

class AppActions;
class MainView;

// The one main window: the main menu, the main view as content, and its frame kept across runs.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kCreateWidth = 1240;
    static constexpr int kCreateHeight = 780;
    static constexpr int kMinWidth = 1280;
    static constexpr int kMinHeight = 800;
    static constexpr const char *kFrameKey = "QuorvelMainWindow";
    // What the window manager's frame is reckoned to take before the window is shown and its real
    // frame is known.
    static constexpr QMargins kFrameAllowance { 4, 36, 4, 4 };

    explicit MainWindow(AppActions &actions, QWidget *parent = nullptr);

    void install(MainView *view);
    void saveFrame() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void placeFrame();
    // Brings the frame, the window manager's decoration included, onto the screen's free area:
    // smaller where it does not fit, moved where it sticks out.
    void fitFrame();

    MainView *m_view = nullptr;
    bool m_frameFitted = false;
};

} // namespace mirvo
