#pragma once

#include "core/appstate/AppState.h"
#include "core/appstate/PlanningRefresh.h"
#include "core/appstate/ServiceCalendarSource.h"
#include "core/calendar/CalendarService.h"

#include "ShotSupport.h"

#include <memory>

namespace mirvo::shot {

// The window state the photographing tools draw from: the vault at `vault`, the calendar store
// the environment names, time blocks in "Mirvo", no watcher, and the vault indexed before use.
class ShotState
{
public:
    explicit ShotState(const QString &vault)
        : m_source(m_service)
    {
        Config config;
        config.vaultPath = vault;
        config.targetCalendarName = QStringLiteral("Mirvo");
        config.vaults = QList<VaultConfig>();
        AppState::Options options;
        options.watchVault = false;
        m_state = std::make_unique<AppState>(config, m_source, options);
        bool indexed = false;
        m_state->planning().reindexVault([&indexed] { indexed = true; });
        turnUntil([&indexed] { return indexed; }, 10000);
    }

    AppState &state() { return *m_state; }
    CalendarService &service() { return m_service; }

private:
    CalendarService m_service;
    ServiceCalendarSource m_source;
    std::unique_ptr<AppState> m_state;
};

} // namespace mirvo::shot
