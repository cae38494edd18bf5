#pragma once

// The window app's state over a generated vault of its own (the runs may rewrite its notes) in a
// temporary HOME, indexed before use, without calendar access and without the vault watcher: for
// the benchmarks of views over many notes and tasks.
#include "BenchMain.h"
#include "VaultGenerator.h"
#include "core/appstate/AppState.h"
#include "core/appstate/CalendarSource.h"
#include "core/appstate/PlanningRefresh.h"
#include "core/appstate/TaskModel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>
#include <memory>

namespace mirvo::bench {

// Turns the event loop until `done` holds, for two minutes at most.
inline void turnUntil(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(120000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

struct GeneratedVaultState
{
    class NoCalendar : public CalendarSource
    {
    public:
        bool hasAccess() override { return false; }
        std::optional<QString> targetCalendarIdentifier(const Config &) override { return std::nullopt; }
        QList<platform::CalendarEvent> events(const QDate &) override { return {}; }
    };

    BenchHome home;
    NoCalendar calendar;
    QString vault = home.dir.filePath(QStringLiteral("Vault"));
    QStringList notes;
    std::unique_ptr<AppState> state;

    explicit GeneratedVaultState(int count)
    {
        qputenv("MIRVO_CONFIG_DIR", home.dir.filePath(QStringLiteral("conf")).toUtf8());
        notes = generateVault(vault, count);
        Config config;
        config.vaultPath = vault;
        config.vaults
            = QList<VaultConfig> { VaultConfig { QStringLiteral("A1B2C3D4-0000-0000-0000-000000000001"),
                vault, QStringLiteral("Vault"), false, std::nullopt, std::nullopt } };
        AppState::Options options;
        options.watchVault = false;
        state = std::make_unique<AppState>(config, calendar, options);
        turnUntil([this] { return !state->planning().isRunning() && !state->tasks().all().isEmpty(); });
    }
};

} // namespace mirvo::bench
