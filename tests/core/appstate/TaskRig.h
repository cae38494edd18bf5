#pragma once

#include "../work/ManualScheduler.h"
#include "Wait.h"

#include "core/appstate/AppState.h"
#include "core/appstate/ServiceCalendarSource.h"
#include "core/appstate/TaskModel.h"
#include "core/calendar/ServiceTestSupport.h"
#include "core/i18n/Localization.h"
#include "core/vault/VaultFileCache.h"
#include "platform/calendarstore/StoreTestSupport.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace mirvo::test {

// The state over a temporary vault and a temporary calendar store (Europe/Berlin, 13 July 2026,
// 10:00 on a clock the test moves), with the real calendar service and the real index.
struct TaskRig
{
    ScopedZone zone { "Europe/Berlin" };
    ServiceHome home;
    QString vault = home.home.filePath("Vault");
    std::unique_ptr<CalendarService> service;
    std::unique_ptr<ServiceCalendarSource> source;
    std::unique_ptr<AppState> state;
    ManualScheduler *clock = nullptr;

    explicit TaskRig(const std::function<void(Config &)> &configure = {})
    {
        VaultFileCache::clearForTesting();
        Localization::setActiveLanguage("en");
        QDir().mkpath(vault);
        // A calendar folder of its own, so that the store has its "Mirvo" calendar from the start.
        writeFile(home.root + "/Lokal/mirvo/displayname", "Mirvo");
        service = home.service();
        service->store().setNotificationDelay(30);
        source = std::make_unique<ServiceCalendarSource>(*service);
        Config config;
        config.vaultPath = vault;
        config.targetCalendarName = "Mirvo";
        config.vaults = QList<VaultConfig>();
        if (configure)
            configure(config);
        AppState::Options options;
        auto scheduler = std::make_shared<ManualScheduler>();
        clock = scheduler.get();
        options.scheduler = scheduler;
        options.watchVault = false;
        state = std::make_unique<AppState>(config, *source, options);
        settle();
    }

    ~TaskRig() { Localization::setActiveLanguage("en"); }

    QString note(const QString &relative) const { return QDir(vault).filePath(relative); }
    QString write(const QString &relative, const QByteArray &text) const
    {
        writeFile(note(relative), text);
        return note(relative);
    }
    QString read(const QString &relative) const { return QString::fromUtf8(readFile(note(relative))); }

    // Waits until no index run is going, then re-indexes everything once.
    void settle() const
    {
        EXPECT_TRUE(waitUntil([&] { return !state->planning().isRunning(); }));
    }
    void reindex() const
    {
        settle();
        bool done = false;
        state->planning().reindexVault([&] { done = true; });
        EXPECT_TRUE(waitUntil([&] { return done; }));
    }
    // The indexed task of a note's line.
    VaultTask task(const QString &relative, int line) const
    {
        for (const VaultTask &t : state->tasks().all())
            if (t.file == note(relative) && t.lineIndex == line)
                return t;
        ADD_FAILURE() << "no task on line " << line;
        return {};
    }
    QList<platform::CalendarEvent> events(const QString &day) const
    {
        return service->store().events(local(day + " 00:00"), local(day + " 23:59"));
    }
};

// A vault that is a Git repository with a bare remote.
inline QString git(const QString &folder, const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start("git", args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace mirvo::test
