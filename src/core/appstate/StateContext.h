#pragma once

#include "core/appstate/PlanningRefresh.h"
#include "core/config/Config.h"

#include <QString>

#include <functional>
#include <optional>

namespace mirvo {

class ActiveEditor;
class CalendarService;
class CalendarSource;
class IndexResults;
class OpenNote;
class Scheduler;
class StatusModel;
class TaskModel;
class Vault;
class VaultRuntimes;
class WatcherPause;

// The shared services the parts of the application state work with: the models they report to
// and read from, and the few things only the owner can do (a planning refresh, new configuration).
// AppState fills one and hands it to every part; a test fills one by hand to build a part alone.
// The parts reach each other only through references given at their construction, never here.
class StateContext
{
public:
    // Owned by whoever fills the context, and outliving every part built over it.
    struct Services
    {
        Scheduler &scheduler;
        // Read again on every call: the owner replaces the configuration in place.
        const Config &config;
        CalendarSource &calendar;
        const std::optional<QString> &targetCalendarIdentifier;
        StatusModel &status;
        OpenNote &note;
        WatcherPause &watcherPause;
        VaultRuntimes &vaults;
        IndexResults &index;
        TaskModel &tasks;
        PlanningRefresh &planning;
        ActiveEditor &activeEditor;
    };
    // What the owner does on a part's request. An empty one does nothing: a part built alone
    // asks without anyone behind it.
    struct Requests
    {
        std::function<void(PlanningRefresh::Completion, PlanningRefresh::Files)> refreshPlanning;
        std::function<void()> refreshEvents;
        // Stores, saves and applies a changed configuration.
        std::function<void(const Config &)> updateConfig;
        // Stores a changed configuration and tells the views, without applying it to vaults,
        // calendars or the watcher (a label or a colour changed).
        std::function<void(const Config &)> setConfig;
        // Moves a note to the vault trash, through whatever the owner's hooks say.
        std::function<void(const QString &path)> trashFile;
    };

    StateContext(Services services, Requests requests);

    Scheduler &scheduler() const { return m_services.scheduler; }
    const Config &config() const { return m_services.config; }
    StatusModel &status() const { return m_services.status; }
    OpenNote &note() const { return m_services.note; }
    WatcherPause &watcherPause() const { return m_services.watcherPause; }
    VaultRuntimes &vaults() const { return m_services.vaults; }
    IndexResults &index() const { return m_services.index; }
    TaskModel &tasks() const { return m_services.tasks; }
    PlanningRefresh &planning() const { return m_services.planning; }
    ActiveEditor &activeEditor() const { return m_services.activeEditor; }

    // The calendar service behind the source; none with a stand-in source.
    CalendarService *calendarService() const;
    // Whether the calendar store can be read and written right now: a store without access answers
    // every look-up with nothing, which must never count as "the event was deleted".
    bool calendarUsable() const;
    const std::optional<QString> &targetCalendarIdentifier() const
    {
        return m_services.targetCalendarIdentifier;
    }

    // The primary vault.
    Vault vault() const;
    // A Markdown note (".md") inside one of the open vaults, symbolic links resolved: what a path
    // from outside (a dropped token, a sheet's target) must be before anything writes to it.
    bool isVaultNote(const QString &path) const;
    void reloadTree() const;

    void refreshPlanning(
        PlanningRefresh::Completion then = {}, PlanningRefresh::Files changedFiles = std::nullopt) const;
    void refreshEvents() const;
    void updateConfig(const Config &config) const;
    void setConfig(const Config &config) const;
    void trashFile(const QString &path) const;

private:
    Services m_services;
    Requests m_requests;
};

} // namespace mirvo
