#pragma once

#include "core/appstate/BlockKind.h"
#include "core/config/Config.h"
#include "core/tasks/VaultTask.h"
#include "platform/calendarstore/CalendarEvent.h"
#include "platform/calendarstore/CalendarInfo.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace mirvo {

class CalendarService;

// What the window's panes read of the state beyond their own parts: the configuration as it is
// now, whether time blocks can be drawn, how a block is coloured, and the news that one of them
// changed. The state is the one implementation; a pane built alone in a test gets a stand-in.
class ConfigPort : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~ConfigPort() override;

    virtual const Config &config() const = 0;
    // Stores, saves and applies a changed configuration (vaults, calendars, watcher, trees).
    virtual void updateConfig(const Config &config) = 0;
    // Stores a changed configuration and tells the views, without applying it.
    virtual void setConfig(const Config &config) = 0;

    // The calendar service behind the source; none with a stand-in source.
    virtual CalendarService *calendarService() = 0;
    virtual const std::optional<QString> &targetCalendarIdentifier() const = 0;
    virtual bool hasCalendarAccess() const = 0;
    // The store can be reached and a target calendar is chosen.
    virtual bool calendarReady() const = 0;
    // Looks at the calendar store again; the answer comes later on the main thread.
    virtual void requestCalendarAccess(std::function<void(bool granted)> completion) = 0;
    // Makes the calendar the target for time blocks and says so in the status line.
    virtual void setTargetCalendar(const platform::CalendarInfo &calendar) = 0;

    // How the planning views colour an event: its kind, and its colour as six upper-case hex
    // digits, from the configuration as it is at the call.
    virtual BlockKind blockKind(
        const platform::CalendarEvent &event, const std::optional<VaultTask> &linkedTask) const = 0;
    virtual QString blockColor(
        const platform::CalendarEvent &event, const std::optional<VaultTask> &linkedTask) const = 0;

signals:
    void configChanged();
    void targetCalendarChanged();
    void calendarAccessChanged();
};

} // namespace mirvo
