/*
 * Checks how a captured task becomes text in a note. One half feeds whole notes and a fixed line
 * to insertTaskLine and compares the complete result, so a changed blank line or line ending fails
 * too. The other half checks how taskLine composes such a line from title, date, times and
 * priority.
 */
#include "core/tasks/TaskCapture.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace mirvo;

struct InsertRow
{
    // Becomes the suffix of the test's name, so GoogleTest needs it unique and made of letters,
    // digits or underscores.
    const char *name;
    // GoogleTest finds this by argument lookup and prints the name on failure instead of the
    // struct's raw bytes.
    friend void PrintTo(const InsertRow &row, std::ostream *os) { *os << row.name; }
    const char *before;
    const char *after; // with "- [ ] A" inserted
};

class TaskCaptureInsert : public testing::TestWithParam<InsertRow>
{
};

TEST_P(TaskCaptureInsert, PlacesTheLineUnderTheFirstTasksHeading)
{
    EXPECT_EQ(TaskCapture::insertTaskLine(QStringLiteral("- [ ] A"), QString::fromUtf8(GetParam().before)),
        QString::fromUtf8(GetParam().after));
}

// An empty "- [ ]" line is taken over rather than kept beside the new one. Without a level two
// tasks heading the line goes to the end. The empty note counts as one empty line, which gives
// "\n- [ ] A\n". In the carriage return row the inserted line itself ends in a bare line feed.
INSTANTIATE_TEST_SUITE_P(Rows, TaskCaptureInsert,
    testing::Values(InsertRow { "emptySectionBeforeNextHeading", "# 2026-07-13\n\n## Tasks\n\n## Notes\n\n",
                        "# 2026-07-13\n\n## Tasks\n- [ ] A\n\n## Notes\n\n" },
        InsertRow { "afterTheLastTask", "# 2026-07-13\n\n## Tasks\n- [ ] B\n\n## Notes\n\n",
            "# 2026-07-13\n\n## Tasks\n- [ ] B\n- [ ] A\n\n## Notes\n\n" },
        InsertRow { "placeholderReplaced", "# 2026-07-13\n\n## Tasks\n- [ ]\n\n## Notes",
            "# 2026-07-13\n\n## Tasks\n- [ ] A\n\n## Notes\n" },
        InsertRow { "subHeadingStaysInTheSection", "## TODO\n- [x] old\n### Sub\ntext",
            "## TODO\n- [x] old\n### Sub\ntext\n- [ ] A\n" },
        InsertRow { "onlyTheFirstHeading", "## Aufgaben\n- [ ] x\n## To-dos\n- [ ] y\n",
            "## Aufgaben\n- [ ] x\n- [ ] A\n## To-dos\n- [ ] y\n" },
        InsertRow { "headingAtTheEnd", "# N\n## fokus heute", "# N\n## fokus heute\n- [ ] A\n" },
        InsertRow { "headingWithCarriageReturn", "## Tasks\r\n\r\n# Next\r\n",
            "## Tasks\r\n- [ ] A\n\r\n# Next\r\n" },
        InsertRow { "levelThreeIsNoTasksHeading", "### Tasks\nx\n", "### Tasks\nx\n- [ ] A\n" },
        InsertRow { "levelOneIsNoTasksHeading", "# Tasks\n", "# Tasks\n- [ ] A\n" },
        InsertRow { "noHeading", "# Note\nText", "# Note\nText\n- [ ] A\n" },
        InsertRow { "noHeadingEndingInBlankLine", "# Note\n\n", "# Note\n\n- [ ] A\n" },
        InsertRow { "emptyNote", "", "\n- [ ] A\n" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(TaskCapture, TaskLineWritesDateBeforePriority)
{
    // The title loses its outer spaces, and the priority is written as its German word.
    EXPECT_EQ(TaskCapture::taskLine(TaskStatus::open, QStringLiteral("  Buy milk  "),
                  QStringLiteral("2026-07-13"), QStringLiteral("9:00"), std::nullopt, TaskPriority::low),
        QStringLiteral("- [ ] Buy milk >2026-07-13 9:00 !niedrig"));
    EXPECT_EQ(TaskCapture::taskLine(TaskStatus::done, QStringLiteral("Call"), QStringLiteral("2026-07-13"),
                  QStringLiteral("15:30"), QStringLiteral("16:00"), TaskPriority::high),
        QStringLiteral("- [x] Call >2026-07-13 15:30-16:00 !hoch"));
    // Times are written only with what they hang on: no start without a date, no end without a start.
    EXPECT_EQ(TaskCapture::taskLine(TaskStatus::open, QStringLiteral("T"), std::nullopt,
                  QStringLiteral("9:00"), QStringLiteral("10:00"), TaskPriority::none),
        QStringLiteral("- [ ] T"));
    // The end time is dropped but the date stays.
    EXPECT_EQ(TaskCapture::taskLine(TaskStatus::open, QStringLiteral("T"), QStringLiteral("2026-07-13"),
                  std::nullopt, QStringLiteral("10:00"), TaskPriority::none),
        QStringLiteral("- [ ] T >2026-07-13"));
}
