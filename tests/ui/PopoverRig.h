#pragma once

#include "UiRig.h"
#include "core/appstate/BlockEdits.h"
#include "core/appstate/StatusModel.h"
#include "support/CalendarStateRig.h"
#include "support/Khal.h"
#include "ui/planning/EventPreviewFields.h"

namespace mirvo::test {

// LANG and the C library's locale in American English, set before the rig below starts its state
// and put back after it has gone.
struct AmericanEnglish
{
    ScopedEnv lang { "LANG", "en_US.UTF-8" };
    ScopedLocale locale { "en_US.UTF-8" };
};

// The state over a temporary vault and a temporary calendar store with the real calendar service,
// in Berlin with an English interface; and, as the event preview holds them, one event value and
// the shared fields that the popovers under test receive by reference.
struct PopoverRig : AmericanEnglish, CalendarStateRig
{
    platform::CalendarEvent event;
    EventPreviewFields fields;

    PopoverRig() { start({ {}, {}, 30 }); }
    ~PopoverRig() { settle(); }

    // Saves a block of the target calendar (with a rule when given) and shows it as the preview
    // does: the event value and the fields mirrored from it.
    platform::CalendarEvent show(platform::CalendarEvent block)
    {
        EXPECT_TRUE(service->saveEvent(block, platform::CalendarSpan::ThisEvent).ok());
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
