#pragma once

// The window app's state for a benchmark: a temporary HOME, a calendar store in it, an empty
// vault, and the target calendar "mirvo". The vault watcher stays off.
#include "BenchMain.h"
#include "core/appstate/AppState.h"
#include "core/appstate/ServiceCalendarSource.h"
#include "core/calendar/CalendarService.h"
#include "platform/calendarstore/CalendarStore.h"

#include <QDir>
#include <QString>

#include <functional>
#include <memory>

namespace mirvo::bench {

struct BenchState
{
    BenchHome home;
    std::unique_ptr<CalendarService> service;
    std::unique_ptr<ServiceCalendarSource> source;
    std::unique_ptr<AppState> state;

    // `fill` writes what the calendar folder holds before the store first reads it.
    explicit BenchState(const std::function<void(const QString &calendars)> &fill = {})
    {
        const QString root = home.dir.filePath(QStringLiteral("calendars"));
        qputenv("MIRVO_CONFIG_DIR", home.dir.filePath(QStringLiteral("conf")).toUtf8());
        QDir().mkpath(root);
        QDir().mkpath(home.dir.filePath(QStringLiteral("Vault")));
        if (fill)
            fill(root);
        service = std::make_unique<CalendarService>(std::make_shared<platform::CalendarStore>(root));
        source = std::make_unique<ServiceCalendarSource>(*service);
        Config config;
        config.vaultPath = home.dir.filePath(QStringLiteral("Vault"));
        config.targetCalendarName = QStringLiteral("mirvo");
        config.vaults = QList<VaultConfig>();
        AppState::Options options;
        options.watchVault = false;
        state = std::make_unique<AppState>(config, *source, options);
    }
};

} // namespace mirvo::bench
