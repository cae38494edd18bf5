#pragma once

#include <QMainWindow>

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

    explicit MainWindow(AppActions &actions, QWidget *parent = nullptr);

    void install(MainView *view);
    void saveFrame() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The first size and the minimum fit the screen's free area (ScreenFit); a stored frame
    // replaces them.
    void placeFrame();

    MainView *m_view = nullptr;
};

} // namespace mirvo
