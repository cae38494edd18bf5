/*
 * Checks the context menu of an event's block by filling a QMenu from the block and comparing its
 * titles, or by triggering an entry and reading what changed. The results show in the calendar
 * event, the task line in the Markdown note, the opened link or the date picker. The fixture only
 * writes events and notes; a test adds its own files first, then calls rig.start(), and looks up
 * blocks after that. A test that moves a block calls rig.reindex() before it fills another menu.
 */
#include "BlockRig.h"

#include "../PointerEvents.h"
#include "UrlCatcher.h"
#include "core/appstate/AppState.h"
#include "platform/calendarstore/StoreTestSupport.h"
#include "ui/kit/DayPicker.h"
#include "ui/kit/Popover.h"
#include "ui/planning/blocks/BlockMovePicker.h"

#include <QLabel>
#include <QMenu>

using namespace mirvo;
using mirvo::test::BlockRig;
using mirvo::test::local;

namespace {

// A separator becomes a dash, so a comparison covers the grouping as well as the entries and their
// order.
QStringList titles(const QMenu &menu)
{
    QStringList shown;
    for (const QAction *a : menu.actions())
        shown << (a->isSeparator() ? QStringLiteral("—") : a->text());
    return shown;
}

// Null when no entry has the title, and also when the entry has no submenu.
QMenu *submenu(const QMenu &menu, const QString &title)
{
    for (const QAction *a : menu.actions())
        if (a->text() == title)
            return a->menu();
    return nullptr;
}

// Triggers the entry without opening the menu. An unknown title changes nothing and reports
// nothing here; it shows only in the expectations that follow.
void choose(QMenu &menu, const QString &title)
{
    for (QAction *a : menu.actions())
        if (a->text() == title)
            a->trigger();
}

class EventBlockMenuTest : public testing::Test
{
protected:
    void SetUp() override
    {
        rig.home.item("s.ics", "uid-s", "Standup", "2026-07-13 09:30", "2026-07-13 10:15");
        // The last argument puts this event in another calendar than "uid-s", which is why its
        // menu has no "Move to".
        rig.home.item("o.ics", "uid-o", "Sync", "2026-07-13 11:00", "2026-07-13 12:00",
            "URL:https://meet.example.org/sync", "Work/team");
        // The link in the description is what brings up "Remove backlink from event".
        rig.home.item("b.ics", "uid-b", "Old", "2026-07-13 13:00", "2026-07-13 14:00",
            "DESCRIPTION:📝 quorvel-Notiz: [[Old]]", "Work/team");
        // The evt marker ties this line to "uid-s" and brings in the task group; the evtnote
        // marker below ties the note to "uid-o".
        rig.write("a.md", "- [/] Standup >2026-07-13 09:30-10:15 <!-- evt:uid-s -->\n");
        rig.write("Meetings/Sync.md", "# Sync\n<!-- evtnote:uid-o -->\n");
    }

    BlockRig rig;
};

TEST_F(EventBlockMenuTest, ItemsFollowTheEventItsTaskItsNoteAndItsLink)
{
    rig.start();
    QMenu own;
    rig.block("uid-s")->fillContextMenu(own);
    EXPECT_EQ(titles(own),
        QStringList({ "View event", "Move to", "—", "New note", "Create note and record", "—",
            "Complete task", "Go to task", "Remove from calendar" }));
    EXPECT_EQ(titles(*submenu(own, "Move to")),
        QStringList({ "Today", "Tomorrow", "One day later", "One week later", "—", "Choose date…" }));
    // No template file exists in this test, so the submenu falls back to one default entry.
    EXPECT_EQ(titles(*submenu(own, "New note")), QStringList({ "Default template" }));

    // Another calendar's event with a meeting link and a meeting note: no moves, no task group.
    EventBlockView *foreign = rig.block("uid-o");
    // This list comes from a real right click and has an empty string where titles() would put a
    // dash.
    const QStringList shown = mirvo::test::rightClick(foreign, QPoint(60, 20));
    EXPECT_EQ(shown, QStringList({ "View event", "Join", "", "Open note: Sync", "Start recording" }));

    QMenu backlink;
    rig.block("uid-b")->fillContextMenu(backlink);
    EXPECT_EQ(titles(backlink),
        QStringList(
            { "View event", "—", "New note", "Create note and record", "—", "Remove backlink from event" }));
}

TEST_F(EventBlockMenuTest, TwoTemplatesMakeTheNewNoteSubmenu)
{
    rig.write("Templates/Standup.md", "# {{title}}\n");
    rig.write("Templates/Meeting.md", "# {{title}}\n");
    rig.start();
    QMenu menu;
    rig.block("uid-s")->fillContextMenu(menu);
    // Sorted by name, although Standup.md was written first.
    EXPECT_EQ(titles(*submenu(menu, "New note")), QStringList({ "Meeting", "Standup" }));
}

TEST_F(EventBlockMenuTest, JoinOpensTheMeetingLink)
{
    rig.start();
    // In place before "Join" is triggered, so that the link lands here.
    mirvo::test::UrlCatcher urls;
    QMenu menu;
    rig.block("uid-o")->fillContextMenu(menu);
    choose(menu, "Join");
    EXPECT_EQ(urls.opened, QList<QUrl>({ QUrl("https://meet.example.org/sync") }));
}

TEST_F(EventBlockMenuTest, MoveToKeepsTheTimeOfDay)
{
    rig.start();
    QMenu menu;
    rig.block("uid-s")->fillContextMenu(menu);
    choose(*submenu(menu, "Move to"), "One week later");
    // Start and end both go from the 13th to the 20th, so the 45 minutes stay; in the note only
    // the date changes.
    EXPECT_EQ(rig.event("uid-s").start, local("2026-07-20 09:30"));
    EXPECT_EQ(rig.event("uid-s").end, local("2026-07-20 10:15"));
    EXPECT_EQ(rig.read("a.md"), "- [/] Standup >2026-07-20 09:30-10:15 <!-- evt:uid-s -->\n");
    rig.reindex();

    QMenu again;
    rig.block("uid-s")->fillContextMenu(again);
    choose(*submenu(again, "Move to"), "Today");
    // "Today" depends on the real clock, so the expected day is computed, not fixed.
    EXPECT_EQ(rig.event("uid-s").start, QDateTime(QDate::currentDate(), QTime(9, 30)));
    EXPECT_EQ(rig.event("uid-s").end, QDateTime(QDate::currentDate(), QTime(10, 15)));
    rig.reindex();
}

TEST_F(EventBlockMenuTest, ChooseDateOpensTheMovePickerAfterTheMenu)
{
    rig.start();
    EventBlockView *block = rig.block("uid-s");
    QMenu menu;
    block->fillContextMenu(menu);
    choose(*submenu(menu, "Move to"), "Choose date…");
    EXPECT_EQ(block->moveTarget(), local("2026-07-13 00:00"));
    EXPECT_EQ(block->movePicker(), nullptr) << "opens only once the menu has closed";
    ASSERT_TRUE(
        mirvo::test::turnUntil([&] { return block->movePicker() && block->movePicker()->isVisible(); }));
    auto *picker = qobject_cast<BlockMovePicker *>(block->movePicker()->content());
    ASSERT_NE(picker, nullptr);
    QStringList labels;
    // Direct children only, which leaves out labels inside the day picker.
    for (const QLabel *label : picker->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        labels << label->text();
    EXPECT_EQ(labels, QStringList({ "Move to", "Time stays: 09:30" }));

    // Escape closes without a move; Return moves to the picked day.
    QTest::keyClick(picker, Qt::Key_Escape);
    ASSERT_TRUE(mirvo::test::turnUntil([&] { return !block->movePicker(); }));
    EXPECT_EQ(rig.event("uid-s").start, local("2026-07-13 09:30"));

    block->showMovePicker();
    // Fetched again, because the earlier picker went away with its popover.
    picker = qobject_cast<BlockMovePicker *>(block->movePicker()->content());
    // Only the day counts: midnight is passed in, yet the event still starts at 09:30.
    picker->dayPicker()->setDate(local("2026-07-16 00:00"));
    QTest::keyClick(picker, Qt::Key_Return);
    EXPECT_EQ(rig.event("uid-s").start, local("2026-07-16 09:30"));
    EXPECT_EQ(rig.read("a.md"), "- [/] Standup >2026-07-16 09:30-10:15 <!-- evt:uid-s -->\n");
    rig.reindex();
}

} // namespace
