/*
 * Takes a window off the screen and leaves a way back to it. With a tray, hide() starts watching
 * the window through an event filter and puts up an icon, which is built once and then reused;
 * without one it only minimises. Both bringBack() and the filter take the icon down again.
 */
#include "ui/shell/WindowHider.h"

#include "core/i18n/Localization.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

namespace mirvo {

namespace {

// Holds the caller's pointer, not its value: the flag is read at each hide, so it must stay alive
// until another pointer or null is set.
const bool *g_trayForTesting = nullptr;

bool trayAvailable()
{
    return g_trayForTesting ? *g_trayForTesting : QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace

WindowHider::WindowHider(QObject *parent)
    : QObject(parent)
{ }

WindowHider::~WindowHider() = default;

void WindowHider::setTrayAvailableForTesting(const bool *available)
{
    g_trayForTesting = available;
}

void WindowHider::hide(QWidget *window)
{
    if (!window)
        return;
    if (!trayAvailable()) {
        window->showMinimized();
        return;
    }
    // One window is followed at a time. When another is hidden, the former loses its filter, so
    // its Show events no longer remove the icon.
    if (m_window != window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window;
        window->installEventFilter(this);
    }
    if (!m_icon) {
        // The theme's icon is tried first, then the window's own, then the application's.
        QIcon icon = QIcon::fromTheme(QStringLiteral("mirvo"), window->windowIcon());
        if (icon.isNull())
            icon = QApplication::windowIcon();
        m_menu = std::make_unique<QMenu>();
        connect(m_menu->addAction(L("Show Mirvo")), &QAction::triggered, this, &WindowHider::bringBack);
        connect(m_menu->addAction(L("Quit Mirvo")), &QAction::triggered, qApp, &QApplication::quit);
        m_icon = std::make_unique<QSystemTrayIcon>(icon);
        m_icon->setToolTip(QStringLiteral("Mirvo"));
        // The tray icon does not take ownership of the menu, so m_menu keeps it alive.
        m_icon->setContextMenu(m_menu.get());
        connect(
            m_icon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
                // Other reasons, such as the right click that opens the menu, must not bring the
                // window back.
                if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::DoubleClick)
                    bringBack();
            });
    }
    // The icon goes up first, so the way back exists before the window leaves.
    m_icon->show();
    window->hide();
}

bool WindowHider::eventFilter(QObject *watched, QEvent *e)
{
    // Shown again by any road (the tray, or Mirvo started once more): the tray icon goes.
    if (watched == m_window && e->type() == QEvent::Show && m_icon)
        m_icon->hide();
    // False lets the event travel on to the window; the filter only watches.
    return false;
}

void WindowHider::bringBack()
{
    if (m_icon)
        m_icon->hide();
    if (!m_window)
        return;
    // A plain show() would keep a minimised window minimised.
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace mirvo
