// Reading a task line's tail: date, times and priority from a chip's text.
#include "core/tasks/TaskMeta.h"

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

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
    const TaskMeta m = TaskMeta::parse(QStringLiteral(">2026-07-13-16:00"));
    EXPECT_EQ(m.start, std::nullopt);
    EXPECT_EQ(m.end, QTime(16, 0));
    EXPECT_EQ(TaskMeta::parse(QStringLiteral("no tail !foo")), TaskMeta {});
    EXPECT_EQ(TaskMeta::time(QStringLiteral("25:00")), std::nullopt);
    EXPECT_EQ(TaskMeta::time(QStringLiteral("7:05")), QTime(7, 5));
}

} // namespace
