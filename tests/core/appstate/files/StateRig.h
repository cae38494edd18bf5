/*
 * Builds what a test needs around an AppState: folders, config, clock and an empty calendar. A
 * test makes the rig, writes the notes the first index run should see, calls start(), and calls
 * settle() after a change that leads to a new run.
 */
#pragma once

#include "../../work/ManualScheduler.h"
#include "../Wait.h"

#include "core/appstate/AppState.h"
#include "core/appstate/CalendarSource.h"
#include "core/appstate/PlanningRefresh.h"
#include "core/i18n/Localization.h"
#include "core/vault/VaultFileCache.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <memory>

namespace mirvo::test {

class NoCalendar : public CalendarSource
{
public:
    bool hasAccess() override { return false; }
    std::optional<QString> targetCalendarIdentifier(const Config &) override { return std::nullopt; }
    QList<platform::CalendarEvent> events(const QDate &) override { return {}; }
};

// A state over temporary vaults (the first is the primary one) inside a private HOME, with a clock
// the test moves and the index runs awaited.
class StateRig
{
public:
    explicit StateRig(const QStringList &vaultNames = { "Vault" })
    {
        // Language and file cache belong to the whole process, so both are set afresh before a
        // test compares texts or index results.
        Localization::setActiveLanguage("en");
        VaultFileCache::clearForTesting();
        for (const QString &name : vaultNames) {
            const QString path = home.filePath(name);
            QDir().mkpath(path);
            vaults.append(path);
        }
    }

    // The vault ids are new on each call, so a test takes an id from the running state's config
    // and not from a second call.
    Config config() const
    {
        Config c;
        c.vaultPath = vaults.value(0);
        c.targetCalendarName = "Mirvo";
        QList<VaultConfig> list;
        for (const QString &p : vaults)
            list.append(VaultConfig { QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), p,
                QFileInfo(p).fileName(), false, std::nullopt, std::nullopt });
        c.vaults = list;
        return c;
    }

    AppState &start() { return start(config()); }
    AppState &start(const Config &c)
    {
        AppState::Options options;
        options.scheduler = clock;
        // Index runs then come from what the test does and not from file events at some later
        // moment.
        options.watchVault = false;
        state = std::make_unique<AppState>(c, calendar, options);
        settle();
        return *state;
    }

    // Waits for the index runs that are going or wanted.
    void settle() const
    {
        waitUntil([&] { return !state->planning().isRunning(); });
    }

    // Writes a note below the primary vault and returns its path.
    QString note(const QString &relative, const QByteArray &text = "# note\n") const
    {
        const QString path = QDir(vaults.first()).filePath(relative);
        writeFile(path, text);
        return path;
    }
    QString path(const QString &relative) const { return QDir(vaults.first()).filePath(relative); }
    bool exists(const QString &relative) const { return QFileInfo::exists(path(relative)); }

    TempHome home;
    std::shared_ptr<ManualScheduler> clock = std::make_shared<ManualScheduler>();
    NoCalendar calendar;
    QStringList vaults;
    // Declared last and so destroyed first, while the calendar, clock and home folder it was built
    // on still exist.
    std::unique_ptr<AppState> state;
};

} // namespace mirvo::test
