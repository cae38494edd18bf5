// Reading a task line's tail: date, times and priority from a chip's text, and writing it back.
#include "core/tasks/TaskMeta.h"
#include "platform/calendarstore/StoreTestSupport.h"

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::local;

namespace {

// Wraps the date so that table rows can mix it with none. The optional is filled even for an
// impossible date, so rows expecting no date must say none.
std::optional<QDate> day(int y, int m, int d)
{
    return QDate(y, m, d);
}
std::optional<QTime> at(int h, int m)
{
    return QTime(h, m);
}
// Converts to an empty optional of either type, so one word serves for dates and times.
constexpr std::nullopt_t none = std::nullopt;

// Dates and instants are read in Berlin, where the daylight-saving rows below happen.
class TaskMetaZone : public testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so the zone is set before the body runs and
    // lives exactly as long as that test.
    test::ScopedZone zone { "Europe/Berlin" };
};

// The parts are read independently of each other. Month 13 leaves the date empty, yet the time and
// priority behind it are still taken. The range may be written with an en dash as well as a
// hyphen.
TEST(TaskMetaTail, ReadsDateTimesAndPriorityInEitherOrder)
{
    const TaskMeta a = TaskMeta::parse(QStringLiteral("!hoch >2026-07-13 15:30–16:00"));
    EXPECT_EQ(a.date, QDate(2026, 7, 13));
    EXPECT_EQ(a.start, QTime(15, 30));
    EXPECT_EQ(a.end, QTime(16, 0));
    EXPECT_EQ(a.priority, TaskPriority::high);
    const TaskMeta b = TaskMeta::parse(QStringLiteral(">2026-13-01 9:00 !!!"));
    EXPECT_EQ(b.date, std::nullopt);
    EXPECT_EQ(b.start, QTime(9, 0));
    EXPECT_EQ(b.priority, TaskPriority::highest);
}

TEST(TaskMetaTail, EndTimeMayFollowTheDateDirectly)
{
    // The hyphen right after the date marks the time as an end, so 16:00 must not turn up as the
    // start.
    const TaskMeta m = TaskMeta::parse(QStringLiteral(">2026-07-13-16:00"));
    EXPECT_EQ(m.start, std::nullopt);
    EXPECT_EQ(m.end, QTime(16, 0));
    // A text without a usable tail gives the same value as a default TaskMeta, so an unknown word
    // after the bang leaves no trace.
    EXPECT_EQ(TaskMeta::parse(QStringLiteral("no tail !foo")), TaskMeta {});
    EXPECT_EQ(TaskMeta::time(QStringLiteral("25:00")), std::nullopt);
    EXPECT_EQ(TaskMeta::time(QStringLiteral("7:05")), QTime(7, 5));
}

struct TailCase
{
    const char *name;
    const char *text;
    std::optional<QDate> date;
    std::optional<QTime> start;
    std::optional<QTime> end;
    TaskPriority priority;
    // The tail in its one normal form: priority word first, then the date, two-digit hours and a
    // plain hyphen. It can hold less than was read, as an end without a start is not written.
    const char *writtenBack;
};

class TailReadAndWrittenBack : public testing::TestWithParam<TailCase>
{
protected:
    test::ScopedZone zone { "Europe/Berlin" };
};

TEST_P(TailReadAndWrittenBack, FieldsAndMarkdown)
{
    const TailCase &c = GetParam();
    const TaskMeta meta = TaskMeta::parse(QString::fromUtf8(c.text));
    EXPECT_EQ(meta.date, c.date);
    EXPECT_EQ(meta.start, c.start);
    EXPECT_EQ(meta.end, c.end);
    EXPECT_EQ(meta.priority, c.priority);
    // Writing starts from the parsed fields, not from the text, so 9:00 with a spaced en dash and
    // 10:00 comes out as 09:00-10:00, and three bangs come out as !höchste.
    EXPECT_EQ(meta.markdown(), QString::fromUtf8(c.writtenBack));
}

// Some rows show where reading stops. A time glued to the date is dropped while the date stays, a
// second date tag adds nothing to the first, and only the first word with a bang is tried, so !foo
// hides the !hoch behind it. Four bangs are no priority, and a bang needs white space or the start
// of the text before it.
INSTANTIATE_TEST_SUITE_P(Tails, TailReadAndWrittenBack,
    testing::Values(TailCase { "PriorityFirst", "!hoch >2026-07-13 15:30-16:00", day(2026, 7, 13), at(15, 30),
                        at(16, 0), TaskPriority::high, "!hoch >2026-07-13 15:30-16:00" },
        TailCase { "PriorityLast", ">2026-07-13 15:30-16:00 !hoch", day(2026, 7, 13), at(15, 30), at(16, 0),
            TaskPriority::high, "!hoch >2026-07-13 15:30-16:00" },
        TailCase { "BlankAfterTheMark", "> 2026-07-13", day(2026, 7, 13), none, none, TaskPriority::none,
            ">2026-07-13" },
        TailCase { "NoMark", "2026-07-13", none, none, none, TaskPriority::none, "" },
        TailCase { "EnDashWithBlanks", ">2026-07-13 9:00 – 10:00", day(2026, 7, 13), at(9, 0), at(10, 0),
            TaskPriority::none, ">2026-07-13 09:00-10:00" },
        TailCase { "EndGluedToTheDate", ">2026-07-13-10:00", day(2026, 7, 13), none, at(10, 0),
            TaskPriority::none, ">2026-07-13" },
        TailCase { "EndAfterASpacedHyphen", ">2026-07-13 - 10:00", day(2026, 7, 13), none, at(10, 0),
            TaskPriority::none, ">2026-07-13" },
        TailCase { "StartGluedToTheDate", ">2026-07-1309:00", day(2026, 7, 13), none, none,
            TaskPriority::none, ">2026-07-13" },
        TailCase { "OneBang", "!", none, none, none, TaskPriority::medium, "!mittel" },
        TailCase { "TwoBangs", "!!", none, none, none, TaskPriority::high, "!hoch" },
        TailCase { "ThreeBangs", "!!!", none, none, none, TaskPriority::highest, "!höchste" },
        TailCase { "FourBangs", "!!!!", none, none, none, TaskPriority::none, "" },
        TailCase { "OnlyTheFirstTokenIsTried", "!foo !hoch", none, none, none, TaskPriority::none, "" },
        TailCase { "NoBlankBeforeTheBang", "x!hoch", none, none, none, TaskPriority::none, "" },
        TailCase { "FirstOfTwoDateTags", ">2026-07-13 9:00 >2026-07-14 10:00-11:00", day(2026, 7, 13),
            at(9, 0), none, TaskPriority::none, ">2026-07-13 09:00" },
        // A no-break space counts as white space wherever the tail allows a blank.
        TailCase { "NoBreakSpaces", "!hoch\u00a0>\u00a02026-07-13\u00a09:00\u00a0-\u00a010:00",
            day(2026, 7, 13), at(9, 0), at(10, 0), TaskPriority::high, "!hoch >2026-07-13 09:00-10:00" },
        TailCase { "NarrowNoBreakSpaceBeforeTheStart", ">2026-07-13\u202f9:00", day(2026, 7, 13), at(9, 0),
            none, TaskPriority::none, ">2026-07-13 09:00" },
        // Digits of other scripts match the expression but are never read as some other date or
        // time: the tail keeps nothing it cannot be sure of.
        TailCase { "ArabicIndicDateWithAsciiTimes", ">٢٠٢٦-٠٧-١٣ 9:00-10:00 !hoch", none, at(9, 0), at(10, 0),
            TaskPriority::high, "!hoch" },
        TailCase { "ArabicIndicStart", ">2026-07-13 ٩:٠٠-10:00", day(2026, 7, 13), none, at(10, 0),
            TaskPriority::none, ">2026-07-13" },
        TailCase { "DevanagariEnd", ">2026-07-13 9:00-१०:००", day(2026, 7, 13), at(9, 0), none,
            TaskPriority::none, ">2026-07-13 09:00" },
        TailCase { "FullwidthDate", ">２０２６-０７-１３", none, none, none, TaskPriority::none, "" }),
    [](const testing::TestParamInfo<TailCase> &row) { return std::string(row.param.name); });

// The one row whose start lies on whatever today is.
TEST_F(TaskMetaZone, AnUnreadableDateLeavesTheTimesAndLosesTheTail)
{
    const TaskMeta meta = TaskMeta::parse(QStringLiteral(">2026-13-45 09:00"));
    EXPECT_EQ(meta.date, std::nullopt);
    EXPECT_EQ(meta.start, QTime(9, 0));
    EXPECT_EQ(meta.end, std::nullopt);
    // Times are written only behind a date, so with the date unreadable and no priority set
    // nothing is left to write.
    EXPECT_EQ(meta.markdown(), QString());
}

struct WriteCase
{
    const char *name;
    // Built field by field in the order date, start, end, priority, without parsing, so this table
    // checks the writer alone.
    TaskMeta meta;
    const char *markdown;
};

class TailWritten : public testing::TestWithParam<WriteCase>
{
};

TEST_P(TailWritten, Markdown)
{
    EXPECT_EQ(GetParam().meta.markdown(), QString::fromUtf8(GetParam().markdown));
}

// Without a date only the priority is written, and without a start the end is left out. Hours and
// minutes are filled to two digits: 9:05 becomes 09:05.
INSTANTIATE_TEST_SUITE_P(Values, TailWritten,
    testing::Values(WriteCase { "Nothing", { none, at(9, 0), at(10, 0), TaskPriority::none }, "" },
        WriteCase { "PriorityWithoutDate", { none, at(9, 0), none, TaskPriority::high }, "!hoch" },
        WriteCase { "DateOnly", { day(2026, 7, 13), none, none, TaskPriority::none }, ">2026-07-13" },
        WriteCase {
            "DateAndStart", { day(2026, 7, 13), at(9, 0), none, TaskPriority::none }, ">2026-07-13 09:00" },
        WriteCase { "Everything", { day(2026, 7, 13), at(9, 0), at(10, 30), TaskPriority::highest },
            "!höchste >2026-07-13 09:00-10:30" },
        WriteCase { "EndWithoutStart", { day(2026, 7, 13), none, at(10, 30), TaskPriority::low },
            "!niedrig >2026-07-13" },
        WriteCase { "LowestAndMedium", { day(2026, 7, 13), at(9, 5), none, TaskPriority::lowest },
            "!niedrigste >2026-07-13 09:05" }),
    [](const testing::TestParamInfo<WriteCase> &row) { return std::string(row.param.name); });

TEST_F(TaskMetaZone, RangesAcrossMidnightAndDaylightSaving)
{
    struct Row
    {
        const char *name;
        TaskMeta meta;
        // A null start or end means that no instant can be formed, because the date or that time
        // is missing.
        const char *start;
        const char *end;
    };
    // An end that is not later than the start belongs to the next day: 23:00 to 01:00 ends on the
    // 14th, and 10:00 to 10:00 lasts until 10:00 the day after. An end without a start stays on
    // the date itself.
    const Row rows[] = {
        { "Plain", { day(2026, 7, 13), at(9, 0), at(10, 30), TaskPriority::none }, "2026-07-13 09:00",
            "2026-07-13 10:30" },
        { "PastMidnight", { day(2026, 7, 13), at(23, 0), at(1, 0), TaskPriority::none }, "2026-07-13 23:00",
            "2026-07-14 01:00" },
        { "EqualTimesLastADay", { day(2026, 7, 13), at(10, 0), at(10, 0), TaskPriority::none },
            "2026-07-13 10:00", "2026-07-14 10:00" },
        { "EndWithoutStart", { day(2026, 7, 13), none, at(10, 0), TaskPriority::none }, nullptr,
            "2026-07-13 10:00" },
        { "NoDate", { none, at(9, 0), at(10, 0), TaskPriority::none }, nullptr, nullptr },
        { "StartWithoutEnd", { day(2026, 7, 13), at(9, 0), none, TaskPriority::none }, "2026-07-13 09:00",
            nullptr },
        // 02:00 to 03:00 does not exist on the spring-forward day: 02:30 is 03:30 summer time.
        { "SkippedByTheClock", { day(2026, 3, 29), at(2, 30), at(4, 0), TaskPriority::none },
            "2026-03-29 03:30", "2026-03-29 04:00" },
        // 02:30 happens twice on the fall-back day: the first, still summer time.
        { "RepeatedByTheClock", { day(2026, 10, 25), at(2, 30), at(3, 0), TaskPriority::none },
            "2026-10-25 02:30", "2026-10-25 03:00" },
        // An hour shorter day: one day on is still 01:00 on the wall clock.
        { "PastMidnightIntoTheShortDay", { day(2026, 3, 28), at(23, 30), at(1, 0), TaskPriority::none },
            "2026-03-28 23:30", "2026-03-29 01:00" },
    };
    for (const Row &row : rows) {
        // Adds the row's name to any failure below, since all rows share the same two checks.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(
            row.meta.combined(row.meta.start), row.start ? std::optional(local(row.start)) : std::nullopt);
        // The expected instant is built from wall-clock text in the fixture's zone, so both sides
        // depend on Berlin being set.
        EXPECT_EQ(row.meta.endDate(), row.end ? std::optional(local(row.end)) : std::nullopt);
    }
    // The repeated 02:30 is the first one: two hours ahead of UTC, not one.
    const TaskMeta repeated { day(2026, 10, 25), at(2, 30), none, TaskPriority::none };
    // Compared in UTC because 02:30 on the wall clock names two instants that night. The first is
    // 00:30 UTC; the second would be 01:30 UTC.
    EXPECT_EQ(
        repeated.combined(repeated.start)->toUTC(), QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC));
}

// The line keeps what the user wrote; the block it stands for starts at the next time that exists.
TEST_F(TaskMetaZone, ATimeTheClockSkipsIsKeptAsWrittenAndMovedOnAsAnInstant)
{
    const TaskMeta meta = TaskMeta::parse(QStringLiteral(">2026-03-29 2:30-4:00"));
    EXPECT_EQ(meta.start, QTime(2, 30));
    EXPECT_EQ(meta.end, QTime(4, 0));
    // The clock jumps from 02:00 to 03:00, so 02:30 moves on by the missing hour to 03:30, which
    // is 01:30 UTC. The end at 04:00 exists and stays, leaving a block of half an hour.
    EXPECT_EQ(meta.combined(meta.start), local("2026-03-29 03:30"));
    EXPECT_EQ(meta.combined(meta.start)->toUTC(), QDateTime(QDate(2026, 3, 29), QTime(1, 30), Qt::UTC));
    EXPECT_EQ(meta.endDate(), local("2026-03-29 04:00"));
    // The written time comes from the stored 02:30 and not from the moved instant, so saving the
    // line does not change what it says.
    EXPECT_EQ(meta.markdown(), ">2026-03-29 02:30-04:00");
}

// The hour may have one or two digits, but the whole text must be hours and minutes: seconds, a
// lone hour and 24:00 are refused. Digits of other scripts give no time either, which matches the
// tail rows above.
TEST(TaskMetaTime, HoursAndMinutesOnly)
{
    const struct
    {
        const char *text;
        std::optional<QTime> time;
    } rows[] = {
        { "7:05", at(7, 5) },
        { "07:05", at(7, 5) },
        { "23:59", at(23, 59) },
        { "24:00", none },
        { "25:00", none },
        { "9:60", none },
        { "9:00:00", none },
        { "9", none },
        { "", none },
        { "a:bc", none },
        { "٩:٠٠", none },
    };
    // The text is added to the message because these rows have no names.
    for (const auto &row : rows)
        EXPECT_EQ(TaskMeta::time(QString::fromUtf8(row.text)), row.time) << row.text;
}

} // namespace
