#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace mirvo {

// "Hide Mirvo" as a Linux desktop expects it, always with a way back. Where the desktop has a
// system tray the window goes there: it leaves the screen and the task list, and the tray's
// Mirvo icon (a click, or its menu) brings it back. Without a tray the window is minimised to
// the task bar or overview. Either way starting Mirvo again shows the window.
class WindowHider : public QObject
{
    Q_OBJECT
public:
    explicit WindowHider(QObject *parent = nullptr);
    ~WindowHider() override;

    void hide(QWidget *window);
    // The icon shown while the window waits in the tray; null at other times.
    QSystemTrayIcon *trayIcon() const { return m_icon.get(); }
    // Shows the hidden window again and takes the tray icon away.
    void bringBack();

    // Tests decide whether a tray is there; unset, the desktop is asked.
    static void setTrayAvailableForTesting(const bool *available);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    QPointer<QWidget> m_window;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
};

} // namespace mirvo
