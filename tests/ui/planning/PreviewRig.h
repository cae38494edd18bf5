#pragma once

#include "core/appstate/AppState.h"
#include "core/appstate/PlanningRefresh.h"
#include "core/appstate/ServiceCalendarSource.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskModel.h"
#include "core/calendar/ServiceTestSupport.h"
#include "core/i18n/Localization.h"
#include "core/vault/VaultFileCache.h"
#include "ui/planning/EventPreviewView.h"

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace mirvo::test {

// Runs the event loop until the condition holds or the deadline passes.
inline bool turnUntil(const std::function<bool()> &condition, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The state over a temporary vault and a temporary calendar store of real .ics files (Berlin's
// clock): the target calendar "Mirvo" in Lokal/mirvo, another calendar in Work/team.
struct PreviewRig
{
    ScopedZone zone { "Europe/Berlin" };
    ServiceHome home;
    QString vault = home.home.filePath("Vault");
    std::unique_ptr<CalendarService> service;
    std::unique_ptr<ServiceCalendarSource> source;
    std::unique_ptr<AppState> state;

    PreviewRig()
    {
        VaultFileCache::clearForTesting();
        Localization::setActiveLanguage("en");
        QDir().mkpath(vault);
        writeFile(home.root + "/Lokal/mirvo/displayname", "Mirvo");
        writeFile(home.root + "/Work/team/displayname", "Team");
    }
    ~PreviewRig() { Localization::setActiveLanguage("en"); }

    // Today as the .ics items and the task lines write it.
    static QString today() { return QDate::currentDate().toString("yyyy-MM-dd"); }

    // Starts the state once the files are written, and indexes the vault.
    AppState &start()
    {
        service = home.service();
        source = std::make_unique<ServiceCalendarSource>(*service);
        Config config;
        config.vaultPath = vault;
        config.targetCalendarName = "Mirvo";
        config.vaults = QList<VaultConfig>();
        AppState::Options options;
        options.watchVault = false;
        state = std::make_unique<AppState>(config, *source, options);
        reindex();
        return *state;
    }
    void reindex() const
    {
        EXPECT_TRUE(turnUntil([&] { return !state->planning().isRunning(); }));
        bool done = false;
        state->planning().reindexVault([&] { done = true; });
        EXPECT_TRUE(turnUntil([&] { return done; }));
    }

    QString note(const QString &relative) const { return QDir(vault).filePath(relative); }
    QString write(const QString &relative, const QByteArray &text) const
    {
        writeFile(note(relative), text);
        return note(relative);
    }
    QString read(const QString &relative) const { return QString::fromUtf8(readFile(note(relative))); }
    QByteArray item(const QString &file, const QString &calendar = "Lokal/mirvo") const
    {
        return readFile(home.root + '/' + calendar + '/' + file);
    }

    platform::CalendarEvent event(const QString &id) const
    {
        const auto found = service->findEvent(id);
        EXPECT_TRUE(found) << id.toStdString();
        return found.value_or(platform::CalendarEvent {});
    }
    // A preview of the event, shown so that it has copied the event into its fields.
    std::unique_ptr<EventPreviewView> show(const QString &id) const
    {
        auto view = std::make_unique<EventPreviewView>(*state, event(id));
        view->show();
        return view;
    }
};

} // namespace mirvo::test
