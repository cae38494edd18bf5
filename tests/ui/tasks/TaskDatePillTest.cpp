/*
 * Checks how a task's date and times become the words, colours and width of the date pill. The
 * wording is tested through describe(), which takes today as an argument, so those rows can name
 * fixed dates. A constructed pill measures against the current day instead, so the later tests
 * derive their dates from it. Language and locale are process-wide: the wording tests set both and
 * the TaskLanguage fixture puts them back, which the later tests need for their English
 * "Tomorrow".
 */
#include "TaskLanguage.h"

#include "ui/style/Brand.h"
#include "ui/tasks/TaskDatePill.h"

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::TaskLanguage;

namespace {

// Wednesday.
const QDate kToday(2026, 7, 15);

// The language chooses the words for the near days and the locale the form of the short date. The
// two are independent: English with fr_FR still gives "lun 13/07".
struct DescribeRow
{
    const char *name;
    const char *language;
    const char *locale;
    const char *date;
    const char *label;
    bool overdue;
};

class Describe : public TaskLanguage, public testing::WithParamInterface<DescribeRow>
{
};

TEST_P(Describe, NamesTheDayAndSaysWhetherItIsPast)
{
    const DescribeRow &row = GetParam();
    speak(row.language, row.locale);
    // The label strings hold UTF-8, as does the date, so both are converted with fromUtf8 before
    // they are compared.
    const TaskDatePill::Description d = TaskDatePill::describe(QString::fromUtf8(row.date), kToday);
    EXPECT_EQ(d.label, QString::fromUtf8(row.label));
    EXPECT_EQ(d.overdue, row.overdue);
}

// Words are used for one day either side of today. With today on 15 July, the 14th is "Yesterday"
// and overdue, while the 13th is already "Mon, 07/13". Today itself is not overdue.
INSTANTIATE_TEST_SUITE_P(Days, Describe,
    testing::Values(DescribeRow { "TodayEn", "en", "en_US", "2026-07-15", "Today", false },
        DescribeRow { "TodayDe", "de", "de_DE", "2026-07-15", "Heute", false },
        DescribeRow { "TomorrowEn", "en", "en_US", "2026-07-16", "Tomorrow", false },
        DescribeRow { "TomorrowDe", "de", "de_DE", "2026-07-16", "Morgen", false },
        DescribeRow { "YesterdayEn", "en", "en_US", "2026-07-14", "Yesterday", true },
        DescribeRow { "YesterdayDe", "de", "de_DE", "2026-07-14", "Gestern", true },
        DescribeRow { "TwoDaysAgoEn", "en", "en_US", "2026-07-13", "Mon, 07/13", true },
        DescribeRow { "TwoDaysAgoDe", "de", "de_DE", "2026-07-13", "Mo., 13.07.", true },
        DescribeRow { "AWeekAheadEn", "en", "en_US", "2026-07-22", "Wed, 07/22", false },
        DescribeRow { "AWeekAheadDe", "de", "de_DE", "2026-07-22", "Mi., 22.07.", false },
        // Month 13 cannot be read: shown as written, never overdue.
        DescribeRow { "UnreadableEn", "en", "en_US", "2026-13-45", "2026-13-45", false },
        DescribeRow { "UnreadableDe", "de", "de_DE", "2026-13-45", "2026-13-45", false },
        // "lun. 13/07": the full stop and blank after the weekday become one blank.
        DescribeRow { "FullStopAndBlank", "en", "fr_FR", "2026-07-13", "lun 13/07", true },
        // "13.07." keeps its full stops: none of them is followed by a blank.
        DescribeRow { "OtherFullStopsStay", "en", "de_AT", "2026-07-22", "Mi., 22.07.", false }),
    [](const testing::TestParamInfo<DescribeRow> &row) { return std::string(row.param.name); });

// The expected colours are functions, not values, because some depend on the palette, and the
// palette comes from the pill built inside the test.
struct LookRow
{
    const char *name;
    std::optional<int> daysFromToday; // none: an unreadable date
    bool isOpen;
    QColor (*text)(const QPalette &);
    QColor (*fill)(const QPalette &);
};

class PillLook : public testing::TestWithParam<LookRow>
{
};

// Coral while the task is open and past due, the soft coral family while open, slate on the subtle
// surface once done or cancelled, whatever the day.
TEST_P(PillLook, ColouredByOverdueAndOpen)
{
    const LookRow &row = GetParam();
    // Counted from the current day, as the pill takes no other day for today. The format has to be
    // the one tasks are written in; the fallback has a month 13 and cannot be read.
    const QString date = row.daysFromToday
        ? QDate::currentDate().addDays(*row.daysFromToday).toString(QStringLiteral("yyyy-MM-dd"))
        : QStringLiteral("2026-13-45");
    const TaskDatePill pill(date, std::nullopt, std::nullopt, row.isOpen);
    EXPECT_EQ(pill.textColor(), row.text(pill.palette()));
    EXPECT_EQ(pill.fillColor(), row.fill(pill.palette()));
    // The tooltip keeps the date as written, including one that cannot be read.
    EXPECT_EQ(pill.toolTip(), date);
}

// This and the next two functions give colours that ignore the palette the signature LookRow asks
// for, so they can stand beside Brand::coralInk and the others that take one.
QColor white(const QPalette &)
{
    return Qt::white;
}
QColor coral(const QPalette &)
{
    return Brand::coral();
}
QColor slate(const QPalette &)
{
    return Brand::slate();
}

// Being past due counts only while the task is open: one day late is white on coral when open, but
// slate on the subtle surface when done. An unreadable date is never past due, so an open task
// keeps the soft coral.
INSTANTIATE_TEST_SUITE_P(Looks, PillLook,
    testing::Values(LookRow { "OverdueOpen", -1, true, white, coral },
        LookRow { "TwoDaysOverdueOpen", -2, true, white, coral },
        LookRow { "TodayOpen", 0, true, Brand::coralInk, Brand::coralSoft },
        LookRow { "OverdueDone", -1, false, slate, Brand::surfaceSubtle },
        LookRow { "TomorrowDone", 1, false, slate, Brand::surfaceSubtle },
        LookRow { "UnreadableOpen", std::nullopt, true, Brand::coralInk, Brand::coralSoft }),
    [](const testing::TestParamInfo<LookRow> &row) { return std::string(row.param.name); });

// Start and end may each be missing; time is the text expected after the day, empty when nothing
// is to be shown.
struct TimeRow
{
    const char *name;
    std::optional<QString> start;
    std::optional<QString> end;
    const char *time;
};

class PillTime : public testing::TestWithParam<TimeRow>
{
};

// The times exactly as the task writes them, joined by an en dash; an end alone shows nothing.
TEST_P(PillTime, FollowsTheLabel)
{
    const TimeRow &row = GetParam();
    const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    const TaskDatePill pill(tomorrow, row.start, row.end, true);
    const QString time = QString::fromUtf8(row.time);
    EXPECT_EQ(pill.timeText(), time);
    // The blank belongs to the time, so an untimed pill reads "Tomorrow" with nothing trailing.
    EXPECT_EQ(pill.text(), time.isEmpty() ? QStringLiteral("Tomorrow") : QStringLiteral("Tomorrow ") + time);
    // Never cut: the pill asks for room for everything it shows.
    const QFontMetrics metrics(pill.font());
    // A lower bound: the day and the time are measured apart and the gap between them is not
    // counted, so the hint may be larger but not smaller.
    const int content
        = metrics.horizontalAdvance(QStringLiteral("Tomorrow")) + metrics.horizontalAdvance(time);
    EXPECT_GE(pill.sizeHint().width(), content + 14);
    // With a fixed policy the layout gives the pill exactly the width of its hint, so a narrow row
    // cannot squeeze the text.
    EXPECT_EQ(pill.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
}

// A start without an end stands alone, with no dash. "9:00" is not padded to "09:00", as it would
// be in the editor's label.
INSTANTIATE_TEST_SUITE_P(Times, PillTime,
    testing::Values(TimeRow { "StartAndEnd", QStringLiteral("9:00"), QStringLiteral("10:30"), "9:00–10:30" },
        TimeRow { "StartAlone", QStringLiteral("9:00"), std::nullopt, "9:00" },
        TimeRow { "EndAlone", std::nullopt, QStringLiteral("10:30"), "" },
        TimeRow { "Untimed", std::nullopt, std::nullopt, "" }),
    [](const testing::TestParamInfo<TimeRow> &row) { return std::string(row.param.name); });

} // namespace
