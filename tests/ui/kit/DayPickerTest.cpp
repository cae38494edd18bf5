/*
 * Clicks through a month grid and checks two states that move separately: the chosen date and the
 * month on show. Choosing a day or setting a date moves both, while paging moves the month alone
 * and must not emit dateChanged. Cells are found by calendar day in the picker's own calendar,
 * under a fixed zone and locale, so the expected days and names don't depend on the machine.
 */
#include "ui/kit/DayPicker.h"
#include "platform/calendarstore/StoreTestSupport.h"
#include "ui/kit/DayCell.h"
#include "ui/style/Brand.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using mirvo::DayCell;
using mirvo::DayPicker;
using mirvo::test::local;

namespace {

// Berlin's clock and a German week (Monday first), put back after each test.
class DayPickerTest : public testing::Test
{
protected:
    // Compares calendar days, not instants, so a cell matches whatever time its day value carries.
    // A day outside the grid is recorded as a failure before null goes back to the caller.
    DayCell *cell(DayPicker &picker, const QString &day)
    {
        const QDate wanted = QDate::fromString(day, Qt::ISODate);
        for (DayCell *c : picker.cells())
            if (picker.calendar().dayOf(c->day()) == wanted)
                return c;
        ADD_FAILURE() << "no cell for " << day.toStdString();
        return nullptr;
    }
    // Formats the month's instant in the picker's zone. December 2025 begins in Berlin at 23:00
    // UTC on 30 November, so read in UTC it would show the wrong month.
    QString shownMonth(const DayPicker &picker) const
    {
        return picker.month().toTimeZone(picker.calendar().zone()).toString("yyyy-MM-dd HH:mm");
    }

    // Built with the fixture, so zone and locale are in force before a test body creates its
    // picker.
    mirvo::test::ScopedZone zone { "Europe/Berlin" };
    mirvo::test::ScopedLocale locale { "de_DE.UTF-8" };
};

TEST_F(DayPickerTest, ClickingADayKeepsTheTimeOfDay)
{
    DayPicker picker(local("2026-03-03 14:30:15"));
    picker.show();
    QSignalSpy changed(&picker, &DayPicker::dateChanged);
    QTest::mouseClick(cell(picker, "2026-03-17"), Qt::LeftButton);
    // The seconds count too: 14:30:15 must survive the change of day.
    EXPECT_EQ(picker.date(), local("2026-03-17 14:30:15"));
    EXPECT_EQ(changed.size(), 1);
    // Onto the spring-forward day a time the clock skips becomes the next existing one.
    picker.setDate(local("2026-03-10 02:30"));
    QTest::mouseClick(cell(picker, "2026-03-29"), Qt::LeftButton);
    // Berlin's clock jumps from 02:00 to 03:00 that day, so 02:30 moves on by the missing hour to
    // 03:30, not to 03:00.
    EXPECT_EQ(picker.date(), local("2026-03-29 03:30"));
}

TEST_F(DayPickerTest, PagingTurnsOnlyThePage)
{
    DayPicker picker(local("2026-01-20 09:15"));
    picker.show();
    QSignalSpy changed(&picker, &DayPicker::dateChanged);
    EXPECT_EQ(picker.monatsname(), "Januar 2026");
    QTest::mouseClick(picker.previousButton(), Qt::LeftButton);
    EXPECT_EQ(shownMonth(picker), "2025-12-01 00:00");
    EXPECT_EQ(picker.monatsname(), "Dezember 2025");
    QTest::mouseClick(picker.nextButton(), Qt::LeftButton);
    // Two steps from December 2025, over the year's end and past the date's own month, to February
    // 2026.
    QTest::mouseClick(picker.nextButton(), Qt::LeftButton);
    EXPECT_EQ(shownMonth(picker), "2026-02-01 00:00");
    EXPECT_EQ(picker.date(), local("2026-01-20 09:15"));
    EXPECT_EQ(changed.size(), 0);

    // Shown again, the picker opens on the date's month.
    picker.hide();
    picker.show();
    EXPECT_EQ(shownMonth(picker), "2026-01-01 00:00");
}

TEST_F(DayPickerTest, ThePageFollowsTheDate)
{
    DayPicker picker(local("2026-03-20 08:00"));
    picker.show();
    // The grid of March (from Monday 23 February) ends with the first days of April.
    QTest::mouseClick(cell(picker, "2026-04-02"), Qt::LeftButton);
    EXPECT_EQ(shownMonth(picker), "2026-04-01 00:00");
    // This time occurs twice, as the clock goes back that night; the checks below look only at the
    // page, which is October either way.
    picker.setDate(local("2026-10-25 02:30"));
    EXPECT_EQ(shownMonth(picker), "2026-10-01 00:00");
    // 1 October 2026 is a Thursday, so a week that starts on Monday opens the grid on 28
    // September.
    EXPECT_EQ(picker.calendar().dayOf(picker.cells().first()->day()), QDate(2026, 9, 28));
    EXPECT_EQ(picker.weekdayLabels().first(), QLocale(QLocale::German).dayName(1, QLocale::ShortFormat));
}

TEST_F(DayPickerTest, SelectedTodayAndOtherMonthsLookApart)
{
    DayPicker picker(local("2026-03-17 10:00"));
    // A fixed clock makes "today" independent of the day the test runs.
    picker.setClock([] { return local("2026-03-17 12:00"); });
    picker.show();
    DayCell *both = cell(picker, "2026-03-17");
    EXPECT_TRUE(both->selected() && both->today());
    // On a day that is both, the selection's white wins over today's coral ink.
    EXPECT_EQ(both->textColor(), QColor(Qt::white));
    // Moving the clock on by a day parts the two: the 17th stays selected and the 18th is only
    // today.
    picker.setClock([] { return local("2026-03-18 12:00"); });
    DayCell *today = cell(picker, "2026-03-18");
    EXPECT_EQ(today->textColor(), mirvo::Brand::coralInk(today->palette()));
    EXPECT_EQ(today->font().weight(), QFont::DemiBold);
    DayCell *plain = cell(picker, "2026-03-19");
    EXPECT_EQ(plain->font().weight(), QFont::Normal);
    EXPECT_FALSE(cell(picker, "2026-02-23")->inMonth());
    EXPECT_TRUE(plain->inMonth());
}

} // namespace
