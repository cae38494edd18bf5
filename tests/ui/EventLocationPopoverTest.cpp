/*
 * Edits the location of a calendar event through its popover and checks the stored event, the
 * shared fields, the status text and the emitted signals. The rig has to show an event before the
 * popover is built, since the popover fills its text field from it. Apply and Return save the
 * typed text, Remove clears the location, and Escape leaves the stored event as it was.
 */
#include "PopoverRig.h"

#include "ui/kit/ApplyCancelRow.h"
#include "ui/planning/EventLocationPopover.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace mirvo;
using mirvo::test::block;
using mirvo::test::PopoverRig;

namespace {

// The location is set on the event before the rig shows it, so the popover opens with it already
// in place.
platform::CalendarEvent placed(const QString &location)
{
    platform::CalendarEvent e = block("Review", "2026-07-13 10:00", "2026-07-13 11:00");
    e.location = location;
    return e;
}

struct LocationRow
{
    const char *name;
    const char *before;
    const char *typed;
    // The text after trimming; an empty one stands for no location.
    const char *stored;
    const char *status;
};

class LocationApplied : public testing::TestWithParam<LocationRow>
{
};

// Spaces and tabs around the text go; nothing left removes the location. The preview shows what
// was saved.
TEST_P(LocationApplied, TrimsAndReports)
{
    PopoverRig rig;
    const LocationRow &row = GetParam();
    rig.show(placed(row.before));
    EventLocationPopover popover(rig.state->blockEdits(), rig.event, rig.fields);
    QSignalSpy changed(&popover, &EventLocationPopover::fieldsChanged);
    QSignalSpy closing(&popover, &EventLocationPopover::closeRequested);
    // The field opens with the event's present location, and the placeholder is there for the
    // empty case.
    EXPECT_EQ(popover.field()->text(), row.before);
    EXPECT_EQ(popover.field()->placeholderText(), "Location");

    popover.field()->setText(row.typed);
    QTest::mouseClick(popover.buttons()->applyButton(), Qt::LeftButton);

    // The stored event and the shared fields must both hold the trimmed text, or the preview would
    // differ from what was saved.
    EXPECT_EQ(rig.only("2026-07-13").location, row.stored);
    EXPECT_EQ(rig.fields.location, row.stored);
    EXPECT_EQ(rig.status(), row.status);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(closing.size(), 1);
}

// Only the outer blanks go; the space inside "Room 4" stays. Text made of blanks alone ends up the
// same as an emptied field, so both report a removal instead of an empty location.
INSTANTIATE_TEST_SUITE_P(Texts, LocationApplied,
    testing::Values(LocationRow { "New", "", "Room 4", "Room 4", "Location: Room 4" },
        LocationRow { "SpacesAndTabsDropped", "", " \tRoom 4 \t ", "Room 4", "Location: Room 4" },
        LocationRow { "Changed", "Room 4", "Café Süd", "Café Süd", "Location: Café Süd" },
        LocationRow { "OnlySpacesRemove", "Room 4", "  \t ", "", "Location removed." },
        LocationRow { "EmptiedRemoves", "Room 4", "", "", "Location removed." }),
    [](const testing::TestParamInfo<LocationRow> &row) { return std::string(row.param.name); });

// Remove shows for a shown location only, not for text typed into an empty one.
TEST(LocationPopover, RemoveOnlyForAShownLocation)
{
    {
        PopoverRig rig;
        rig.show(placed(""));
        EventLocationPopover popover(rig.state->blockEdits(), rig.event, rig.fields);
        popover.field()->setText("Room 4");
        // Whether the button exists depends on the location the popover was opened with. Without
        // one the accessor gives null, so callers have to check it.
        EXPECT_EQ(popover.removeButton(), nullptr);
    }
    PopoverRig rig;
    rig.show(placed("Room 4"));
    EventLocationPopover popover(rig.state->blockEdits(), rig.event, rig.fields);
    QSignalSpy closing(&popover, &EventLocationPopover::closeRequested);
    ASSERT_NE(popover.removeButton(), nullptr);
    EXPECT_EQ(popover.removeButton()->text(), "Remove");
    // Text typed but not applied must not matter to Remove: neither "Room 4" nor "Room 5" may
    // remain.
    popover.field()->setText("Room 5");
    QTest::mouseClick(popover.removeButton(), Qt::LeftButton);
    EXPECT_EQ(rig.only("2026-07-13").location, "");
    EXPECT_EQ(rig.fields.location, "");
    EXPECT_EQ(rig.status(), "Location removed.");
    EXPECT_EQ(closing.size(), 1);
}

// Return in the field applies once; Escape closes and writes nothing.
TEST(LocationPopover, ReturnAppliesEscapeCancels)
{
    PopoverRig rig;
    rig.show(placed("Room 4"));
    {
        // This popover is destroyed at the end of the inner scope, before the next one is opened
        // on the same event.
        EventLocationPopover popover(rig.state->blockEdits(), rig.event, rig.fields);
        QSignalSpy closing(&popover, &EventLocationPopover::closeRequested);
        popover.show();
        popover.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&popover));
        popover.field()->setFocus();
        popover.field()->setText("Hall");
        QTest::keyClick(popover.field(), Qt::Key_Escape);
        EXPECT_EQ(closing.size(), 1);
        // The typed "Hall" was never applied, so the store keeps the old location.
        EXPECT_EQ(rig.only("2026-07-13").location, "Room 4");
    }
    EventLocationPopover popover(rig.state->blockEdits(), rig.event, rig.fields);
    QSignalSpy changed(&popover, &EventLocationPopover::fieldsChanged);
    QSignalSpy closing(&popover, &EventLocationPopover::closeRequested);
    popover.show();
    popover.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popover));
    popover.field()->setFocus();
    popover.field()->setText("Hall");
    QTest::keyClick(popover.field(), Qt::Key_Return);
    // Both the text field and the popover could react to the same Return, so the counts make sure
    // that the change is saved and reported a single time.
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(closing.size(), 1);
    EXPECT_EQ(rig.only("2026-07-13").location, "Hall");
}

// One occurrence of a weekly series changes, whatever the series scope says.
TEST(LocationPopover, OneOccurrenceOnly)
{
    PopoverRig rig;
    platform::CalendarEvent series = mirvo::test::weekly("Standup", "2026-07-13 09:00", "2026-07-13 09:30");
    series.location = "Room 4";
    // The location goes into the series before an occurrence is opened, so the weeks around the
    // edited one have "Room 4" to keep.
    EXPECT_TRUE(rig.service->saveEvent(series, platform::CalendarSpan::ThisEvent).ok());
    rig.showOccurrence(series.externalIdentifier, QDate(2026, 7, 20));
    // The scope is deliberately set to the future events. If the popover followed it, 27 July
    // would read "Hall" as well.
    rig.fields.span = platform::CalendarSpan::FutureEvents;
    EventLocationPopover popover(rig.state->blockEdits(), rig.event, rig.fields);
    popover.field()->setText("Hall");
    QTest::mouseClick(popover.buttons()->applyButton(), Qt::LeftButton);

    EXPECT_EQ(rig.status(), "Location: Hall");
    EXPECT_EQ(rig.only("2026-07-13").location, "Room 4");
    EXPECT_EQ(rig.only("2026-07-20").location, "Hall");
    EXPECT_EQ(rig.only("2026-07-27").location, "Room 4");
    // The later week still has the identifier of the series, so the edit did not split the series
    // in two.
    EXPECT_EQ(rig.only("2026-07-27").externalIdentifier, series.externalIdentifier);
}

// An event of another calendar is left alone, without a word.
TEST(LocationPopover, AnotherCalendarIsLeftAlone)
{
    PopoverRig rig;
    // This event is placed under "Work/team" and not created through the usual helper, which makes
    // it belong to a different calendar.
    rig.home.item("o.ics", "uid-o", "Foreign", "2026-07-13 09:00", "2026-07-13 10:00", {}, "Work/team");
    rig.showStored(*rig.service->findEvent("uid-o"));
    // Clearing the status first means that an empty text afterwards proves that nothing was
    // reported.
    rig.state->status().setText("");
    EventLocationPopover popover(rig.state->blockEdits(), rig.event, rig.fields);
    QSignalSpy changed(&popover, &EventLocationPopover::fieldsChanged);
    popover.field()->setText("Hall");
    // Applying directly, without the button, shows that the apply step itself leaves the event
    // alone.
    popover.applyLocation();
    EXPECT_EQ(rig.service->findEvent("uid-o")->location, "");
    EXPECT_EQ(rig.status(), "");
    // With nothing written there is no change to announce, so listeners are not told to refresh.
    EXPECT_EQ(changed.size(), 0);
}

} // namespace
