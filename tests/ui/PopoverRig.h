#pragma once

#include "UiRig.h"
#include "core/appstate/AppState.h"
#include "core/appstate/BlockEdits.h"
#include "core/appstate/ServiceCalendarSource.h"
#include "core/appstate/StatusModel.h"
#include "core/calendar/ServiceTestSupport.h"
#include "core/i18n/Localization.h"
#include "core/vault/VaultFileCache.h"
#include "platform/calendarstore/StoreTestSupport.h"
#include "support/Khal.h"
#include "ui/planning/EventPreviewFields.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

namespace mirvo::test {

// The state over a temporary vault and a temporary calendar store with the real calendar service,
// in Berlin with an English interface; and, as the event preview holds them, one event value and
// the shared fields that the popovers under test receive by reference.
struct PopoverRig
{
    ScopedZone zone { "Europe/Berlin" };
    ScopedEnv lang { "LANG", "en_US.UTF-8" };
    ScopedLocale locale { "en_US.UTF-8" };
    ServiceHome home;
    QString vault = home.home.filePath("Vault");
    std::unique_ptr<CalendarService> service;
    std::unique_ptr<ServiceCalendarSource> source;
    std::unique_ptr<AppState> state;
    platform::CalendarEvent event;
    EventPreviewFields fields;

    PopoverRig()
    {
        VaultFileCache::clearForTesting();
        Localization::setActiveLanguage("en");
        QDir().mkpath(vault);
        writeFile(home.root + "/Lokal/mirvo/displayname", "Mirvo");
        service = home.service();
        service->store().setNotificationDelay(30);
        source = std::make_unique<ServiceCalendarSource>(*service);
        Config config;
        config.vaultPath = vault;
        config.targetCalendarName = "Mirvo";
        config.vaults = QList<VaultConfig>();
        AppState::Options options;
        options.watchVault = false;
        state = std::make_unique<AppState>(config, *source, options);
        settle();
    }
    ~PopoverRig()
    {
        settle();
        Localization::setActiveLanguage("en");
    }

    void settle() const
    {
        EXPECT_TRUE(waitFor([&] { return !state->planning().isRunning(); }));
    }

    // Saves a block of the target calendar (with a rule when given) and shows it as the preview
    // does: the event value and the fields mirrored from it.
    platform::CalendarEvent show(platform::CalendarEvent block)
    {
        service->saveEvent(block, platform::CalendarSpan::ThisEvent);
        showStored(block);
        return block;
    }
    void showStored(const platform::CalendarEvent &stored)
    {
        event = stored;
        fields = EventPreviewFields();
        fields.mirror(event);
    }
    // The occurrence of a saved series on a day, shown in the preview.
    void showOccurrence(const QString &uid, QDate day)
    {
        const auto found = service->occurrence(uid, day);
        ASSERT_TRUE(found) << "no occurrence on " << day.toString(Qt::ISODate).toStdString();
        showStored(*found);
    }

    // The events of a day as the store has them now.
    QList<platform::CalendarEvent> events(const QString &day) const
    {
        return service->store().events(local(day + " 00:00"), local(day + " 23:59"));
    }
    platform::CalendarEvent only(const QString &day) const
    {
        const auto list = events(day);
        EXPECT_EQ(list.size(), 1) << "events on " << day.toStdString();
        return list.value(0);
    }
    QString status() const { return state->status().text(); }
    Khal khal() const { return Khal(home.home, home.root + "/Lokal/mirvo"); }
};

// A weekly series of a block starting on 13 July 2026.
inline platform::CalendarEvent weekly(const QString &title, const QString &start, const QString &end)
{
    platform::CalendarEvent series = block(title, start, end);
    series.recurrence = platform::RecurrenceRule {};
    series.recurrence->frequency = platform::RecurrenceRule::Frequency::Weekly;
    return series;
}

} // namespace mirvo::test
