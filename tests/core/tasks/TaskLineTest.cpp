#include "core/tasks/TaskLine.h"
#include "core/tasks/NoteRewrite.h"
#include "core/tasks/TaskParser.h"
#include "support/TestEnv.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

struct InsertCase
{
    const char *note;
    const char *expected;
};

void PrintTo(const InsertCase &c, std::ostream *os)
{
    *os << testing::PrintToString(std::string(c.note));
}

class InsertTaskLineTest : public testing::TestWithParam<InsertCase>
{
};

TEST_P(InsertTaskLineTest, PlacesTheLine)
{
    EXPECT_EQ(
        insertTaskLine("- [ ] A", QString::fromUtf8(GetParam().note)).toStdString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Notes, InsertTaskLineTest,
    testing::Values(
        // Under the heading of an empty section, keeping the blank before the next heading.
        InsertCase {
            "# 2026-07-13\n\n## Tasks\n\n## Notes\n\n", "# 2026-07-13\n\n## Tasks\n- [ ] A\n\n## Notes\n\n" },
        InsertCase { "# 2026-07-13\n\n## Tasks\n- [ ] Z\n\n## Notes\n\n",
            "# 2026-07-13\n\n## Tasks\n- [ ] Z\n- [ ] A\n\n## Notes\n\n" },
        // The template's empty placeholder is taken over; a final line feed is added.
        InsertCase { "# 2026-07-13\n\n## Tasks\n- [ ]\n\n## Notes",
            "# 2026-07-13\n\n## Tasks\n- [ ] A\n\n## Notes\n" },
        // Sub-headings do not end the section.
        InsertCase { "## TODO\n- [x] old\n### Sub\ntext", "## TODO\n- [x] old\n### Sub\ntext\n- [ ] A\n" },
        InsertCase { "## aufgaben\nx\n# Next", "## aufgaben\nx\n- [ ] A\n# Next\n" },
        InsertCase { "## Fokus heute  \n", "## Fokus heute  \n- [ ] A\n" },
        // Only the first tasks heading receives lines.
        InsertCase { "## To-dos\n1\n## Tasks\n2\n", "## To-dos\n1\n- [ ] A\n## Tasks\n2\n" },
        // Not a tasks heading: appended at the end.
        InsertCase { "### Tasks\n# Tasks\n", "### Tasks\n# Tasks\n- [ ] A\n" },
        InsertCase { "# Note\nText", "# Note\nText\n- [ ] A\n" },
        InsertCase { "# Note\n\n", "# Note\n\n- [ ] A\n" }, InsertCase { "", "\n- [ ] A\n" },
        // A note with CRLF line endings gets its new line, and a last line its ending, in CRLF too.
        InsertCase {
            "## Tasks\r\n- [ ] Z\r\n\r\n## Notes\r\n", "## Tasks\r\n- [ ] Z\r\n- [ ] A\r\n\r\n## Notes\r\n" },
        InsertCase { "## Tasks\r\n- [ ]\r\n\r\n## Notes", "## Tasks\r\n- [ ] A\r\n\r\n## Notes\r\n" },
        InsertCase { "# Note\r\nText", "# Note\r\nText\r\n- [ ] A\r\n" },
        InsertCase { "# Note\r\n", "# Note\r\n- [ ] A\r\n" },
        // The first line's ending decides; the others keep theirs.
        InsertCase { "# Note\r\nText\n", "# Note\r\nText\n- [ ] A\r\n" },
        InsertCase { "# Note\nText\r\n", "# Note\nText\r\n- [ ] A\n" }));

TEST(TaskLineTest, CapturedLinePutsThePriorityAfterTheDate)
{
    TaskLine line;
    line.title = "  Buy milk  ";
    line.date = "2026-07-13";
    line.start = "9:00";
    line.priority = TaskPriority::low;
    EXPECT_EQ(line.captured(), "- [ ] Buy milk >2026-07-13 9:00 !niedrig");

    line.title = "Call supplier";
    line.status = TaskStatus::onHold;
    line.start = "15:30";
    line.end = "16:00";
    line.priority = TaskPriority::high;
    EXPECT_EQ(line.captured(), "- [>] Call supplier >2026-07-13 15:30-16:00 !hoch");

    // No time without a date, no end without a start.
    line.date.reset();
    EXPECT_EQ(line.captured(), "- [>] Call supplier !hoch");
    line.date = "2026-07-13";
    line.start.reset();
    EXPECT_EQ(line.captured(), "- [>] Call supplier >2026-07-13 !hoch");
}

TEST(TaskLineTest, RebuiltLineNormalisesWhatTheParserRead)
{
    const auto task
        = TaskParser::parse("  * [X] Plan 🔼 >2026-07-13 9:00-10:00 <!-- evt:E1 -->", "/v/a.md", 3);
    ASSERT_TRUE(task);
    TaskLine line = TaskLine::of(*task);
    EXPECT_EQ(line.rebuilt(), "  - [x] Plan !mittel >2026-07-13 9:00-10:00 <!-- evt:E1 -->");
    line.status = TaskStatus::open;
    EXPECT_EQ(line.rebuilt(), "  - [ ] Plan !mittel >2026-07-13 9:00-10:00 <!-- evt:E1 -->");
    // The rebuilt line reads back as the same fields.
    const auto again = TaskParser::parse(line.rebuilt(), "/v/a.md", 3);
    ASSERT_TRUE(again);
    EXPECT_EQ(TaskLine::of(*again).rebuilt(), line.rebuilt());
    EXPECT_EQ(again->status, TaskStatus::open);
    line.end.reset();
    line.eventID.reset();
    EXPECT_EQ(line.rebuilt(), "  - [ ] Plan !mittel >2026-07-13 9:00");
}

TEST(NoteRewriteTest, RedoesTheChangeOnTopOfAConcurrentSave)
{
    test::TempHome home;
    const QString path = home.write("n.md", "# N\n");
    int saves = 0;
    NoteRewrite::setBeforeReplaceHookForTesting([&] {
        if (saves++ == 0)
            test::writeFile(path, "# N\nother program\n");
    });
    const auto result = NoteRewrite::apply(path, [](const std::optional<QString> &text) {
        return std::optional(insertTaskLine("- [ ] A", text.value_or(QString())));
    });
    NoteRewrite::setBeforeReplaceHookForTesting({});
    EXPECT_TRUE(result.written);
    EXPECT_EQ(test::readFile(path), "# N\nother program\n- [ ] A\n");
}

TEST(NoteRewriteTest, NeverWritesOverAnUnreadableNote)
{
    test::TempHome home;
    const QString path = home.write("n.md", "\xff\xfe binary");
    const auto result = NoteRewrite::apply(
        path, [](const std::optional<QString> &) { return std::optional<QString>("x"); });
    EXPECT_FALSE(result.written);
    EXPECT_TRUE(result.error);
    EXPECT_EQ(test::readFile(path), "\xff\xfe binary");

    // A missing note is handed over as absent and may be created.
    const QString fresh = home.filePath("new.md");
    const auto created = NoteRewrite::apply(fresh,
        [](const std::optional<QString> &text) { return std::optional<QString>(text ? "old" : "new"); });
    EXPECT_TRUE(created.written);
    EXPECT_EQ(test::readFile(fresh), "new");
}

} // namespace
