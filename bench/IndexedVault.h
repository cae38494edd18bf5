#pragma once

// The window app's state over a freshly generated vault of its own (the runs may rewrite its
// notes), in a temporary HOME, without calendar access and without the vault watcher; the index is
// built and its task lists published before the benchmark starts.
#include "BenchMain.h"
#include "NoCalendar.h"
#include "VaultGenerator.h"
#include "core/appstate/AppState.h"
#include "core/appstate/TaskModel.h"

#include <QDeadlineTimer>

#include <memory>

namespace mirvo::bench {

struct IndexedVault
{
    BenchHome home;
    NoCalendar calendar;
    QString root = home.dir.filePath(QStringLiteral("Vault"));
    QStringList notes;
    std::unique_ptr<AppState> state;

    explicit IndexedVault(int noteCount)
    {
        qputenv("MIRVO_CONFIG_DIR", home.dir.filePath(QStringLiteral("conf")).toUtf8());
        notes = generateVault(root, noteCount);
        Config config;
        config.vaultPath = root;
        config.vaults
            = QList<VaultConfig> { VaultConfig { QStringLiteral("A1B2C3D4-0000-0000-0000-000000000001"), root,
                QStringLiteral("Vault"), false, std::nullopt, std::nullopt } };
        AppState::Options options;
        options.watchVault = false;
        state = std::make_unique<AppState>(config, calendar, options);
        turnUntil([this] { return !state->planning().isRunning() && !state->tasks().all().isEmpty(); });
    }

    static void turnUntil(const std::function<bool()> &done)
    {
        QDeadlineTimer deadline(120000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
};

} // namespace mirvo::bench
