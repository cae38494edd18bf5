// What a task row shows for a task: the display title, the status badge, the time, the note line
// and the calendar mark; which part lies under the pointer and what its tooltip says; and how
// tall the row is as its badges line comes, goes or stacks.
#include "TaskRowRig.h"

#include "core/i18n/Localization.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

using test::dayFromToday;
using test::rowTask;

struct ShownRow
{
    const char *name;
    std::function<VaultTask(const QString &vault)> task;
    bool showsSource;
    const char *title;
    const char *badge; // the status badge's text; "" for none
    bool priority;
    const char *time; // the pill's label and times, or the bare times; "" for none
    const char *source; // the note line's name and symbol; "" for none
    bool mark;
};

// The time as a person reads it off the row: the pill's label and its times, or the times alone.
QString shownTime(const TaskRowFace &f)
{
    if (f.hasPill)
        return f.pillTime.isEmpty() ? f.pillLabel : f.pillLabel + u' ' + f.pillTime;
    return f.bareTime;
}

class WhatIsShown : public testing::TestWithParam<ShownRow>
{
};

TEST_P(WhatIsShown, TitleBadgesTimeNoteLineAndMark)
{
    test::TaskRowRig rig;
    const ShownRow &c = GetParam();
    const TaskRow row = rig.row(c.task(rig.vault), c.showsSource);
    const TaskRowFace &f = row.face();
    EXPECT_EQ(f.title, QString::fromUtf8(c.title));
    EXPECT_EQ(f.laneTitle, QString::fromUtf8(c.badge));
    EXPECT_EQ(!f.prioritySymbol.isEmpty(), c.priority);
    EXPECT_EQ(shownTime(f), QString::fromUtf8(c.time));
    const QString source = f.sourceName.isEmpty() ? QString() : f.sourceName + u' ' + f.sourceSymbol;
    EXPECT_EQ(source, QString::fromUtf8(c.source));
    EXPECT_EQ(f.hasCalendarMark, c.mark);

    // What is drawn agrees: parts without content take no room.
    const TaskRowLayout &l = row.layout(300);
    EXPECT_EQ(l.badge.isNull(), *c.badge == 0);
    EXPECT_EQ(l.priority.isNull(), !c.priority);
    EXPECT_EQ(l.time.isNull(), *c.time == 0);
    EXPECT_EQ(l.source.isNull(), *c.source == 0);
    EXPECT_EQ(l.mark.isNull(), !c.mark);
}

std::function<VaultTask(const QString &)> make(const char *title, std::function<void(VaultTask &)> edit = {})
{
    return [title, edit](const QString &vault) { return rowTask(vault, QString::fromUtf8(title), edit); };
}

INSTANTIATE_TEST_SUITE_P(Tasks, WhatIsShown,
    testing::Values(ShownRow { "OpenPlain", make("Call Anna"), false, "Call Anna", "", false, "", "", false },
        ShownRow { "DoneWithPriority",
            make("Send invoice",
                [](VaultTask &task) {
                    task.status = TaskStatus::done;
                    task.priority = TaskPriority::high;
                }),
            false, "Send invoice", "Done", true, "", "", false },
        ShownRow { "Cancelled",
            make("Book hall", [](VaultTask &task) { task.status = TaskStatus::cancelled; }), false,
            "Book hall", "Cancelled", false, "", "", false },
        ShownRow { "InProgressStartOnly",
            make("Write draft",
                [](VaultTask &task) {
                    task.status = TaskStatus::inProgress;
                    task.start = QStringLiteral("9:00");
                }),
            false, "Write draft", "In progress", false, "9:00", "", false },
        ShownRow { "StartAndEndWithoutDate",
            make("Standup",
                [](VaultTask &task) {
                    task.start = QStringLiteral("09:15");
                    task.end = QStringLiteral("9:30");
                }),
            false, "Standup", "", false, "09:15–9:30", "", false },
        ShownRow { "DatedWithTimes",
            make("Review",
                [](VaultTask &task) {
                    task.date = dayFromToday(0);
                    task.start = QStringLiteral("14:00");
                    task.end = QStringLiteral("15:30");
                }),
            false, "Review", "", false, "Today 14:00–15:30", "", false },
        ShownRow { "DatedEndWithoutStart",
            make("Pay rent",
                [](VaultTask &task) {
                    task.date = dayFromToday(1);
                    task.end = QStringLiteral("10:00");
                }),
            false, "Pay rent", "", false, "Tomorrow", "", false },
        ShownRow { "LinkedToABlock",
            make("Focus time", [](VaultTask &task) { task.eventID = QStringLiteral("EV-1"); }), false,
            "Focus time", "", false, "", "", true },
        ShownRow { "AliasedAndHeadingLinks", make("Read [[Project X|the plan]] and [[Spec#Goals]] today"),
            false, "Read the plan and Spec today", "", false, "", "", false },
        ShownRow { "LineWithLinkShowsNote", make("[[Budget]] check"), true, "Budget check", "", false, "",
            "Meeting doc.text", false },
        ShownRow { "LineWithoutLinkShowsNote", make("Plain task"), true, "Plain task", "", false, "",
            "Meeting doc", false },
        ShownRow { "TaskNoteShowsItsFolder",
            make("Quarterly report",
                [](VaultTask &task) {
                    task.file = task.file.section(u'/', 0, -2) + QStringLiteral("/Tasks/Quarterly report.md");
                    task.lineIndex = -1;
                    task.source = VaultTask::Source::frontmatter;
                    task.status = TaskStatus::onHold;
                }),
            true, "Quarterly report", "Delegated / on hold", false, "", "Tasks doc.text", false },
        ShownRow { "NoteLineOnlyWhenAsked", make("[[Budget]] check"), false, "Budget check", "", false, "",
            "", false }),
    [](const testing::TestParamInfo<ShownRow> &row) { return std::string(row.param.name); });

struct PartRow
{
    const char *name;
    bool linked;
    // Where the pointer is, from the layout at the row's width.
    std::function<QPoint(const TaskRowLayout &)> where;
    TaskRow::Part part;
};

class PartUnderPointer : public testing::TestWithParam<PartRow>
{
};

TEST_P(PartUnderPointer, ButtonFrameMarkOrRow)
{
    test::TaskRowRig rig;
    const PartRow &c = GetParam();
    const TaskRow row = rig.row(rowTask(rig.vault, QStringLiteral("Call Anna"), [&c](VaultTask &t) {
        if (c.linked)
            t.eventID = QStringLiteral("EV-1");
    }));
    // The row as the list places it, below others.
    const QRect rect(0, 120, 300, row.heightForWidth(300, rig.view));
    const QPoint local = c.where(row.layout(300));
    EXPECT_EQ(row.partAt(rect, rect.topLeft() + local, rig.view), c.part);
}

INSTANTIATE_TEST_SUITE_P(Pointer, PartUnderPointer,
    testing::Values(PartRow { "ButtonCentre", false, [](const TaskRowLayout &l) { return l.button.center(); },
                        TaskRow::Part::statusButton },
        PartRow { "ButtonFrameCorner", false, [](const TaskRowLayout &l) { return l.button.bottomRight(); },
            TaskRow::Part::statusButton },
        PartRow { "LeftOfButton", false,
            [](const TaskRowLayout &l) { return l.button.center() - QPoint(l.button.width(), 0); },
            TaskRow::Part::row },
        PartRow { "Title", false, [](const TaskRowLayout &l) { return l.titleOrigin + QPoint(10, 4); },
            TaskRow::Part::row },
        PartRow { "Mark", true, [](const TaskRowLayout &l) { return l.mark.center(); },
            TaskRow::Part::calendarMark },
        PartRow { "WhereAMarkWouldBe", false,
            [](const TaskRowLayout &) {
                return QPoint(300 - TaskRowLayout::kPadX - 4, TaskRowLayout::kPadY + 4);
            },
            TaskRow::Part::row }),
    [](const testing::TestParamInfo<PartRow> &row) { return std::string(row.param.name); });

struct TipRow
{
    const char *name;
    const char *language;
    TaskStatus status;
    TaskRow::Part part;
    const char *tip;
};

class ToolTips : public testing::TestWithParam<TipRow>
{
protected:
    void TearDown() override { Localization::setActiveLanguage(QStringLiteral("en")); }
};

TEST_P(ToolTips, SayWhatAClickDoes)
{
    test::TaskRowRig rig;
    const TipRow &c = GetParam();
    Localization::setActiveLanguage(QString::fromLatin1(c.language));
    const TaskRow row
        = rig.row(rowTask(rig.vault, QStringLiteral("x"), [&c](VaultTask &t) { t.status = c.status; }));
    EXPECT_EQ(row.toolTip(c.part), QString::fromUtf8(c.tip));
}

INSTANTIATE_TEST_SUITE_P(Parts, ToolTips,
    testing::Values(TipRow { "DoneButton", "en", TaskStatus::done, TaskRow::Part::statusButton, "Reopen" },
        TipRow { "OpenButton", "en", TaskStatus::open, TaskRow::Part::statusButton, "Mark done" },
        TipRow { "CancelledButton", "en", TaskStatus::cancelled, TaskRow::Part::statusButton, "Mark done" },
        TipRow { "Mark", "en", TaskStatus::open, TaskRow::Part::calendarMark, "Scheduled in calendar" },
        TipRow { "Row", "en", TaskStatus::open, TaskRow::Part::row,
            "Click: open note · drag onto timeline/calendar: schedule" },
        TipRow { "DoneButtonDe", "de", TaskStatus::done, TaskRow::Part::statusButton, "Wieder öffnen" },
        TipRow {
            "OpenButtonDe", "de", TaskStatus::open, TaskRow::Part::statusButton, "Als erledigt markieren" },
        TipRow { "MarkDe", "de", TaskStatus::open, TaskRow::Part::calendarMark, "Im Kalender eingeplant" },
        TipRow { "RowDe", "de", TaskStatus::open, TaskRow::Part::row,
            "Klick: Notiz öffnen · auf Zeitleiste/Kalender ziehen: einplanen" }),
    [](const testing::TestParamInfo<TipRow> &row) { return std::string(row.param.name); });

// An open task without priority has no badges line at all: as tall as a row of its title alone.
// A priority or a time adds the line.
TEST(TaskRowHeight, BadgesLineOnlyWhenThereIsSomethingOnIt)
{
    test::TaskRowRig rig;
    const auto height = [&rig](const std::function<void(VaultTask &)> &edit) {
        return rig.row(rowTask(rig.vault, QStringLiteral("Call Anna"), edit)).heightForWidth(300, rig.view);
    };
    const int plain = height({});
    const int titleOnly = TaskRowLayout::kPadY * 2 + TaskRowLayout::titleFont(false).height;
    EXPECT_EQ(plain, std::max(titleOnly, TaskRowLayout::kPadY * 2 + TaskRowLayout::kButtonSymbol + 1));
    EXPECT_GT(height([](VaultTask &t) { t.priority = TaskPriority::low; }), plain);
    EXPECT_GT(height([](VaultTask &t) { t.start = QStringLiteral("9:00"); }), plain);
}

// Badges and time stand side by side while they fit, and one above the other at a narrow width.
TEST(TaskRowHeight, BadgesAndTimeStackWhenNarrow)
{
    test::TaskRowRig rig;
    const TaskRow row = rig.row(rowTask(rig.vault, QStringLiteral("Go"), [](VaultTask &t) {
        t.status = TaskStatus::inProgress;
        t.priority = TaskPriority::highest;
        t.date = dayFromToday(1);
        t.start = QStringLiteral("9:00");
        t.end = QStringLiteral("10:30");
    }));
    const TaskRowLayout wide = row.layout(300);
    EXPECT_LT(wide.time.top(), wide.badge.bottom());
    EXPECT_GT(wide.time.left(), wide.priority.right());
    const int wideHeight = row.heightForWidth(300, rig.view);

    const TaskRowLayout narrow = row.layout(170);
    EXPECT_GT(narrow.time.top(), narrow.badge.bottom());
    EXPECT_EQ(narrow.time.left(), narrow.badge.left());
    EXPECT_GT(row.heightForWidth(170, rig.view), wideHeight);
    // Measured again at the first width, the row is as it was.
    EXPECT_EQ(row.heightForWidth(300, rig.view), wideHeight);
}

// A long title wraps rather than being cut: every character is on one of its lines, whether it
// breaks at blanks or has a word wider than the line that must be broken inside.
TEST(TaskRowHeight, LongTitleWrapsAndKeepsEveryCharacter)
{
    test::TaskRowRig rig;
    for (const QString &title :
        { QStringLiteral("Prepare the quarterly budget review with finance and the whole team"),
            QStringLiteral(
                "See https://example.org/a/very/long/path/that/does/not/fit/on/one/line/at/all now") }) {
        SCOPED_TRACE(title.toStdString());
        const TaskRow row = rig.row(rowTask(rig.vault, title));
        const TaskRowLayout &l = row.layout(200);
        ASSERT_GT(l.titleLines.size(), 1);
        QString joined;
        for (const TaskRowLayout::TitleLine &line : l.titleLines)
            joined += title.mid(line.start, line.length).remove(u' ');
        EXPECT_EQ(joined, QString(title).remove(u' '));
        // No line is wider than the room it has.
        const QFontMetrics metrics(TaskRowLayout::titleFont(false).font);
        const int room = 200 - l.titleOrigin.x() - TaskRowLayout::kPadX;
        for (const TaskRowLayout::TitleLine &line : l.titleLines)
            EXPECT_LE(metrics.horizontalAdvance(title.mid(line.start, line.length).trimmed()), room + 2);
        EXPECT_GT(row.heightForWidth(200, rig.view), row.heightForWidth(900, rig.view));
    }
}

} // namespace
} // namespace mirvo
