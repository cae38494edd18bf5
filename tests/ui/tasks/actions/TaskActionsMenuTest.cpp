// The task context menu over a temporary vault: which items a task gets, in which order, and the
// line bytes each item leaves in the note.
#include "TaskActionsRig.h"

#include "core/appstate/LaneStyles.h"
#include "core/appstate/OpenNote.h"

#include <QDir>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

using test::TaskActionsRig;

// --- Which items a task gets ---------------------------------------------------------------------

struct KindCase
{
    const char *name;
    // Path in the vault and content of the notes the case starts with; links between them resolve
    // only if the target is listed too.
    QList<std::pair<QString, QByteArray>> notes;
    const char *title;
    QStringList items;
};

// The head of the menu that the cases share, so that a case lists only what follows it. An entry
// with ▸ opens a submenu and — stands for a separator.
const QStringList kChange { "Status ▸", "Priority ▸", "Date ▸", "—" };

class MenuItems : public testing::TestWithParam<KindCase>
{
};

TEST_P(MenuItems, FollowTheTasksLinksAndEvent)
{
    TaskActionsRig rig;
    rig.begin(GetParam().notes);
    const auto menu = rig.menu(rig.task(QString::fromUtf8(GetParam().title)));
    // The lists are compared whole, so an item too many or in the wrong place fails as well as one
    // that is absent.
    EXPECT_EQ(test::items(*menu), kChange + GetParam().items);
    for (const QAction *a : menu->actions()) {
        // Comparing the two truth values checks both directions: the calendar item must carry the
        // mark and no other item may. An action that never had the property set yields an invalid
        // variant, which converts to false.
        EXPECT_EQ(a->property("destructive").toBool(), a->text() == "Remove from calendar")
            << a->text().toStdString();
        EXPECT_TRUE(a->isSeparator() || !a->icon().isNull()) << a->text().toStdString();
    }
}

// An event id brings Remove from calendar, whether it stands in the line's comment or in the
// note's front matter. Convert to note is for a line without a link; a link to an existing note
// gives Open note instead, and a link to an absent note gives neither. Links lose their brackets
// in the title, and a task note is found by its file name.
INSTANTIATE_TEST_SUITE_P(TaskActions, MenuItems,
    testing::Values(KindCase { "PlainLine", { { "Plan.md", "- [ ] Call Bob >2026-07-14\n" } }, "Call Bob",
                        { "Convert to note", "Go to task" } },
        KindCase { "PlainLineWithEvent",
            { { "Plan.md", "- [/] Call Bob >2026-07-14 09:00-10:00 <!-- evt:uid-1 -->\n" } }, "Call Bob",
            { "Remove from calendar", "Convert to note", "Go to task" } },
        KindCase { "TaskNote", { { "Aufgaben/Steuer.md", "---\ntyp: aufgabe\nstatus: offen\n---\n" } },
            "Steuer", { "Open note", "Go to task" } },
        KindCase { "TaskNoteWithEvent",
            { { "Aufgaben/Steuer.md",
                "---\ntyp: aufgabe\nstatus: offen\nfaellig: 2026-07-14\ntermin: uid-2\n---\n" } },
            "Steuer", { "Remove from calendar", "Open note", "Go to task" } },
        KindCase { "LinkToExistingNote",
            { { "Plan.md", "- [ ] [[Angebot]] schreiben\n" }, { "Angebot.md", "# Angebot\n" } },
            "Angebot schreiben", { "Open note", "Go to task" } },
        KindCase { "LinkToMissingNote", { { "Plan.md", "- [ ] [[Fehlt]] nachfragen\n" } }, "Fehlt nachfragen",
            { "Go to task" } }),
    test::rowName<KindCase>);

TEST(TaskActionsMenu, SubmenusListLanesPrioritiesAndDays)
{
    TaskActionsRig rig;
    rig.begin({ { "Plan.md", "- [ ] Call Bob\n" } });
    // The lane is renamed before the menu is built, so the new name in the list below shows that
    // the entries come from the lane styles and not from fixed texts.
    rig.state->laneStyles().renameLane(TaskStatus::onHold, "Waiting for Anna");
    const auto menu = rig.menu(rig.task("Call Bob"));

    EXPECT_EQ(test::items(*test::submenu(*menu, "status")),
        QStringList({ "Open", "In progress", "Waiting for Anna", "Done", "Cancelled" }));
    EXPECT_EQ(test::items(*test::submenu(*menu, "priority")),
        QStringList({ "Highest", "High", "Medium", "Low", "Very low", "None" }));
    // All six also for a task without a date.
    EXPECT_EQ(test::items(*test::submenu(*menu, "date")),
        QStringList({ "Today", "Tomorrow", "In one week", "Choose date…", "—", "Clear date" }));
    // The date submenu is left out of this loop, which makes no exception for separators.
    for (const char *id : { "status", "priority" })
        for (const QAction *a : test::submenu(*menu, id)->actions())
            EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
}

// --- What the items write -----------------------------------------------------------------------

struct WriteCase
{
    const char *name;
    // The moment the rig's clock shows, from which Today, Tomorrow and In one week are counted.
    QDateTime now;
    const char *line;
    const char *submenu; // none: an item of the menu itself
    const char *item;
    const char *written;
};

class MenuWrites : public testing::TestWithParam<WriteCase>
{
};

TEST_P(MenuWrites, TheExpectedLineAndNothingElse)
{
    const WriteCase &c = GetParam();
    // The clock is set before the vault is loaded and the menu built, so the day items count from
    // the case's date and not from the day the test runs.
    TaskActionsRig rig(c.now.date(), c.now.time());
    // Text before and after the task turns the comparison into one of the whole note: a write to
    // the wrong line or a lost line end would fail. QByteArray::replace changes the array it is
    // called on, which is why both uses work on a copy.
    const QByteArray around = "# Plan\n\n%1\n- [ ] Other task\n";
    rig.begin({ { "Plan.md", QByteArray(around).replace("%1", c.line) } });
    const auto menu = rig.menu(rig.task("Call Bob"));

    test::choose(*menu, c.submenu, QString::fromUtf8(c.item));

    EXPECT_EQ(rig.read("Plan.md").toUtf8(), QByteArray(around).replace("%1", c.written));
}

// A local time, by default 10:00, for cases where the hour does not matter.
QDateTime at(int y, int m, int d, int h = 10, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Days are counted on the calendar. From 25 February 2026 a week leads to 4 March, as the month
// has 28 days. On 28 March at 23:30, adding 24 hours instead of a day would give 30 March 00:30 in
// a zone whose clocks go forward that night. A new day keeps the hours; Remove from calendar drops
// them with the event comment, sets [/] back to [ ] and writes the priority before the date.
INSTANTIATE_TEST_SUITE_P(TaskActions, MenuWrites,
    testing::Values(WriteCase { "StatusDone", at(2026, 7, 13), "- [ ] Call Bob >2026-07-14", "status", "Done",
                        "- [x] Call Bob >2026-07-14" },
        WriteCase { "StatusInProgress", at(2026, 7, 13), "- [ ] Call Bob", "status", "In progress",
            "- [/] Call Bob" },
        WriteCase { "PriorityHighest", at(2026, 7, 13), "- [ ] Call Bob >2026-07-14", "priority", "Highest",
            "- [ ] Call Bob !höchste >2026-07-14" },
        WriteCase {
            "PriorityNone", at(2026, 7, 13), "- [ ] Call Bob !hoch", "priority", "None", "- [ ] Call Bob" },
        WriteCase { "TodayKeepsTheTimes", at(2026, 7, 13), "- [ ] Call Bob >2026-07-20 09:00-10:00", "date",
            "Today", "- [ ] Call Bob >2026-07-13 09:00-10:00" },
        WriteCase { "TodayLateAtNight", at(2026, 1, 31, 23, 30), "- [ ] Call Bob", "date", "Today",
            "- [ ] Call Bob >2026-01-31" },
        WriteCase { "TomorrowAtTheEndOfAMonth", at(2026, 1, 31, 23, 30), "- [ ] Call Bob", "date", "Tomorrow",
            "- [ ] Call Bob >2026-02-01" },
        WriteCase { "TomorrowAtTheEndOfAYear", at(2026, 12, 31), "- [ ] Call Bob", "date", "Tomorrow",
            "- [ ] Call Bob >2027-01-01" },
        WriteCase { "TomorrowBeforeTheClocksGoForward", at(2026, 3, 28, 23, 30), "- [ ] Call Bob", "date",
            "Tomorrow", "- [ ] Call Bob >2026-03-29" },
        WriteCase { "InOneWeekIntoMarch", at(2026, 2, 25), "- [ ] Call Bob", "date", "In one week",
            "- [ ] Call Bob >2026-03-04" },
        WriteCase { "ClearDateTakesTheTimes", at(2026, 7, 13), "- [ ] Call Bob >2026-07-14 09:00-10:00 !hoch",
            "date", "Clear date", "- [ ] Call Bob !hoch" },
        WriteCase { "RemoveFromCalendarKeepsTheDate", at(2026, 7, 13),
            "- [/] Call Bob >2026-07-14 09:00-10:00 !hoch <!-- evt:uid-gone -->", nullptr,
            "Remove from calendar", "- [ ] Call Bob !hoch >2026-07-14" }),
    test::rowName<WriteCase>);

// A line that changed on disk after the list was drawn is refused: the status line says so and no
// line of the note changes.
struct RefusedCase
{
    const char *name;
    const char *submenu;
    const char *item;
    // Only the beginning of the message; the reason that follows it is not compared.
    const char *failure;
};

class RefusedWrites : public testing::TestWithParam<RefusedCase>
{
};

TEST_P(RefusedWrites, SayWhyAndLeaveTheNote)
{
    TaskActionsRig rig;
    rig.begin({ { "Plan.md", "- [ ] Call Bob >2026-07-14\n- [ ] Other task\n" } });
    // The order matters: the menu must be built from the line as it was loaded and the file
    // changed only then, so that the item works with a line that is no longer in the note.
    const auto menu = rig.menu(rig.task("Call Bob"));
    const QByteArray changed = "- [ ] Call Bob and Anna >2026-07-14\n- [ ] Other task\n";
    rig.write("Plan.md", changed);

    test::choose(*menu, GetParam().submenu, QString::fromUtf8(GetParam().item));

    // The note must hold exactly what was written from outside, with neither the old line brought
    // back nor the new one edited.
    EXPECT_EQ(rig.read("Plan.md").toUtf8(), changed);
    EXPECT_TRUE(rig.statusText().startsWith(QString::fromUtf8(GetParam().failure)))
        << rig.statusText().toStdString();
    // Nothing is left beside the note either: a refreshed list holds each task once.
    EXPECT_EQ(QDir(rig.note("Aufgaben")).entryList({ "*.md" }, QDir::Files), QStringList());
    // The list still holds the task as first read, so it is rebuilt from the files before the
    // titles are compared.
    rig.reindex();
    QStringList titles;
    for (const VaultTask &t : rig.state->tasks().all())
        titles << t.displayTitle();
    // Sorted because the order of the list is not the point here, only that no task is absent or
    // held twice.
    titles.sort();
    EXPECT_EQ(titles, QStringList({ "Call Bob and Anna", "Other task" }));
}

// Both date items share one message. Convert to note is the case that could leave something
// behind, since it involves a new note as well as the line; the check for an empty task folder is
// aimed at it.
INSTANTIATE_TEST_SUITE_P(TaskActions, RefusedWrites,
    testing::Values(RefusedCase { "Status", "status", "Done", "Status change failed: " },
        RefusedCase { "Priority", "priority", "High", "Set priority failed: " },
        RefusedCase { "Date", "date", "Tomorrow", "Set date failed: " },
        RefusedCase { "ClearDate", "date", "Clear date", "Set date failed: " },
        RefusedCase { "ConvertToNote", nullptr, "Convert to note", "Task line not replaced: " }),
    test::rowName<RefusedCase>);

// --- Where the note items lead ------------------------------------------------------------------

TEST(TaskActionsMenu, GoToTaskOpensTheNoteAtTheLineAndOpenNoteTheLinkedNote)
{
    TaskActionsRig rig;
    rig.begin({ { "Plan.md", "# Plan\n\n- [ ] [[Angebot]] schreiben\n" }, { "Angebot.md", "# Angebot\n" } });
    // Both menus are built from this one copy, so opening a note in between does not change the
    // task they act on.
    const VaultTask task = rig.task("Angebot schreiben");

    // The temporary menu lives until the end of the statement, which is long enough for the item
    // to run.
    test::choose(*rig.menu(task), nullptr, "Go to task");
    EXPECT_EQ(rig.state->note().openedFile(), rig.note("Plan.md"));
    EXPECT_EQ(rig.state->note().scrollToLine(), 2);

    // The same task now leads to the target of its link instead of the note it stands in,
    // replacing Plan.md as the opened file.
    test::choose(*rig.menu(task), nullptr, "Open note");
    EXPECT_EQ(rig.state->note().openedFile(), rig.note("Angebot.md"));
}

} // namespace
} // namespace mirvo
