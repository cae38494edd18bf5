/*
 * Checks the draft behind the editor for a task's priority, date and time. A row's tail text is
 * parsed into a TaskMeta, the draft opens on it, edits may follow, and resolved() gives the
 * metadata whose markdown is compared with the expected text. Removing the date takes a separate
 * path, withoutDate(). The labels depend on the interface language, so tests that read them set it
 * first; the markdown keeps its own priority words, such as "!hoch", under English too.
 */
#include "TaskLanguage.h"

#include "ui/tasks/TaskMetaDraft.h"

#include <gtest/gtest.h>

#include <functional>

using namespace mirvo;
using mirvo::test::TaskLanguage;

namespace {

// Holds what the draft should report right after opening on tail. withTime and duration describe
// the draft's state, which can differ from the label: with an unreadable date withTime is true,
// yet the label still says "+ Time".
struct OpenRow
{
    const char *name;
    const char *tail;
    bool withTime;
    int duration;
    const char *timeLabel;
    const char *applied; // resolved().markdown() without an edit
};

class DraftOpens : public testing::TestWithParam<OpenRow>
{
protected:
    // The expected labels are English, and an earlier test may have left another language active.
    void SetUp() override { Localization::setActiveLanguage(QStringLiteral("en")); }
};

// What the editor starts from, and what Apply writes when nothing was touched.
TEST_P(DraftOpens, OnATail)
{
    const OpenRow &row = GetParam();
    const TaskMetaDraft draft(TaskMeta::parse(QString::fromUtf8(row.tail)));
    EXPECT_EQ(draft.withTime(), row.withTime);
    EXPECT_EQ(draft.duration(), row.duration);
    EXPECT_EQ(draft.timeLabel(), QString::fromUtf8(row.timeLabel));
    EXPECT_EQ(draft.resolved().markdown(), QString::fromUtf8(row.applied));
}

// The duration is end minus start, with a day added when that is not positive: 23:00 to 01:00 is
// 120 minutes, and 10:00 to 10:00 is 1440. Without an end it is 60, so 09:00 is written as
// 09:00-10:00. Three minutes are raised to five, which moves the end from 09:03 to 09:05.
INSTANTIATE_TEST_SUITE_P(Tails, DraftOpens,
    testing::Values(
        // Written back in the canonical order: priority word, then the date.
        OpenRow { "DateWithoutTime", ">2026-07-13 !hoch", false, 60, "+ Time", "!hoch >2026-07-13" },
        OpenRow {
            "StartWithoutEnd", ">2026-07-13 09:00", true, 60, "09:00 · 60 min", ">2026-07-13 09:00-10:00" },
        OpenRow { "NinetyMinutes", ">2026-07-13 9:30 – 11:00", true, 90, "09:30 · 90 min",
            ">2026-07-13 09:30-11:00" },
        OpenRow { "ShorterThanFive", ">2026-07-13 09:00-09:03", true, 5, "09:00 · 5 min",
            ">2026-07-13 09:00-09:05" },
        // A range over midnight keeps its length instead of shrinking to five minutes.
        OpenRow { "OverMidnight", ">2026-07-13 23:00-01:00", true, 120, "23:00 · 120 min",
            ">2026-07-13 23:00-01:00" },
        OpenRow { "EndEqualsStart", ">2026-07-13 10:00-10:00", true, 1440, "10:00 · 1440 min",
            ">2026-07-13 10:00-10:00" },
        // Longer than the stepper reaches: kept as it is.
        OpenRow { "ElevenHours", ">2026-07-13 08:00-19:00", true, 660, "08:00 · 660 min",
            ">2026-07-13 08:00-19:00" },
        OpenRow { "NoDate", "!hoch", false, 60, "+ Time", "!hoch" },
        // Times without a readable date are never written.
        OpenRow { "UnreadableDate", ">2026-13-45 09:00-10:00", true, 60, "+ Time", "" }),
    [](const testing::TestParamInfo<OpenRow> &row) { return std::string(row.param.name); });

// The edit runs on the opened draft and may make several calls; applied is the markdown that must
// come out afterwards.
struct EditRow
{
    const char *name;
    const char *tail;
    std::function<void(TaskMetaDraft &)> edit;
    const char *applied;
};

// Needs no language set up, since these rows compare markdown and not labels.
class DraftEdits : public testing::TestWithParam<EditRow>
{
};

TEST_P(DraftEdits, WriteWhatApplyHandsBack)
{
    const EditRow &row = GetParam();
    TaskMetaDraft draft(TaskMeta::parse(QString::fromUtf8(row.tail)));
    row.edit(draft);
    EXPECT_EQ(draft.resolved().markdown(), QString::fromUtf8(row.applied));
}

// The end is worked out from start and duration: 15:30 with 45 minutes ends at 16:15. A new start
// drops its seconds, so 14:05:30 with the opening 60 minutes becomes 14:05-15:05. Clearing the
// date takes the times with it and leaves the priority.
INSTANTIATE_TEST_SUITE_P(Edits, DraftEdits,
    testing::Values(
        // Times move with the day.
        EditRow { "NewDayKeepsTheHours", "!hoch >2026-07-13 15:30-16:00",
            [](TaskMetaDraft &d) { d.setDate(QDate(2026, 7, 20)); }, "!hoch >2026-07-20 15:30-16:00" },
        EditRow { "ClearDateKeepsThePriority", "!hoch >2026-07-13 15:30-16:00",
            [](TaskMetaDraft &d) { d.clearDate(); }, "!hoch" },
        EditRow { "ClearDateWithoutPriority", ">2026-07-13 15:30-16:00",
            [](TaskMetaDraft &d) { d.clearDate(); }, "" },
        EditRow { "NoTimeAfterADurationChange", ">2026-07-13 15:30-16:00",
            [](TaskMetaDraft &d) {
                d.setDuration(90);
                // Comes after the new duration on purpose: a changed length must not bring a time
                // back once it has been cleared.
                d.clearTime();
            },
            ">2026-07-13" },
        EditRow { "LongerDuration", ">2026-07-13 15:30-16:00", [](TaskMetaDraft &d) { d.setDuration(45); },
            ">2026-07-13 15:30-16:15" },
        // A start chosen for an untimed task gets the duration it opened with.
        EditRow { "StartOnAnUntimedTask", ">2026-07-13",
            [](TaskMetaDraft &d) { d.setStart(QTime(14, 5, 30)); }, ">2026-07-13 14:05-15:05" },
        EditRow { "DateOnATaskWithout", "!niedrig", [](TaskMetaDraft &d) { d.setDate(QDate(2026, 7, 13)); },
            "!niedrig >2026-07-13" },
        EditRow { "PriorityNone", "!hoch >2026-07-13",
            [](TaskMetaDraft &d) { d.setPriority(TaskPriority::none); }, ">2026-07-13" }),
    [](const testing::TestParamInfo<EditRow> &row) { return std::string(row.param.name); });

// Remove date hands back only the priority as edited.
TEST(DraftRemoveDate, KeepsOnlyThePriority)
{
    TaskMetaDraft draft(TaskMeta::parse(QStringLiteral("!hoch >2026-07-13 15:30-16:00")));
    draft.setPriority(TaskPriority::lowest);
    // Takes the priority from the draft, not from the parsed tail, so the edit from "!hoch" to the
    // lowest one is kept.
    const TaskMeta removed = draft.withoutDate();
    TaskMeta expected;
    expected.priority = TaskPriority::lowest;
    // Compares the whole value with one that has nothing but a priority, so a leftover start or
    // end would fail here even if the markdown did not show it.
    EXPECT_EQ(removed, expected);
    EXPECT_EQ(removed.markdown(), "!niedrigste");
}

// Pairs a tail with both chip labels in one language; the matching locale is chosen in the test.
struct LabelRow
{
    const char *name;
    const char *language;
    const char *tail;
    const char *dateLabel;
    const char *timeLabel;
};

class DraftLabels : public TaskLanguage, public testing::WithParamInterface<LabelRow>
{
};

// The date chip names the day as the pill does.
TEST_P(DraftLabels, InBothLanguages)
{
    const LabelRow &row = GetParam();
    // The std::string on one side makes this compare the characters; two plain char pointers would
    // compare addresses.
    speak(row.language, row.language == std::string("de") ? "de_DE" : "en_US");
    const TaskMetaDraft draft(TaskMeta::parse(QString::fromUtf8(row.tail)));
    // Today is passed in as 15 July 2026, which makes the 16th "Tomorrow" whatever day the test
    // runs on.
    EXPECT_EQ(draft.dateLabel(QDate(2026, 7, 15)), QString::fromUtf8(row.dateLabel));
    EXPECT_EQ(draft.timeLabel(), QString::fromUtf8(row.timeLabel));
}

// A missing date or time shows as an invitation to add one. 20 July is five days ahead, too far
// for a word, so it gets the weekday and date. The unit is translated as well: "min" in English,
// "Min." in German.
INSTANTIATE_TEST_SUITE_P(Labels, DraftLabels,
    testing::Values(LabelRow { "NoDateEn", "en", "!hoch", "+ Date", "+ Time" },
        LabelRow { "NoDateDe", "de", "!hoch", "+ Datum", "+ Uhrzeit" },
        LabelRow { "TomorrowEn", "en", ">2026-07-16 09:00", "Tomorrow", "09:00 · 60 min" },
        LabelRow { "TomorrowDe", "de", ">2026-07-16 09:00", "Morgen", "09:00 · 60 Min." },
        LabelRow { "NextMondayDe", "de", ">2026-07-20", "Mo., 20.07.", "+ Uhrzeit" }),
    [](const testing::TestParamInfo<LabelRow> &row) { return std::string(row.param.name); });

} // namespace
