#include "ui/tasks/sheet/SheetRig.h"

#include "platform/settings/UserDefaults.h"

using namespace mirvo;
using mirvo::test::berlin;
using mirvo::test::SheetRig;
using mirvo::test::slotOn;

namespace {

const QDate kMonday(2026, 7, 13);

template<typename Row> std::string rowName(const testing::TestParamInfo<Row> &info)
{
    return info.param.name;
}

struct LineRow
{
    std::string name;
    TaskStatus status;
    QString title;
    bool withNote;
    std::optional<QDate> day;
    std::optional<QTime> start;
    qint64 minutes;
    TaskPriority priority;
    QString expected;
};

class PreviewLine : public testing::TestWithParam<LineRow>
{
};

// The line the preview shows is the line the capture writes, from the fields as the chips set them.
TEST_P(PreviewLine, ReadsAsTheLineThatIsWritten)
{
    SheetRig rig;
    const LineRow &row = GetParam();
    NewTaskDraft draft = rig.draft(row.status);
    draft.title = row.title;
    if (draft.withNote != row.withNote)
        draft.toggleWithNote();
    if (row.day)
        draft.pickDay(berlin(*row.day, QTime(0, 0)));
    if (row.start) {
        draft.beginTimeEdit();
        draft.draftStart = berlin(*row.day, *row.start);
        draft.draftDuration = row.minutes;
        draft.applyTime();
    }
    draft.priority = row.priority;
    EXPECT_EQ(draft.preview(), row.expected);
    if (draft.withNote)
        draft.toggleWithNote(); // the next sheet starts without the note again
}

INSTANTIATE_TEST_SUITE_P(Lines, PreviewLine,
    testing::Values(
        LineRow { "OpenHighTimed", TaskStatus::open, "Call the garage", false, kMonday, QTime(9, 0), 60,
            TaskPriority::high, "- [ ] Call the garage >2026-07-13 09:00-10:00 !hoch" },
        LineRow { "InProgressWithNoteDayOnly", TaskStatus::inProgress, "Quarterly report", true,
            QDate(2026, 7, 14), std::nullopt, 60, TaskPriority::none,
            "- [/] [[Quarterly report]] >2026-07-14" },
        LineRow { "BlankTitle", TaskStatus::open, " \t ", false, std::nullopt, std::nullopt, 60,
            TaskPriority::none, "- [ ] Title" },
        LineRow { "TitleTrimmed", TaskStatus::open, "\u00A0 Pay rent\t", false, std::nullopt, std::nullopt,
            60, TaskPriority::lowest, "- [ ] Pay rent !niedrigste" },
        LineRow { "PastMidnight", TaskStatus::open, "Night shift", false, kMonday, QTime(23, 30), 60,
            TaskPriority::none, "- [ ] Night shift >2026-07-13 23:30-00:30" },
        LineRow { "DoneFromItsLane", TaskStatus::done, "Archive", false, std::nullopt, std::nullopt, 60,
            TaskPriority::none, "- [x] Archive" },
        LineRow { "OnHoldDayOnly", TaskStatus::onHold, "Ask Anna", false, kMonday, std::nullopt, 60,
            TaskPriority::medium, "- [>] Ask Anna >2026-07-13 !mittel" }),
    rowName<LineRow>);

struct SlotRow
{
    std::string name;
    QTime from;
    QTime to;
    qint64 minutes;
    QString timeLabel;
};

class SlotOpening : public testing::TestWithParam<SlotRow>
{
};

// A range drawn on a timeline opens the sheet with date and time on and its length, kept between a
// quarter hour and eight hours.
TEST_P(SlotOpening, TakesTheRangeClamped)
{
    SheetRig rig;
    const SlotRow &row = GetParam();
    const NewTaskDraft draft = rig.draft(TaskStatus::open, slotOn(kMonday, row.from, row.to));
    EXPECT_TRUE(draft.useDate);
    EXPECT_TRUE(draft.useTime);
    EXPECT_EQ(draft.durationMinutes, row.minutes);
    EXPECT_EQ(draft.dateString(), "2026-07-13");
    EXPECT_EQ(draft.timeLabel(), row.timeLabel);
}

INSTANTIATE_TEST_SUITE_P(Slots, SlotOpening,
    testing::Values(SlotRow { "QuarterPastNineToEleven", QTime(9, 15), QTime(11, 0), 105, "09:15 · 105 min" },
        SlotRow { "ShorterThanAQuarter", QTime(9, 0), QTime(9, 10), 15, "09:00 · 15 min" },
        SlotRow { "TenHours", QTime(8, 0), QTime(18, 0), 480, "08:00 · 480 min" }),
    rowName<SlotRow>);

struct DefaultRow
{
    std::string name;
    qint64 configured;
    QString timeLabel;
    QString line;
};

class ConfiguredDuration : public testing::TestWithParam<DefaultRow>
{
};

// Without a slot the configured default length is taken once a day is chosen and the time popover
// applied unchanged; 0 or less would write a line that reads as a whole day, so it counts as an hour.
TEST_P(ConfiguredDuration, GivesTheLengthOfTheLine)
{
    const DefaultRow &row = GetParam();
    SheetRig rig([&row](Config &config) { config.defaultDurationMinutes = row.configured; });
    NewTaskDraft draft = rig.draft();
    draft.title = "Plan";
    draft.pickDay(berlin(kMonday, QTime(0, 0)));
    draft.beginTimeEdit();
    draft.applyTime();
    EXPECT_EQ(draft.timeLabel(), row.timeLabel);
    EXPECT_EQ(draft.preview(), row.line);
}

INSTANTIATE_TEST_SUITE_P(Defaults, ConfiguredDuration,
    testing::Values(DefaultRow { "TwentyFive", 25, "09:00 · 25 min", "- [ ] Plan >2026-07-13 09:00-09:25" },
        DefaultRow { "Zero", 0, "09:00 · 60 min", "- [ ] Plan >2026-07-13 09:00-10:00" },
        DefaultRow { "Negative", -5, "09:00 · 60 min", "- [ ] Plan >2026-07-13 09:00-10:00" },
        DefaultRow { "Thousand", 1000, "09:00 · 1000 min", "- [ ] Plan >2026-07-13 09:00-01:40" }),
    rowName<DefaultRow>);

struct TargetRow
{
    std::string name;
    QString typed;
    std::optional<QString> relative; // below the vault; none for the capture's default place
    QString label;
};

class TargetNote : public testing::TestWithParam<TargetRow>
{
};

// The typed target is a note below the vault root, ".md" added unless it ends so (case counts).
TEST_P(TargetNote, NamesANoteBelowTheVault)
{
    SheetRig rig;
    const TargetRow &row = GetParam();
    NewTaskDraft draft = rig.draft();
    draft.beginTargetEdit();
    draft.draftTarget = row.typed;
    draft.applyTarget();
    EXPECT_EQ(draft.targetURL(),
        row.relative ? std::optional(QDir::cleanPath(rig.note(*row.relative))) : std::nullopt);
    EXPECT_EQ(draft.targetLabel(), row.label);
}

INSTANTIATE_TEST_SUITE_P(Targets, TargetNote,
    testing::Values(TargetRow { "FolderAndName", "Projects/Alpha", "Projects/Alpha.md", "→ Alpha" },
        TargetRow { "EndsInMd", "X.md", "X.md", "→ X" },
        TargetRow { "EndsInUpperCaseMd", "X.MD", "X.MD.md", "→ X.MD" },
        TargetRow { "TypedWithBlanks", " Work/Notes.md ", "Work/Notes.md", "→ Notes" },
        TargetRow { "Empty", "", std::nullopt, "→ Daily Note" },
        TargetRow { "Blank", "   ", std::nullopt, "→ Daily Note" }),
    rowName<TargetRow>);

// A repeat exists only with date and time: taking the time or the date away takes it too, and the
// draft writes a line again.
TEST(NewTaskDraft, ARepeatNeedsDateAndTime)
{
    SheetRig rig;
    NewTaskDraft draft = rig.draft(TaskStatus::open, slotOn(kMonday, QTime(9, 0), QTime(9, 15)));
    draft.repeatMode = BlockRepeat::Weekdays;
    EXPECT_TRUE(draft.isSeries());
    draft.clearTime();
    EXPECT_FALSE(draft.isSeries());
    EXPECT_EQ(draft.repeatMode, BlockRepeat::None);
    EXPECT_EQ(draft.startString(), std::nullopt);

    draft.beginTimeEdit();
    draft.applyTime();
    draft.repeatMode = BlockRepeat::Daily;
    draft.clearDate();
    EXPECT_FALSE(draft.useTime);
    EXPECT_EQ(draft.repeatMode, BlockRepeat::None);
    EXPECT_EQ(draft.dateLabel(), "+ Date");
    EXPECT_EQ(draft.timeLabel(), "+ Time");
}

// Apply in the time popover turns the time on but never the date; only the copies it was given
// come back, and only on Apply.
TEST(NewTaskDraft, TheTimePopoverWorksOnCopies)
{
    SheetRig rig;
    NewTaskDraft draft = rig.draft();
    draft.beginTimeEdit();
    draft.draftDuration = 30;
    EXPECT_EQ(draft.durationMinutes, 60);
    draft.applyTime();
    EXPECT_TRUE(draft.useTime);
    EXPECT_FALSE(draft.useDate);
    EXPECT_EQ(draft.durationMinutes, 30);
    EXPECT_EQ(draft.preview(), "- [ ] Title");
}

// The note option is remembered for the next sheet, in the user defaults that outlive the program.
TEST(NewTaskDraft, TheNoteOptionIsKeptForTheNextSheet)
{
    SheetRig rig;
    NewTaskDraft first = rig.draft();
    ASSERT_FALSE(first.withNote);
    first.toggleWithNote();
    EXPECT_TRUE(platform::UserDefaults::standard().boolValue(NewTaskDraft::kWithNoteKey));
    EXPECT_TRUE(rig.draft().withNote);
    NewTaskDraft second = rig.draft();
    second.toggleWithNote();
    EXPECT_FALSE(rig.draft().withNote);
}

} // namespace
