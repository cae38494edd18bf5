/*
 * Keeps a tray menu in step with the calendar and the vault. rebuildMenu() gathers the sources
 * into a model, turns the entries into a QMenu and swaps it in; the timer, the end of the last
 * action, Refresh and a vanished event all lead there. Clicks arrive in trigger(), which opens
 * things directly but passes Block and Sync to the runner. While the runner is busy no rebuild
 * starts, so the index is not built here and on the worker at once.
 */
#include "ui/tray/TrayApp.h"

#include "core/calendar/CalendarService.h"
#include "core/commands/BlockCommand.h"
#include "core/commands/ConsoleCalendar.h"
#include "core/commands/SyncCommand.h"
#include "core/config/QuorvelError.h"
#include "core/i18n/Localization.h"
#include "core/vault/Vault.h"
#include "ui/style/PlainText.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDate>
#include <QDesktopServices>
#include <QFont>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QUrl>

namespace mirvo {

namespace {
constexpr int kRebuildSeconds = 300;

QIcon calendarIcon()
{
    QPixmap pixmap(64, 64);
    // A new pixmap has undefined content, so it is cleared before the glyph is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setPixelSize(52);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("🗓"));
    return QIcon(pixmap);
}
} // namespace

void TrayApp::run(const Config &config, ShowEvent showEvent)
{
    Q_ASSERT(qobject_cast<QApplication *>(QCoreApplication::instance()));
    // The tray icon is no window: without this, closing an event preview or a warning could end
    // the program.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        throw QuorvelError(QStringLiteral("Kein Infobereich (System Tray) verfügbar — „mirvo ui“ braucht "
                                          "eine Arbeitsumgebung mit Infobereich."));
    }
    // The menu reads the calendar on the main thread; Block and Sync open their own.
    const std::shared_ptr<ConsoleCalendar> calendar = ConsoleCalendar::open();
    // Checked before the tray exists, so a refusal leaves by exception without an icon having
    // appeared.
    if (const Done access = calendar->requestAccess(); !access.ok())
        throw QuorvelError(access.error());

    const Vault vault(config.vaultPath);
    Sources sources;
    sources.todaysEvents = [calendar] {
        QList<TrayMenuModel::Event> events;
        // The date is asked for on every call, so a rebuild after midnight lists the new day.
        for (const ConsoleCalendar::Event &e : calendar->events(QDate::currentDate())) {
            events << TrayMenuModel::Event { CalendarService::formatTime(e.start),
                CalendarService::formatTime(e.end), e.title, e.calendarTitle, e.identifier };
        }
        return events;
    };
    sources.buildIndex = [vault] { return vault.buildIndex().tasks(); };
    sources.relativePath = [vault](const QString &file) { return vault.relativePath(file); };
    sources.block = [config] { return BlockCommand::run(config, false); };
    sources.sync = [config] { return SyncCommand::run(config, false); };
    // The pointer is read when the event is opened, so the preview appears where the click was
    // made and not where an earlier one was.
    sources.openEvent
        = [showEvent = std::move(showEvent)](const QString &key) { return showEvent(key, QCursor::pos()); };

    TrayApp tray(config, std::move(sources));
    tray.start();
    QApplication::exec();
}

TrayApp::TrayApp(const Config &config, Sources sources, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_sources(std::move(sources))
{
    // 300 * 1000 = 300000 milliseconds. A timeout during an action is dropped, as idle() rebuilds
    // anyway.
    m_timer.setInterval(kRebuildSeconds * 1000);
    connect(&m_timer, &QTimer::timeout, this, &TrayApp::rebuildMenu);
    connect(&m_runner, &TrayActionRunner::failed, this, &TrayApp::showFailure);
    connect(&m_runner, &TrayActionRunner::idle, this, &TrayApp::rebuildMenu);
}

// Defined here because the header only declares QMenu and QSystemTrayIcon, and unique_ptr needs
// the complete types to delete them.
TrayApp::~TrayApp() = default;

void TrayApp::start()
{
    m_icon = std::make_unique<QSystemTrayIcon>(calendarIcon());
    m_icon->setToolTip(QStringLiteral("Mirvo 🗓"));
    // Needs the icon to exist, since no QMenu is made without one, and comes before show() so that
    // the icon appears with its menu.
    rebuildMenu();
    m_icon->show();
    m_timer.start();
}

void TrayApp::rebuildMenu()
{
    // The action's own index build is running on the worker; the runner's idle() brings us back.
    if (m_runner.busy())
        return;
    TrayMenuModel::Input input;
    input.today = CalendarService::formatDate(QDate::currentDate());
    input.events = m_sources.todaysEvents();
    input.tasks = m_sources.buildIndex();
    input.relativePath = m_sources.relativePath;
    input.targetCalendarName = m_config.targetCalendarName;
    m_entries = TrayMenuModel::build(input);
    if (m_icon) {
        std::unique_ptr<QMenu> menu(makeMenu());
        // The icon does not take ownership, so m_menu has to keep the menu alive. The icon is
        // pointed at the new menu before the old one is given up.
        m_icon->setContextMenu(menu.get());
        // The old menu may still be on screen, or delivering the click that led here.
        if (m_menu)
            m_menu.release()->deleteLater();
        m_menu = std::move(menu);
    }
    emit menuRebuilt();
}

// Turns m_entries into a new menu without a parent; the caller takes ownership.
QMenu *TrayApp::makeMenu()
{
    auto *menu = new QMenu;
    for (const TrayMenuModel::Entry &e : m_entries) {
        if (e.kind == TrayMenuModel::Kind::separator) {
            menu->addSeparator();
            continue;
        }
        QAction *item = menu->addAction(e.title);
        item->setEnabled(e.enabled);
        if (!e.shortcut.isEmpty())
            item->setShortcut(QKeySequence(e.shortcut));
        if (!e.toolTip.isEmpty())
            item->setToolTip(PlainText::tip(e.toolTip));
        if (e.kind == TrayMenuModel::Kind::header) {
            QFont font = item->font();
            font.setBold(true);
            // Relative to the menu's own font: 10 points become 8.5.
            font.setPointSizeF(font.pointSizeF() * 0.85);
            item->setFont(font);
        }
        if (e.action != TrayMenuModel::Action::none) {
            const TrayMenuModel::Action action = e.action;
            // Copied into the connection, because m_entries may be replaced before the queued
            // click arrives. Actions other than the two that open something ignore the target.
            const QString target = action == TrayMenuModel::Action::openEvent ? e.event : e.file;
            // Queued: a rebuild replaces the menu whose action is still being delivered.
            connect(
                item, &QAction::triggered, this, [this, action, target] { trigger(action, target); },
                Qt::QueuedConnection);
        }
    }
    // QMenu does not show the tooltips of its actions by default.
    menu->setToolTipsVisible(true);
    return menu;
}

void TrayApp::trigger(TrayMenuModel::Action action, const QString &target)
{
    switch (action) {
    case TrayMenuModel::Action::openTask:
        if (!target.isEmpty())
            QDesktopServices::openUrl(QUrl::fromLocalFile(target));
        break;
    case TrayMenuModel::Action::openEvent:
        // An event that is gone since the menu was built: the menu should not offer it any more.
        if (m_sources.openEvent && !target.isEmpty() && !m_sources.openEvent(target))
            rebuildMenu();
        break;
    case TrayMenuModel::Action::block:
        // Returns at once; the menu keeps its present content until idle() rebuilds it. A second
        // click meanwhile queues another run behind this one.
        m_runner.run(L("Block"), m_sources.block);
        break;
    case TrayMenuModel::Action::sync:
        m_runner.run(L("Sync"), m_sources.sync);
        break;
    case TrayMenuModel::Action::refresh:
        rebuildMenu();
        break;
    case TrayMenuModel::Action::quit:
        // Ends the exec() in run(), after which the tray is destroyed and its runner waits for
        // work still in progress.
        QCoreApplication::quit();
        break;
    case TrayMenuModel::Action::none:
        break;
    }
}

void TrayApp::setAlert(std::function<void(const QString &, const QString &)> alert)
{
    m_alert = std::move(alert);
}

void TrayApp::showFailure(const QString &name, const QString &message)
{
    if (m_alert) {
        m_alert(name, message);
        return;
    }
    QMessageBox box(QMessageBox::Warning, L("%@ failed", name), L("%@ failed", name));
    box.setInformativeText(message);
    PlainText::plain(box);
    // Blocks here while events go on being handled, so a timed rebuild can happen behind the box.
    // If the last action failed, its idle() follows only once the box is closed.
    box.exec();
}

} // namespace mirvo
