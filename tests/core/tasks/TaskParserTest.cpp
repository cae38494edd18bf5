/*
 * Checks TaskParser::parse() against results written out by hand. Each row of the table is one
 * LineCase and runs as its own test: TaskLine parses the line and compares the task field by
 * field, or expects no task when the row has none. The rows spell out the grammar by example, so a
 * parser change that alters a title, a token or a rejection needs its row changed too. A separate
 * test at the end pins down which differences make two tasks unequal.
 */
#include "core/tasks/TaskParser.h"

#include <gtest/gtest.h>

#include <optional>

using namespace mirvo;

namespace {

// Rows fill this by position, so the order of the members is part of the table. Members with a
// default can be left off at the end, but a row that sets indent has to write out the five between
// status and indent.
struct Expected
{
    // Rows give it as a plain literal, which QString reads as UTF-8, so a title like "Angebot
    // prüfen" needs this source saved as UTF-8.
    QString title;
    // A {} in a row does not take this default but the type's own empty value. Rows such as
    // {"Review", {}, {}, kDate} therefore rely on TaskStatus {} being equal to open.
    TaskStatus status = TaskStatus::open;
    // The same holds here: a {} in a row stands for TaskPriority {}, which has to equal none.
    TaskPriority priority = TaskPriority::none;
    std::optional<QString> date = {};
    std::optional<QString> start = {};
    std::optional<QString> end = {};
    std::optional<QString> eventID = {};
    QString indent = {};
};

struct LineCase
{
    // Becomes the last part of the test's name, as in
    // Grammar/TaskLine.ParsesAsTheGrammarSays/TwoDates. GoogleTest wants it unique within the
    // suite and made of letters and digits.
    const char *name;
    QString line;
    std::optional<Expected> task; // no value: not a task
};

// GoogleTest finds this through the argument's namespace, so it has to stay next to LineCase.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << c.line.toStdString();
}

class TaskLine : public testing::TestWithParam<LineCase>
{
};

TEST_P(TaskLine, ParsesAsTheGrammarSays)
{
    const LineCase &c = GetParam();
    // The path and the 7 are arbitrary, but the checks below expect both back unchanged.
    const auto task = TaskParser::parse(c.line, QStringLiteral("/v/Inbox.md"), 7);
    if (!c.task) {
        // The title is read only when there is a task, as the message must not dereference an
        // empty optional.
        EXPECT_FALSE(task.has_value()) << "title: " << (task ? task->title.toStdString() : "");
        // The checks below read *c.task, which a rejected line doesn't have.
        return;
    }
    // Has to be ASSERT: going on without a task would dereference an empty optional.
    ASSERT_TRUE(task.has_value());
    const Expected &e = *c.task;
    // The title is what remains once the tokens are cut out, with blanks trimmed at the ends but
    // not joined inside. "Call >2026-07-13 Bob" keeps the blank on either side of the date and
    // gives "Call  Bob" with two.
    EXPECT_EQ(task->title, e.title);
    EXPECT_EQ(task->status, e.status) << task->status.rawValue().toStdString();
    // A word beats an emoji: "!niedrig 🔺" is low, and the emoji still leaves the title. Of words
    // and bangs just one token is taken, so "Plan !hoch !!" is high with the title "Plan !!".
    EXPECT_EQ(task->priority, e.priority) << task->priority.rawValue();
    // The first date counts, though a second one is cut from the title as well. The text is not
    // checked against the calendar: "2026-02-31" is kept as it is.
    EXPECT_EQ(task->date, e.date);
    // Start and end come as a pair. With "15:30" alone after the date both stay empty and the time
    // remains in the title.
    EXPECT_EQ(task->start, e.start);
    EXPECT_EQ(task->end, e.end);
    // With two markers the first gives the ID, and both leave the title. An ID with a blank in it
    // is no marker, so that text stays.
    EXPECT_EQ(task->eventID, e.eventID);
    // The indent is kept as written, so a tab stays a tab.
    EXPECT_EQ(task->indent, e.indent);
    // The raw line keeps what the title loses: for "- [ ] Task\r\n" the title is "Task", but
    // rawLine still ends in "\r\n".
    EXPECT_EQ(task->rawLine, c.line);
    EXPECT_EQ(task->file, QStringLiteral("/v/Inbox.md"));
    EXPECT_EQ(task->lineIndex, 7);
    EXPECT_EQ(task->source, VaultTask::Source::line);
}

// Rows with another date, such as DateNotValidated, spell it out.
const QString kDate = QStringLiteral("2026-07-13");

// clang-format off
INSTANTIATE_TEST_SUITE_P(Grammar, TaskLine, testing::Values(
    LineCase{"EveryToken", QStringLiteral("- [ ] Call supplier >2026-07-13 15:30-16:00 !hoch <!-- evt:ABC -->"),
             Expected{"Call supplier", TaskStatus::open, TaskPriority::high, kDate, "15:30", "16:00", "ABC"}},
    LineCase{"IndentedStarUpperX", QStringLiteral("    * [X] Done thing"),
             Expected{"Done thing", TaskStatus::done, {}, {}, {}, {}, {}, "    "}},
    LineCase{"TabIndentLowerX", QStringLiteral("\t- [x] Tabbed"),
             Expected{"Tabbed", TaskStatus::done, {}, {}, {}, {}, {}, "\t"}},
    LineCase{"PlusOnHold", QStringLiteral("+ [>] Waiting"), Expected{"Waiting", TaskStatus::onHold}},
    LineCase{"InProgress", QStringLiteral("- [/] Working"), Expected{"Working", TaskStatus::inProgress}},
    LineCase{"Cancelled", QStringLiteral("- [-] Dropped"), Expected{"Dropped", TaskStatus::cancelled}},
    LineCase{"NoBlanks", QStringLiteral("-[ ]Tight"), Expected{"Tight"}},
    LineCase{"Numbered", QStringLiteral("1. [ ] Numbered"), std::nullopt},
    LineCase{"EmptyBox", QStringLiteral("- [] Empty box"), std::nullopt},
    LineCase{"OddMark", QStringLiteral("- [?] Odd mark"), std::nullopt},
    LineCase{"TextBefore", QStringLiteral("Text - [ ] later"), std::nullopt},
    LineCase{"NothingAfterBox", QStringLiteral("- [ ]"), std::nullopt},
    LineCase{"OnlyADate", QStringLiteral("- [ ] >2026-07-13"), std::nullopt},
    LineCase{"OnlyTokens", QStringLiteral("- [ ] !hoch 🔺 <!-- evt:X -->"), std::nullopt},
    LineCase{"OnlyBlanks", QStringLiteral("- [ ] \t  "), std::nullopt},
    LineCase{"StartWithoutEnd", QStringLiteral("- [ ] Review >2026-07-13 15:30"),
             Expected{"Review  15:30", {}, {}, kDate}},
    LineCase{"BlanksAndEnDash", QStringLiteral("- [ ] Review > 2026-07-13 9:00 – 10:30"),
             Expected{"Review", {}, {}, kDate, "9:00", "10:30"}},
    LineCase{"BlanksAroundHyphen", QStringLiteral("- [ ] Angebot prüfen > 2026-07-13 15:30 - 16:00"),
             Expected{"Angebot prüfen", {}, {}, kDate, "15:30", "16:00"}},
    LineCase{"TimesNeedABlankAfterTheDate", QStringLiteral("- [ ] Odd >2026-07-1315:30-16:00"),
             Expected{"Odd 15:30-16:00", {}, {}, kDate}},
    LineCase{"TwoDates", QStringLiteral("- [ ] Two dates >2026-07-13 >2026-07-20"),
             Expected{"Two dates", {}, {}, kDate}},
    LineCase{"DateNotValidated", QStringLiteral("- [ ] Later >2026-02-31"),
             Expected{"Later", {}, {}, QStringLiteral("2026-02-31")}},
    LineCase{"DateInTheMiddle", QStringLiteral("- [ ] Call >2026-07-13 Bob"),
             Expected{"Call  Bob", {}, {}, kDate}},
    LineCase{"TwoBangs", QStringLiteral("- [ ] Plan !!"), Expected{"Plan", {}, TaskPriority::high}},
    LineCase{"OneBang", QStringLiteral("- [ ] Plan !"), Expected{"Plan", {}, TaskPriority::medium}},
    LineCase{"ThreeBangs", QStringLiteral("- [ ] Plan !!!"), Expected{"Plan", {}, TaskPriority::highest}},
    LineCase{"FourBangs", QStringLiteral("- [ ] Plan !!!!"), Expected{"Plan !!!!"}},
    LineCase{"WordCaseIgnored", QStringLiteral("- [ ] Plan !Hoch"), Expected{"Plan", {}, TaskPriority::high}},
    LineCase{"UmlautWord", QStringLiteral("- [ ] Plan !höchste"), Expected{"Plan", {}, TaskPriority::highest}},
    LineCase{"EnglishWord", QStringLiteral("- [ ] Plan !LOWEST"), Expected{"Plan", {}, TaskPriority::lowest}},
    LineCase{"WordAtTheStart", QStringLiteral("- [ ] !niedrig Plan"), Expected{"Plan", {}, TaskPriority::low}},
    LineCase{"FirstWordOnly", QStringLiteral("- [ ] Plan !foo !hoch"), Expected{"Plan !foo !hoch"}},
    LineCase{"UnknownWordThenBang", QStringLiteral("- [ ] Plan !foo !!"), Expected{"Plan !foo", {}, TaskPriority::high}},
    LineCase{"OneTokenRemoved", QStringLiteral("- [ ] Plan !hoch !!"), Expected{"Plan !!", {}, TaskPriority::high}},
    LineCase{"Emoji", QStringLiteral("- [ ] Plan 🔼"), Expected{"Plan", {}, TaskPriority::medium}},
    LineCase{"EmojiInsideAWord", QStringLiteral("- [ ] Pl⏬an"), Expected{"Plan", {}, TaskPriority::lowest}},
    LineCase{"StrongestEmojiDecides", QStringLiteral("- [ ] Plan 🔽 ⏫"), Expected{"Plan", {}, TaskPriority::high}},
    LineCase{"WordBeatsEmoji", QStringLiteral("- [ ] Plan !niedrig 🔺"), Expected{"Plan", {}, TaskPriority::low}},
    LineCase{"WordNeedsABlankBefore", QStringLiteral("- [ ] Plan!hoch"), Expected{"Plan!hoch"}},
    LineCase{"WordNeedsABlankAfter", QStringLiteral("- [ ] Plan !hoch, bitte"), Expected{"Plan !hoch, bitte"}},
    LineCase{"MarkerAnywhere", QStringLiteral("- [x] <!--evt:E1--> Sent"),
             Expected{"Sent", TaskStatus::done, {}, {}, {}, {}, "E1"}},
    LineCase{"FirstMarkerWins", QStringLiteral("- [ ] Two <!-- evt:A --> <!-- evt:B -->"),
             Expected{"Two", {}, {}, {}, {}, {}, "A"}},
    LineCase{"MarkerIdNeedsNoBlanks", QStringLiteral("- [ ] Odd <!-- evt:A B -->"),
             Expected{"Odd <!-- evt:A B -->"}},
    LineCase{"CarriageReturn", QStringLiteral("- [ ] Task\r"), Expected{"Task"}},
    LineCase{"CarriageReturnAfterTokens", QStringLiteral("- [ ] Task >2026-07-13 9:00-9:30 !! <!-- evt:Z -->\r"),
             Expected{"Task", {}, TaskPriority::high, kDate, "9:00", "9:30", "Z"}},
    LineCase{"CrLf", QStringLiteral("- [ ] Task\r\n"), Expected{"Task"}},
    LineCase{"CarriageReturnInside", QStringLiteral("- [ ] Task\rmore"), std::nullopt},
    LineCase{"LineSeparatorEnds", QStringLiteral("- [ ] Task\u2028"), Expected{"Task"}},
    LineCase{"NoBreakSpacesTrimmed", QStringLiteral("- [ ] \u00a0Task\u00a0"), Expected{"Task"}},
    LineCase{"WikilinkTitle", QStringLiteral("- [ ] [[Meeting notes|Meeting]] prep !!"),
             Expected{"[[Meeting notes|Meeting]] prep", {}, TaskPriority::high}}),
    [](const testing::TestParamInfo<LineCase> &p) { return std::string(p.param.name); });
// clang-format on

TEST(TaskParser, TasksCompareByEveryField)
{
    const auto a = TaskParser::parse(QStringLiteral("- [ ] Same"), QStringLiteral("/v/a.md"), 1);
    ASSERT_TRUE(a);
    EXPECT_EQ(*a, *TaskParser::parse(QStringLiteral("- [ ] Same"), QStringLiteral("/v/a.md"), 1));
    // Same text and file, another line index.
    EXPECT_FALSE(*a == *TaskParser::parse(QStringLiteral("- [ ] Same"), QStringLiteral("/v/a.md"), 2));
    EXPECT_FALSE(*a == *TaskParser::parse(QStringLiteral("- [ ] Same"), QStringLiteral("/v/b.md"), 1));
    // The title is "Same" in both; the second blank after the marker shows up in the raw line.
    EXPECT_FALSE(*a == *TaskParser::parse(QStringLiteral("-  [ ] Same"), QStringLiteral("/v/a.md"), 1));
    // A line parses to Source::line, so the other source has to be set by hand on a copy, which is
    // equal to *a up to then.
    VaultTask b = *a;
    b.source = VaultTask::Source::frontmatter;
    EXPECT_FALSE(*a == b);
}

} // namespace
