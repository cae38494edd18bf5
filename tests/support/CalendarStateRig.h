#pragma once

#include "core/appstate/AppState.h"
#include "core/appstate/PlanningRefresh.h"
#include "core/appstate/ServiceCalendarSource.h"
#include "core/calendar/ServiceTestSupport.h"
#include "core/i18n/Localization.h"
#include "core/vault/VaultFileCache.h"
#include "platform/calendarstore/StoreTestSupport.h"
#include "support/Wait.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace mirvo::test {

// The state over a temporary vault and a temporary calendar store of real .ics files, with the real
// calendar service and the real index, on Berlin's clock and with an English interface. The target
// calendar "Mirvo" has its folder Lokal/mirvo from the start; the state comes up in start(), so
// that a test can write notes and calendar items first.
struct CalendarStateRig
{
    // How the state is made.
    struct Setup
    {
        // Changes the configuration before the state reads it.
        std::function<void(Config &)> configure;
        // The clock and timers; the real ones when absent.
        std::shared_ptr<Scheduler> scheduler;
        // How long the store gathers its change notices (ms); its own delay when absent.
        std::optional<int> notificationDelay;
    };

    ScopedZone zone { "Europe/Berlin" };
    ServiceHome home;
    QString vault = home.home.filePath("Vault");
    std::unique_ptr<CalendarService> service;
    std::unique_ptr<ServiceCalendarSource> source;
    std::unique_ptr<AppState> state;
    // The store's notices since the start, and those of them that carried another program's change.
    int storeNotices = 0;
    int outsideNotices = 0;

    CalendarStateRig()
    {
        VaultFileCache::clearForTesting();
        Localization::setActiveLanguage("en");
        QDir().mkpath(vault);
        writeFile(home.root + "/Lokal/mirvo/displayname", "Mirvo");
    }
    ~CalendarStateRig() { Localization::setActiveLanguage("en"); }

    // Starts the service and the state over what is written so far, and waits for the first index run.
    AppState &start(const Setup &setup = {})
    {
        service = home.service();
        if (setup.notificationDelay)
            service->store().setNotificationDelay(*setup.notificationDelay);
        source = std::make_unique<ServiceCalendarSource>(*service);
        QObject::connect(source.get(), &CalendarSource::storeChanged, [this] { ++storeNotices; });
        QObject::connect(source.get(), &CalendarSource::storeChangedOutside, [this] { ++outsideNotices; });
        Config config;
        config.vaultPath = vault;
        config.targetCalendarName = "Mirvo";
        config.vaults = QList<VaultConfig>();
        if (setup.configure)
            setup.configure(config);
        AppState::Options options;
        options.scheduler = setup.scheduler;
        options.watchVault = false;
        state = std::make_unique<AppState>(config, *source, options);
        settle();
        return *state;
    }

    // Waits until no index run is going.
    void settle() const
    {
        EXPECT_TRUE(waitUntil([&] { return !state->planning().isRunning(); }));
    }
    // Waits for the runs that are going, then re-indexes everything once.
    void reindex() const
    {
        settle();
        bool done = false;
        state->planning().reindexVault([&] { done = true; });
        EXPECT_TRUE(waitUntil([&] { return done; }));
    }

    QString note(const QString &relative) const { return QDir(vault).filePath(relative); }
    QString write(const QString &relative, const QByteArray &text) const
    {
        writeFile(note(relative), text);
        return note(relative);
    }
    QString read(const QString &relative) const { return QString::fromUtf8(readFile(note(relative))); }

    // The events of a day as the store has them now.
    QList<platform::CalendarEvent> events(const QString &day) const
    {
        return service->store().events(local(day + " 00:00"), local(day + " 23:59"));
    }
};

} // namespace mirvo::test
