/*
 * Checks that the calendar settings pane edits a working copy of the settings while it takes its
 * calendars from the store. The controls are filled from the copy when the pane is built, and the
 * ones tested here write their field back at once, with no save step. Tests therefore set the copy
 * first, then call open(), and read the copy again after each action.
 */
#include "ui/settings/CalendarPane.h"
#include "core/config/SettingsWorkingCopy.h"
#include "support/CalendarStateRig.h"
#include "ui/settings/CalendarRow.h"
#include "ui/settings/ColorWell.h"
#include "ui/settings/ToggleSwitch.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// The pane over a real store: "Mirvo" (Lokal), "Board" (Work, blue), "Kids" (family, no colour) and
// the read-only "Feiertage" (Abos).
struct CalendarPaneRig : test::CalendarStateRig
{
    // The copy is declared before the pane that edits it and so outlives it, as does the state in
    // the base.
    SettingsWorkingCopy copy;
    std::unique_ptr<CalendarPane> pane;

    // A calendar is a folder below its account, and that path is its identifier: "Work/board".
    // Small files inside give its name and colour, and the presence of ".readonly" bars writing.
    // They are written before the state starts.
    CalendarPaneRig()
    {
        test::writeFile(home.root + "/Work/board/displayname", "Board");
        test::writeFile(home.root + "/Work/board/color", "#2864F0");
        test::writeFile(home.root + "/family/kids/displayname", "Kids");
        test::writeFile(home.root + "/Abos/feiertage/displayname", "Feiertage");
        test::writeFile(home.root + "/Abos/feiertage/.readonly", "");
    }

    // Starts the state only if the test has not done so already. A second call would replace the
    // pane and leave earlier references to it dangling.
    CalendarPane &open()
    {
        if (!state)
            start();
        pane = std::make_unique<CalendarPane>(copy, *state);
        pane->resize(640, 900);
        pane->show();
        return *pane;
    }
};

TEST(CalendarPane, ListsCalendarsByAccountAndRowClicksToggleTheirIdentifier)
{
    CalendarPaneRig rig;
    rig.copy.visibleIDs = { "Work/board", "gone/calendar" };
    CalendarPane &pane = rig.open();
    EXPECT_EQ(pane.groupTitles(), QStringList({ "Abos", "Lokal", "Work", "family" }))
        << "upper case before lower case";

    CalendarRow *board = pane.calendarRow("Work/board");
    CalendarRow *kids = pane.calendarRow("family/kids");
    ASSERT_TRUE(board && kids);
    EXPECT_TRUE(board->isChecked());
    EXPECT_FALSE(kids->isChecked());
    EXPECT_EQ(board->dotColor(), QColor(0x28, 0x64, 0xF0));
    EXPECT_EQ(kids->dotColor(), QColor(0x8E, 0x8E, 0x93)) << "grey without a colour file";
    ASSERT_TRUE(pane.calendarRow("Abos/feiertage")) << "read-only calendars can be shown too";

    // The click lands 4 pixels from the right edge, since the whole row has to react and not just
    // its check mark.
    QTest::mouseClick(kids, Qt::LeftButton, {}, QPoint(kids->width() - 4, kids->height() / 2));
    QTest::mouseClick(board, Qt::LeftButton);
    // Each click changes only the identifier of its own row: {board, gone} gains kids and loses
    // board.
    EXPECT_EQ(rig.copy.visibleIDs, QSet<QString>({ "family/kids", "gone/calendar" }))
        << "the unknown identifier stays";
    EXPECT_TRUE(kids->isChecked());
    EXPECT_FALSE(board->isChecked());
}

TEST(CalendarPane, TargetChoiceHoldsWritableCalendarsOnlyAndReadsTheStoreWhenShownAgain)
{
    CalendarPaneRig rig;
    rig.copy.targetID = "Abos/feiertage"; // read-only since it was chosen
    CalendarPane &pane = rig.open();
    QComboBox *target = pane.targetChoice();
    QStringList entries;
    for (int i = 0; i < target->count(); ++i)
        entries << target->itemText(i);
    EXPECT_EQ(entries, QStringList({ "Mirvo  —  Lokal", "Board  —  Work", "Kids  —  family" }));
    // Opening the pane must not replace a target it cannot offer, so the list shows no choice and
    // the copy keeps the stored identifier.
    EXPECT_EQ(target->currentIndex(), -1) << "no entry for a target that is no writable calendar";
    EXPECT_EQ(rig.copy.targetID, "Abos/feiertage");

    target->setCurrentIndex(1);
    EXPECT_EQ(rig.copy.targetID, "Work/board");

    // The new calendar sorts to the front and moves Board from index 1 to 2. Showing the pane
    // again has to find the choice by its identifier, not by its old position.
    test::writeFile(rig.home.root + "/Exchange/tasks/displayname", "Tasks");
    pane.hide();
    pane.show();
    EXPECT_EQ(target->itemData(0).toString(), "Exchange/tasks");
    EXPECT_EQ(target->currentData().toString(), "Work/board") << "the choice stays";
    EXPECT_TRUE(pane.calendarRow("Exchange/tasks"));
}

TEST(CalendarPane, DurationStepsByFifteenBetween15And240)
{
    CalendarPaneRig rig;
    rig.copy.duration = 60;
    CalendarPane &pane = rig.open();
    EXPECT_EQ(pane.durationLabel()->text(), "Default duration: 60 min.");
    pane.durationUp()->click();
    EXPECT_EQ(rig.copy.duration, 75);
    // From 75 it takes 11 steps of 15 to reach 240. The button is then disabled, and the other 9
    // clicks do nothing.
    for (int i = 0; i < 20; ++i)
        pane.durationUp()->click();
    EXPECT_EQ(rig.copy.duration, 240);
    EXPECT_FALSE(pane.durationUp()->isEnabled());
    // From 240 down to 15 takes 15 steps, so here too the last 5 clicks meet a disabled button.
    for (int i = 0; i < 20; ++i)
        pane.durationDown()->click();
    EXPECT_EQ(rig.copy.duration, 15);
    EXPECT_FALSE(pane.durationDown()->isEnabled());
    EXPECT_TRUE(pane.durationUp()->isEnabled());
    EXPECT_EQ(pane.durationLabel()->text(), "Default duration: 15 min.");
}

// The stored value is in minutes before the start, with 0 for the start itself and -1 for no
// reminder. The shown value is an index into the list and not minutes.
struct ReminderCase
{
    const char *name;
    qint64 stored;
    int shown; // the entry selected, -1 for none
};

class CalendarPaneReminder : public ::testing::TestWithParam<ReminderCase>
{
};

TEST_P(CalendarPaneReminder, ShowsTheStoredChoiceAndStoresThePickedOne)
{
    CalendarPaneRig rig;
    rig.copy.blockAlarm = GetParam().stored;
    CalendarPane &pane = rig.open();
    QComboBox *reminder = pane.reminderChoice();
    ASSERT_EQ(reminder->count(), 5);
    EXPECT_EQ(reminder->currentIndex(), GetParam().shown);
    EXPECT_EQ(rig.copy.blockAlarm, GetParam().stored) << "showing changes nothing";

    const std::pair<const char *, qint64> choices[] = { { "None", -1 }, { "At start time", 0 },
        { "5 minutes", 5 }, { "15 minutes", 15 }, { "30 minutes", 30 } };
    // Going from the last entry to the first ends on "None", so each row of the suite passes
    // through all five values.
    for (int i = 4; i >= 0; --i) {
        reminder->setCurrentIndex(i);
        EXPECT_EQ(reminder->itemText(i), choices[i].first);
        EXPECT_EQ(rig.copy.blockAlarm, choices[i].second);
    }
}

// A stored 10 matches none of the five entries. Nothing is selected then, and the value stays
// until the user picks another.
INSTANTIATE_TEST_SUITE_P(CalendarPane, CalendarPaneReminder,
    ::testing::Values(ReminderCase { "None", -1, 0 }, ReminderCase { "AtStart", 0, 1 },
        ReminderCase { "Default", 5, 2 }, ReminderCase { "HalfHour", 30, 4 },
        ReminderCase { "HandEdited", 10, -1 }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(CalendarPane, SwitchesEditTheirFields)
{
    CalendarPaneRig rig;
    CalendarPane &pane = rig.open();
    // Each switch is paired with a pointer to the field it should edit, so one loop can check them
    // all and a switch tied to the wrong field would fail.
    const std::pair<ToggleSwitch *, bool SettingsWorkingCopy::*> switches[]
        = { { pane.deleteOnDoneSwitch(), &SettingsWorkingCopy::deleteOnDone },
              { pane.deleteOnCancelledSwitch(), &SettingsWorkingCopy::deleteOnCancelled },
              { pane.autoBlockSwitch(), &SettingsWorkingCopy::autoBlock },
              { pane.calendarColorsSwitch(), &SettingsWorkingCopy::useCalendarColors } };
    for (const auto &[toggle, field] : switches) {
        // The starting value is read from the copy, so the test does not depend on what the
        // defaults are.
        const bool before = rig.copy.*field;
        EXPECT_EQ(toggle->isChecked(), before) << toggle->accessibleName().toStdString();
        toggle->click();
        EXPECT_EQ(rig.copy.*field, !before) << toggle->accessibleName().toStdString();
    }
}

TEST(CalendarPane, DefaultColorsWaitWhileCalendarColorsAreOn)
{
    CalendarPaneRig rig;
    rig.copy.useCalendarColors = true;
    rig.copy.colorOwn = "112233";
    rig.copy.colorOther = "445566";
    CalendarPane &pane = rig.open();
    // Calendar colours lock only the button that restores the defaults; the three wells can still
    // be edited.
    EXPECT_FALSE(pane.defaultColorsButton()->isEnabled());
    for (ColorWell *well : { pane.ownColor(), pane.noteColor(), pane.otherColor() })
        EXPECT_TRUE(well->isEnabled());

    // A colour chosen in the dialog lands in the copy as six digits.
    pane.noteColor()->click();
    // The click returns while the dialog is still open, so the test can find it as a child of the
    // well and answer it.
    auto *dialog = pane.noteColor()->findChild<QColorDialog *>();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->testOption(QColorDialog::ShowAlphaChannel));
    // The red part is below 0x10 on purpose: its leading zero has to survive in "0AB0C0".
    dialog->setCurrentColor(QColor(0x0A, 0xB0, 0xC0));
    dialog->accept();
    EXPECT_EQ(rig.copy.colorNote, "0AB0C0");

    pane.calendarColorsSwitch()->click();
    ASSERT_TRUE(pane.defaultColorsButton()->isEnabled());
    // One click resets all three colours in the copy, and the well has to show the new value as
    // well.
    pane.defaultColorsButton()->click();
    EXPECT_EQ(rig.copy.colorOwn, "FF5C57");
    EXPECT_EQ(rig.copy.colorNote, "34BFA3");
    EXPECT_EQ(rig.copy.colorOther, "667085");
    EXPECT_EQ(pane.ownColor()->hex(), "FF5C57");
}

TEST(CalendarPane, SpeaksGerman)
{
    CalendarPaneRig rig;
    // The state is started by hand so that the language is set after it and before the pane is
    // built. open() then finds a state and starts no other.
    rig.start();
    Localization::setActiveLanguage("de");
    rig.copy.duration = 90;
    CalendarPane &pane = rig.open();
    EXPECT_EQ(pane.durationLabel()->text(), "Standarddauer: 90 Min.");
    EXPECT_EQ(pane.reminderChoice()->itemText(0), "Keine");
    EXPECT_EQ(pane.defaultColorsButton()->text(), "Standardfarben");
}

} // namespace
