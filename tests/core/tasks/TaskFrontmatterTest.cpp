/*
 * Checks how a note's frontmatter turns into one task for the whole note. The tests wrap
 * frontmatter lines into a small note, parse it and look at single fields or the whole VaultTask.
 * They cover which notes count as tasks, how German status and priority words are read, and that
 * the words written for each value read back as that value. The title comes from the file name,
 * not from the text.
 */
#include "core/tasks/TaskFrontmatter.h"

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// The umlaut and the space must survive into the title, which is this name without folder and
// extension.
const QString kFile = QStringLiteral("/v/Aufgaben/Steuer erklären.md");

// Each line passed in must end in a line feed, or the closing "---" would be glued to the last
// one. The body carries a checkbox line that must not influence the result.
std::optional<VaultTask> taskNote(const char *frontmatterLines)
{
    return TaskFrontmatter::task(QStringLiteral("---\n") + QString::fromUtf8(frontmatterLines)
            + QStringLiteral("---\n# Body\n- [ ] not this\n"),
        kFile);
}

TEST(TaskFrontmatter, WhatMakesATaskNote)
{
    // Case and surrounding spaces do not matter for key or value, but a quoted "aufgabe" is
    // refused. In the last row the first "typ" is empty and decides, so the second one is not
    // considered.
    const std::pair<const char *, bool> rows[] = {
        { "typ: aufgabe\n", true },
        { "typ: Aufgabe\n", true },
        { "  TYP:   AUFGABE \n", true },
        { "typ: \"aufgabe\"\n", false },
        { "typ: aufgaben\n", false },
        { "typ: notiz\n", false },
        { "status: offen\n", false },
        { "typ:\ntyp: aufgabe\n", false },
    };
    for (const auto &[lines, isTask] : rows)
        EXPECT_EQ(taskNote(lines).has_value(), isTask) << lines;
    // Without the "---" fences the same line is plain text.
    EXPECT_FALSE(TaskFrontmatter::task(QStringLiteral("typ: aufgabe\n"), kFile));
}

TEST(TaskFrontmatter, StatusWords)
{
    // Unlike the type, a status may stand in quotes. Words outside the German set, such as "done"
    // or "in_arbeit", fall back to open instead of making the note no task.
    const std::pair<const char *, TaskStatus> rows[] = {
        { "offen", TaskStatus::open },
        { "in-arbeit", TaskStatus::inProgress },
        { "In Arbeit", TaskStatus::inProgress },
        { "\"wartet\"", TaskStatus::onHold },
        { "'Erledigt'", TaskStatus::done },
        { "abgebrochen", TaskStatus::cancelled },
        { "done", TaskStatus::open },
        { "in_arbeit", TaskStatus::open },
    };
    for (const auto &[word, status] : rows) {
        // The temporary string lives until the end of the full expression, so the pointer from
        // c_str() stays valid during the call.
        const auto t = taskNote(("typ: aufgabe\nstatus: " + std::string(word) + "\n").c_str());
        ASSERT_TRUE(t) << word;
        EXPECT_EQ(t->status, status) << word;
    }
    EXPECT_EQ(taskNote("typ: aufgabe\n")->status, TaskStatus::open);
}

TEST(TaskFrontmatter, PriorityWords)
{
    // Both "hoechste" and the umlaut spelling are read. An unknown word gives no priority.
    const std::pair<const char *, TaskPriority> rows[] = {
        { "hoechste", TaskPriority::highest },
        { "\"höchste\"", TaskPriority::highest },
        { "Höchste", TaskPriority::highest },
        { "hoch", TaskPriority::high },
        { "mittel", TaskPriority::medium },
        { "niedrig", TaskPriority::low },
        { "niedrigste", TaskPriority::lowest },
        { "urgent", TaskPriority::none },
        { "high", TaskPriority::none },
    };
    for (const auto &[word, priority] : rows) {
        const auto t = taskNote(("typ: aufgabe\nprio: " + std::string(word) + "\n").c_str());
        ASSERT_TRUE(t) << word;
        EXPECT_EQ(t->priority, priority) << word;
    }
    EXPECT_EQ(taskNote("typ: aufgabe\n")->priority, TaskPriority::none);
}

TEST(TaskFrontmatter, TheWholeTask)
{
    // Quotes around the date and the event id are taken off. The "angelegt" line has no
    // counterpart in the expected task.
    const auto t = taskNote("typ: aufgabe\nstatus: erledigt\nprio: hoch\nfaellig: \"2026-07-13\"\nvon: 9:00\n"
                            "termin: 'EV-1'\nangelegt: 2026-07-01\n");
    ASSERT_TRUE(t);
    VaultTask expected;
    expected.file = kFile;
    // The task belongs to the whole note, so there is no line to point at.
    expected.lineIndex = -1;
    expected.status = TaskStatus::done;
    expected.priority = TaskPriority::high;
    expected.title = QStringLiteral("Steuer erklären");
    expected.date = QStringLiteral("2026-07-13");
    expected.start = QStringLiteral("9:00");
    expected.eventID = QStringLiteral("EV-1");
    expected.source = VaultTask::Source::frontmatter;
    EXPECT_EQ(*t, expected);
    EXPECT_TRUE(t->id().endsWith(QStringLiteral("#fm")));
    EXPECT_TRUE(t->rawLine.isEmpty());
    EXPECT_TRUE(t->indent.isEmpty());

    // An end without a start is kept when read, whereas TaskCapture::taskLine leaves it out when
    // writing.
    const auto endOnly = taskNote("typ: aufgabe\nbis: 17:00\n");
    ASSERT_TRUE(endOnly);
    EXPECT_FALSE(endOnly->start);
    EXPECT_EQ(endOnly->end, QStringLiteral("17:00"));
    EXPECT_FALSE(endOnly->date);
    EXPECT_FALSE(endOnly->eventID);
}

TEST(TaskFrontmatter, TitleDropsOnlyTheLastExtension)
{
    // Cutting at the first dot would leave only "v1".
    const auto t = TaskFrontmatter::task(
        QStringLiteral("---\ntyp: aufgabe\n---\n"), QStringLiteral("/v/Aufgaben/v1.2 Release.md"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->title, QStringLiteral("v1.2 Release"));
}

TEST(TaskFrontmatter, WordsBothWays)
{
    const std::pair<TaskStatus, const char *> statuses[] = {
        { TaskStatus::open, "offen" },
        { TaskStatus::inProgress, "in-arbeit" },
        { TaskStatus::onHold, "wartet" },
        { TaskStatus::done, "erledigt" },
        { TaskStatus::cancelled, "abgebrochen" },
    };
    for (const auto &[status, word] : statuses) {
        EXPECT_EQ(TaskFrontmatter::word(status), QString::fromLatin1(word));
        EXPECT_EQ(taskNote(("typ: aufgabe\nstatus: " + std::string(word) + "\n").c_str())->status, status);
    }
    // Only one spelling is written: highest gives "hoechste", although "höchste" is read as well.
    const std::pair<TaskPriority, const char *> priorities[] = {
        { TaskPriority::highest, "hoechste" },
        { TaskPriority::high, "hoch" },
        { TaskPriority::medium, "mittel" },
        { TaskPriority::low, "niedrig" },
        { TaskPriority::lowest, "niedrigste" },
    };
    for (const auto &[priority, word] : priorities) {
        EXPECT_EQ(TaskFrontmatter::word(priority), std::optional<QString>(QString::fromLatin1(word)));
        EXPECT_EQ(taskNote(("typ: aufgabe\nprio: " + std::string(word) + "\n").c_str())->priority, priority);
    }
    // No priority has no word, so the result is empty rather than some text for "none".
    EXPECT_FALSE(TaskFrontmatter::word(TaskPriority::none));
}

} // namespace
