#pragma once

#include "core/config/Config.h"
#include "ui/tray/TrayActionRunner.h"
#include "ui/tray/TrayMenuModel.h"

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace mirvo {

// `mirvo ui`: a tray icon whose menu shows today's events and tasks and runs Block and Sync
// with one click.
class TrayApp : public QObject
{
    Q_OBJECT
public:
    // Where the menu's content and the actions come from. The task source and both actions build
    // the vault index; the app keeps them from overlapping.
    struct Sources
    {
        std::function<QList<TrayMenuModel::Event>()> todaysEvents;
        std::function<QList<VaultTask>()> buildIndex;
        std::function<QString(const QString &)> relativePath;
        std::function<Done()> block;
        std::function<Done()> sync;
        // Shows an event's preview by its key; false when the event is gone.
        std::function<bool(const QString &eventKey)> openEvent;
    };

    TrayApp(const Config &config, Sources sources, QObject *parent = nullptr);
    ~TrayApp() override;

    // Shows an event's preview by its key near the point; false when the event is gone.
    using ShowEvent = std::function<bool(const QString &eventKey, const QPoint &near)>;

    // Asks for calendar access and runs the application (created by the caller) until Quit.
    // Throws when there is no access or no system tray.
    static void run(const Config &config, ShowEvent showEvent);

    // The entries of the menu as it stands; empty before the first build.
    const QList<TrayMenuModel::Entry> &entries() const { return m_entries; }
    TrayActionRunner &runner() { return m_runner; }
    // The menu on the icon; none before start().
    QMenu *menu() const { return m_menu.get(); }

    // Shows the icon, builds the menu and starts the 300-second rebuild.
    void start();
    // Rebuilds the menu now, or, while an action runs, as soon as the last one has finished.
    void rebuildMenu();
    // The target is the note an openTask entry opens or the event an openEvent entry shows.
    void trigger(TrayMenuModel::Action action, const QString &target = {});
    // Replaces the modal warning shown when an action failed (tests).
    void setAlert(std::function<void(const QString &name, const QString &message)> alert);

signals:
    void menuRebuilt();

private:
    void showFailure(const QString &name, const QString &message);
    QMenu *makeMenu();

    Config m_config;
    Sources m_sources;
    TrayActionRunner m_runner;
    QTimer m_timer;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::unique_ptr<QMenu> m_menu;
    QList<TrayMenuModel::Entry> m_entries;
    std::function<void(const QString &, const QString &)> m_alert;
};

} // namespace mirvo
