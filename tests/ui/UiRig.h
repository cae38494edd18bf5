/*
 * Sets up an AppState on a throwaway vault, so that UI tests run against real files without a real
 * calendar. A test first puts its files into the vault, then calls start(), which builds the state
 * and runs the event loop until planning is idle. The file watcher is off, so the watcher won't
 * report files written after that.
 */
#pragma once

#include "core/appstate/AppState.h"
#include "core/appstate/CalendarSource.h"
#include "core/config/Config.h"
#include "core/i18n/Localization.h"
#include "core/vault/VaultFileCache.h"
#include "support/TestEnv.h"
#include "support/Wait.h"

#include <QDir>
#include <QUuid>

#include <memory>

namespace mirvo::test {

// Grants access but has no target calendar and no events, so nothing from the machine's own
// calendars gets into a test.
class QuietCalendar : public CalendarSource
{
public:
    bool hasAccess() override { return true; }
    std::optional<QString> targetCalendarIdentifier(const Config &) override { return std::nullopt; }
    QList<platform::CalendarEvent> events(const QDate &) override { return {}; }
};

// Waits for a condition while the event loop runs, up to a deadline.
template<typename Pred> bool waitFor(Pred pred, int ms = 10000)
{
    return turnUntil(pred, ms);
}

// A state over one vault in a temporary HOME, indexed before the test looks at it.
struct UiRig
{
    // The order of the members matters: vault is computed from home, and state comes last so that
    // it is destroyed first, while the calendar and the folder it was given still exist.
    TempHome home;
    QuietCalendar calendar;
    QString vault = home.filePath(QStringLiteral("Vault"));
    std::unique_ptr<AppState> state;

    UiRig()
    {
        // Both calls act on static state that outlives a rig, so each new rig resets it before any
        // state is built.
        Localization::setActiveLanguage(QStringLiteral("en"));
        VaultFileCache::clearForTesting();
        QDir().mkpath(vault);
    }

    QString put(const QString &relative, const QByteArray &content = "# x\n")
    {
        const QString path = vault + u'/' + relative;
        writeFile(path, content);
        return path;
    }

    // The vault's path appears twice, in vaultPath and in the vault entry; a test that moves the
    // vault has to change both.
    Config config() const
    {
        Config c;
        c.vaultPath = vault;
        c.targetCalendarName = QStringLiteral("Mirvo");
        c.vaults = QList<VaultConfig> { VaultConfig { QStringLiteral("A1B2C3D4-0000-0000-0000-000000000001"),
            vault, QStringLiteral("Vault"), false, std::nullopt, std::nullopt } };
        return c;
    }

    // The returned reference is valid until the rig goes away or start() is called again, which
    // replaces the state.
    AppState &start(const Config &c)
    {
        AppState::Options options;
        options.watchVault = false;
        state = std::make_unique<AppState>(c, calendar, options);
        waitFor([this] { return !state->planning().isRunning(); });
        return *state;
    }
    AppState &start() { return start(config()); }
};

} // namespace mirvo::test
