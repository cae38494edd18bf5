#include "ui/ShotTool.h"

#include <gtest/gtest.h>

using mirvo::test::ShotTool;

namespace {

// The calendar setup card in planning mode on a real X server (Xvfb), in German: asking for the
// calendar folder, told why it is out of reach, and choosing the calendar for time blocks; and the
// end of the calendar pane. The pictures go to build/screenshots/ for a person to look at; here
// it is only checked that they were taken.
TEST(CalendarScreenshot, SetupCardAndCalendarPane)
{
    if (!ShotTool::available())
        GTEST_SKIP() << "no Xvfb";
    const QStringList names
        = { "calendar-setup-ask", "calendar-setup-denied", "calendar-setup-choice", "settings-calendar-end" };
    const ShotTool::Result run = ShotTool::run(MIRVO_CALENDAR_SHOT, "1024x768", names);
    ASSERT_TRUE(run.ok) << run.log.toStdString();
    ShotTool::expectPrintedSizes(run, names);
}

} // namespace
