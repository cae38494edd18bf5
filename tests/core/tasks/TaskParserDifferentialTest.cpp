/*
 * Feeds the same lines to TaskParser and ReferenceTaskParser and asks for equal results, so it
 * checks that the two agree, not that either is right. The tests go through sameAsReference(),
 * whose failure message holds the escaped line and both results. The lines come from a hand-made
 * table, from generated notes and from random joins of short pieces. A change to the grammar has
 * to be made in both parsers, or these tests report the lines on which they part.
 */
#include "ReferenceTaskParser.h"
#include "core/tasks/TaskParser.h"

#include "../../../bench/VaultGenerator.h"

#include <gtest/gtest.h>

#include <random>

using namespace mirvo;

namespace {

// The hand-written scanner must give exactly the task the expressions give, field by field.
::testing::AssertionResult sameAsReference(const QString &line)
{
    // Both parsers get the same path and line index, so a difference can come only from how they
    // read the line.
    const QString file = QStringLiteral("/v/Inbox.md");
    const auto fast = TaskParser::parse(line, file, 3);
    const auto reference = ReferenceTaskParser::parse(line, file, 3);
    // Two empty results are equal too, so a line that both parsers reject passes.
    if (fast == reference)
        return ::testing::AssertionSuccess();
    // Leaves out file, lineIndex, rawLine and source. If both printouts look alike, look for the
    // difference there.
    auto show = [](const std::optional<VaultTask> &t) -> std::string {
        if (!t)
            return "no task";
        // The title goes in with the last arg() call, which fills its places in one pass, so a
        // title containing "%5" is printed unchanged.
        return QStringLiteral(
            "indent=[%1] status=%2 prio=%3 title=[%4] date=[%5] start=[%6] end=[%7] evt=[%8]")
            .arg(t->indent, t->status.rawValue())
            .arg(t->priority.rawValue())
            .arg(t->title, t->date.value_or(QStringLiteral("-")), t->start.value_or(QStringLiteral("-")),
                t->end.value_or(QStringLiteral("-")), t->eventID.value_or(QStringLiteral("-")))
            .toStdString();
    };
    QString escaped;
    for (QChar c : line)
        escaped += c.unicode() < 0x20 || c.unicode() > 0x7E
            ? QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QChar(u'0'))
            : QString(c);
    return ::testing::AssertionFailure()
        << "line: " << escaped.toStdString() << "\n  scanner:   " << show(fast)
        << "\n  reference: " << show(reference);
}

TEST(TaskParserDifferential, TableLines)
{
    // The rows carry no expected results, as the reference supplies them. Many of these lines also
    // stand in TaskParserTest.cpp with the task they must give; a line added only here proves
    // agreement and no more.
    const QStringList lines = {
        QStringLiteral("- [ ] Call supplier >2026-07-13 15:30-16:00 !hoch <!-- evt:ABC -->"),
        QStringLiteral("    * [X] Done thing"),
        QStringLiteral("\t- [x] Tabbed"),
        QStringLiteral("+ [>] Waiting"),
        QStringLiteral("- [/] Working"),
        QStringLiteral("- [-] Dropped"),
        QStringLiteral("-[ ]Tight"),
        QStringLiteral("1. [ ] Numbered"),
        QStringLiteral("- [] Empty box"),
        QStringLiteral("- [?] Odd mark"),
        QStringLiteral("Text - [ ] later"),
        QStringLiteral("- [ ]"),
        QStringLiteral("- [ ] >2026-07-13"),
        QStringLiteral("- [ ] !hoch 🔺 <!-- evt:X -->"),
        QStringLiteral("- [ ] \t  "),
        QStringLiteral("- [ ] Review >2026-07-13 15:30"),
        QStringLiteral("- [ ] Review > 2026-07-13 9:00 – 10:30"),
        QStringLiteral("- [ ] Angebot prüfen > 2026-07-13 15:30 - 16:00"),
        QStringLiteral("- [ ] Odd >2026-07-1315:30-16:00"),
        QStringLiteral("- [ ] Two dates >2026-07-13 >2026-07-20"),
        QStringLiteral("- [ ] Later >2026-02-31"),
        QStringLiteral("- [ ] Call >2026-07-13 Bob"),
        QStringLiteral("- [ ] Plan !!"),
        QStringLiteral("- [ ] Plan !"),
        QStringLiteral("- [ ] Plan !!!"),
        QStringLiteral("- [ ] Plan !!!!"),
        QStringLiteral("- [ ] Plan !Hoch"),
        QStringLiteral("- [ ] Plan !höchste"),
        QStringLiteral("- [ ] Plan !LOWEST"),
        QStringLiteral("- [ ] !niedrig Plan"),
        QStringLiteral("- [ ] Plan !foo !hoch"),
        QStringLiteral("- [ ] Plan !foo !!"),
        QStringLiteral("- [ ] Plan !hoch !!"),
        QStringLiteral("- [ ] Plan 🔼"),
        QStringLiteral("- [ ] Pl⏬an"),
        QStringLiteral("- [ ] Plan 🔽 ⏫"),
        QStringLiteral("- [ ] Plan !niedrig 🔺"),
        QStringLiteral("- [ ] Plan!hoch"),
        QStringLiteral("- [ ] Plan !hoch, bitte"),
        QStringLiteral("- [x] <!--evt:E1--> Sent"),
        QStringLiteral("- [ ] Two <!-- evt:A --> <!-- evt:B -->"),
        QStringLiteral("- [ ] Odd <!-- evt:A B -->"),
        QStringLiteral("- [ ] Task\r"),
        QStringLiteral("- [ ] Task >2026-07-13 9:00-9:30 !! <!-- evt:Z -->\r"),
        QStringLiteral("- [ ] Task\r\n"),
        QStringLiteral("- [ ] Task\rmore"),
        QStringLiteral("- [ ] Task\u2028"),
        QStringLiteral("- [ ] \u00a0Task\u00a0"),
        QStringLiteral("- [ ] [[Meeting notes|Meeting]] prep !!"),
        // Where the scanner has to leave the line to the expressions.
        QStringLiteral("\u00a0- [ ] Indented by a no-break space"),
        QStringLiteral("- [ ] Arabic-Indic digits >٢٠٢٦-07-13"),
        QStringLiteral("- [ ] Dated >2026-07-13\u00a09:00-10:00"),
        QStringLiteral("- [ ] Dated >2026-07-13 9:00\u2003–\u200310:00"),
        QStringLiteral("- [ ] Dated >2026-07-13 ٩:00-10:00"),
        QStringLiteral("- [ ] Task\n"),
        QStringLiteral("- [ ] Task\n\r"),
        QStringLiteral("- [ ] Task\r\r"),
        QStringLiteral("\n- [ ] After a break"),
        QStringLiteral("- [ ] >2026-07-13 <!-- evt:A --> >2026-07-14 a"),
        QStringLiteral("- [ ] >2026<!-- evt:A -->-07-13 glued"),
        QStringLiteral("- [ ] a >2026-07-13 123:00-10:00"),
        QStringLiteral("- [ ] a >2026-07-13 1:000-10:00"),
        QStringLiteral("- [ ] a >2026-07-13 1:00-10:0"),
        QStringLiteral("- [ ] a >2026-07-13 1:00 -10:00 >2026-07-14 9:00-9:30"),
    };
    // EXPECT rather than ASSERT, so one run reports each table line that differs.
    for (const QString &line : lines)
        EXPECT_TRUE(sameAsReference(line));
}

TEST(TaskParserDifferential, GeneratedVaultLines)
{
    const int notes = 2000;
    bench::Generator g(7);
    int tasks = 0;
    for (int i = 0; i < notes; ++i) {
        const QString text = QString::fromUtf8(bench::note(g, i, notes));
        // tokenize() keeps empty pieces, so blank lines are compared as well, and a "\r" before
        // the break stays in the line. The pieces are views into text, which has to outlive the
        // loop.
        for (const QStringView line : QStringView(text).tokenize(u'\n')) {
            const QString l = line.toString();
            // Stops at the first difference, as a single cause could otherwise print thousands of
            // failures.
            ASSERT_TRUE(sameAsReference(l));
            // Path and index don't matter here, since the task is only counted and then dropped.
            if (ReferenceTaskParser::parse(l, QString(), 0))
                ++tasks;
        }
    }
    EXPECT_GT(tasks, 1000); // the vault really exercises the task lines
}

TEST(TaskParserDifferential, RandomLinesFromTrickyPieces)
{
    // The first three pieces must stay list marker plus box, because the loop below picks the
    // start of a task line from them by index. The others are whole tokens and fragments, so joins
    // also give near misses: "9:00" and "7" make "9:007".
    const QStringList pieces = {
        QStringLiteral("- [ ] "),
        QStringLiteral("* [x]"),
        QStringLiteral("+[/]"),
        QStringLiteral("[>]"),
        QStringLiteral(">"),
        QStringLiteral("> "),
        QStringLiteral("2026-07-13"),
        QStringLiteral("9:00"),
        QStringLiteral("15:30"),
        QStringLiteral("-"),
        QStringLiteral("\u2013"),
        QStringLiteral(" "),
        QStringLiteral("\t"),
        QStringLiteral("\u00a0"),
        QStringLiteral("\r"),
        QStringLiteral("\u2028"),
        QStringLiteral("!"),
        QStringLiteral("!!"),
        QStringLiteral("!!!"),
        QStringLiteral("!hoch"),
        QStringLiteral("!Höchste"),
        QStringLiteral("!foo"),
        QStringLiteral("🔺"),
        QStringLiteral("⏫"),
        QStringLiteral("🔼"),
        QStringLiteral("🔽"),
        QStringLiteral("⏬"),
        QStringLiteral("<!-- evt:ABC -->"),
        QStringLiteral("<!--evt:x-->"),
        QStringLiteral("[[A|B]]"),
        QStringLiteral("\u0663"),
        QStringLiteral("a"),
        QStringLiteral("Zu"),
        QStringLiteral("ä"),
        QStringLiteral("7"),
        QStringLiteral(":"),
        QStringLiteral("[ ]"),
        QStringLiteral("\n"),
    };
    // The fixed seed repeats the same engine sequence on every run. The C++ standard leaves the
    // distributions' method open, so another standard library may build other lines from it.
    std::mt19937 random(20261214);
    // Both ends are included, hence the - 1.
    std::uniform_int_distribution<qsizetype> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(1, 14);
    for (int n = 0; n < 300000; ++n) {
        // For even n the start is one of pieces[0] to pieces[2]: a pick of 7 gives 7 % 3 = 1,
        // which is "* [x]".
        QString line;
        // Half the lines start as a task, so the rest of the grammar is reached often.
        if (n % 2 == 0)
            line = pieces[pick(random) % 3];
        // The length is drawn once, as the start value of k, so 1 to 14 pieces follow.
        for (int k = length(random); k > 0; --k)
            line += pieces[pick(random)];
        ASSERT_TRUE(sameAsReference(line)) << "line " << n;
    }
}

} // namespace
