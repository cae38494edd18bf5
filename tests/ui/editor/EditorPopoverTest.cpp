// The task-meta popover opened from a chip: where it hangs, what closes it, what its apply writes
// into the note and, for a task linked to a time block, into the calendar store (read back by khal).
#include "ClickRig.h"
#include "ui/PopoverRig.h"

#include "core/appstate/AppState.h"
#include "core/appstate/OpenNote.h"
#include "platform/calendarstore/StoreTestSupport.h"
#include "ui/editor/view/EditorHost.h"
#include "ui/kit/ApplyCancelRow.h"
#include "ui/kit/Popover.h"
#include "ui/kit/QuietButton.h"
#include "ui/shell/EditorPortsOf.h"
#include "ui/tasks/TaskMetaChips.h"
#include "ui/tasks/TaskMetaEditor.h"
#include "ui/tasks/TaskMetaTimePopover.h"

#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::ClickRig;

namespace {

// Null both when no panel is open and when the open panel holds something else.
TaskMetaEditor *metaEditor(QWidget *panel)
{
    return panel ? panel->findChild<TaskMetaEditor *>() : nullptr;
}

void wheel(QWidget *w, QPointF at)
{
    // An angle of -120 is one notch of a wheel turned down; the pixel delta stays empty, as with a
    // plain mouse.
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

TEST(EditorPopover, ChipOpensTheEditorBelowItAndAnotherChipReplacesIt)
{
    ClickRig rig;
    rig.load("# Plan\n- [ ] Call Anna >2026-07-13 09:00-10:00 !hoch\n- [ ] Write >2026-07-14\n");
    const QString text = rig.view.normalizedText();
    const qsizetype tail = text.indexOf(">2026-07-13");
    // The whole tail is one chip, but it can cover several rectangles, for example when the line
    // wraps; the range is given as start and length.
    const auto rects
        = rig.view.hits().occupiedRects({ tail, QString(">2026-07-13 09:00-10:00 !hoch").size() });
    ASSERT_FALSE(rects.isEmpty());
    rig.click(rects.first().center());
    QWidget *first = rig.panel();
    ASSERT_NE(metaEditor(first), nullptr);
    // The title is the task's text without its box and tail.
    EXPECT_EQ(metaEditor(first)->titleLabel()->text(), "Call Anna");
    // Hangs below the chip, 3 points up into it, 352 wide, its arrow over the chip's middle.
    QRectF chip = rects.first();
    for (const QRectF &r : rects)
        chip = chip.united(r);
    const QPoint chipBottom = rig.view.viewport()->mapToGlobal(QPoint(0, int(chip.bottom())));
    EXPECT_NEAR(first->geometry().top(), chipBottom.y() - 3, 1);
    EXPECT_EQ(first->width(), 352);
    const double chipCentre = rig.view.viewport()->mapToGlobal(chip.center()).x();
    // The arrow offset counts from the popover's left edge, so the sum is the arrow's position on
    // the screen.
    EXPECT_NEAR(first->geometry().left() + rig.view.popovers().arrowOffset(), chipCentre, 1);
    // The text view keeps the keyboard.
    EXPECT_TRUE(rig.view.hasFocus());

    // The first popover is still open here; the click must close it and open one for the other
    // task.
    rig.click(rig.at(">2026-07-14"));
    QCoreApplication::processEvents();
    QWidget *second = rig.panel();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(first == nullptr || !first->isVisible());
    EXPECT_EQ(metaEditor(second)->titleLabel()->text(), "Write");
}

TEST(EditorPopover, ClosedByAScrollOutsideKeptByClicksInsideAndInItsOwnPopovers)
{
    ClickRig rig;
    rig.load("# Plan\n- [ ] Call >2026-07-13 09:00-10:00\n");
    rig.click(rig.at(">2026-07-13"));
    TaskMetaEditor *editor = metaEditor(rig.panel());
    ASSERT_NE(editor, nullptr);
    // Clicks in the panel and in the time popover that belongs to it both count as inside and keep
    // the panel open.
    QTest::mouseClick(editor->titleLabel(), Qt::LeftButton);
    editor->chips()->openTime();
    ASSERT_NE(editor->chips()->popover(), nullptr);
    QTest::mouseClick(editor->chips()->popover(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_NE(rig.panel(), nullptr);
    // A pop-up takes every event while it shows; the scroll comes once it is gone.
    editor->chips()->popover()->close();
    QCoreApplication::processEvents();
    wheel(rig.view.viewport(), QPointF(10, 10));
    EXPECT_EQ(rig.panel(), nullptr);
    // Closing by a scroll applies nothing, so the note is as it was loaded.
    EXPECT_EQ(rig.file(), "# Plan\n- [ ] Call >2026-07-13 09:00-10:00\n");
}

// ---- writing the tail ---------------------------------------------------------------------------

struct TailRow
{
    const char *name;
    const char *line;
    // Serves to find the tail and to measure it. Keep it plain ASCII: qstrlen counts bytes, while
    // the range counts characters.
    const char *tail; // as written in the line
    const char *meta; // the tail handed back, parsed
    const char *after;
};

class TailWrite : public ::testing::TestWithParam<TailRow>
{
};

TEST_P(TailWrite, BlankRulesAndOneUndoStep)
{
    ClickRig rig;
    const QString before = QStringLiteral("# Plan\n") + QString::fromUtf8(GetParam().line) + "\n";
    rig.load(before);
    const qsizetype at = before.indexOf(QString::fromUtf8(GetParam().tail));
    // Replaces the given range directly, without opening a popover, so the rows test only the
    // writing.
    rig.view.popovers().writeTaskMeta(
        TaskMeta::parse(QString::fromUtf8(GetParam().meta)), { at, qsizetype(qstrlen(GetParam().tail)) });
    EXPECT_EQ(
        rig.view.normalizedText(), QStringLiteral("# Plan\n") + QString::fromUtf8(GetParam().after) + "\n");
    // A single undo has to bring back the tail together with every blank that was added or
    // dropped.
    rig.view.undo();
    EXPECT_EQ(rig.view.normalizedText(), before);
}

// Clearing also takes the blank before the tail, and one blank stays in front of a marker.
// "Call!hoch" has no blank to reuse, so one is added before the new tail.
const TailRow tailRows[] = {
    { "cleared", "- [ ] Call >2026-07-13 09:00", ">2026-07-13 09:00", "", "- [ ] Call" },
    { "clearedBeforeAMarker", "- [ ] Call >2026-07-13 <!-- evt:E -->", ">2026-07-13", "",
        "- [ ] Call <!-- evt:E -->" },
    { "moved", "- [ ] Call >2026-07-13 09:00-10:00", ">2026-07-13 09:00-10:00", ">2026-07-15 14:00-15:30",
        "- [ ] Call >2026-07-15 14:00-15:30" },
    { "priorityFirst", "- [ ] Call >2026-07-13", ">2026-07-13", "!hoch >2026-07-13",
        "- [ ] Call !hoch >2026-07-13" },
    { "blankAdded", "- [ ] Call!hoch", "!hoch", ">2026-07-13", "- [ ] Call >2026-07-13" },
};

INSTANTIATE_TEST_SUITE_P(Rows, TailWrite, ::testing::ValuesIn(tailRows),
    [](const auto &row) { return std::string(row.param.name); });

// ---- the apply with a linked time block ---------------------------------------------------------

struct LinkedRig : test::PopoverRig
{
    CheckboxTextView *view = nullptr;
    // The stored event's identifier, which links the task line to its block.
    QString uid;

    explicit LinkedRig(const QString &line)
    {
        // The block has to be saved before the note is written, because the line's %1 is filled
        // with its identifier.
        platform::CalendarEvent saved = show(test::block("Call", "2026-07-13 09:00", "2026-07-13 10:00"));
        uid = saved.externalIdentifier;
        write("Plan.md", ("# Plan\n" + QString(line).arg(uid) + "\n").toUtf8());
        view = EditorHost::shared().view(editorPortsOf(*state));
        view->resize(900, 600);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        state->note().open(note("Plan.md"));
    }
    // The editor is deleted before the base class takes the state down.
    ~LinkedRig() { delete view; }

    TaskMetaEditor *openChip()
    {
        // Goes through a real click on the painted date, so the tests use the way a person opens
        // the popover; null if nothing opened.
        test::clickAt(*view, test::paintedAt(*view, ">2026-07-13"));
        return metaEditor(view->popovers().panel());
    }
};

TEST(EditorPopoverCalendar, ApplyMovesTheLinkedBlockAndWritesTheLine)
{
    LinkedRig rig("- [ ] Call >2026-07-13 09:00-10:00 <!-- evt:%1 -->");
    TaskMetaEditor *editor = rig.openChip();
    ASSERT_NE(editor, nullptr);
    editor->chips()->openTime();
    auto *time = qobject_cast<TaskMetaTimePopover *>(editor->chips()->popover()->content());
    ASSERT_NE(time, nullptr);
    // Only the start is set. The end follows with the length kept: 09:00-10:00 becomes
    // 14:00-15:00.
    time->startEdit()->setTime(QTime(14, 0));
    // Two apply buttons are involved: this one belongs to the time popover and must leave the
    // panel open, the next one is the panel's own and closes it.
    QTest::mouseClick(time->buttons()->applyButton(), Qt::LeftButton);
    ASSERT_NE(rig.view->popovers().panel(), nullptr);
    QTest::mouseClick(editor->buttons()->applyButton(), Qt::LeftButton);

    EXPECT_EQ(rig.view->popovers().panel(), nullptr);
    EXPECT_EQ(
        rig.read("Plan.md"), "# Plan\n- [ ] Call >2026-07-13 14:00-15:00 <!-- evt:" + rig.uid + " -->\n");
    const test::Khal khal = rig.khal();
    // The skip comes last, so the note has been checked even where khal is missing.
    if (!khal.installed())
        GTEST_SKIP() << "khal is not installed";
    EXPECT_EQ(khal.list("2026-07-13", "1d"), QStringList { "2026-07-13 14:00-15:00 Call" });
}

TEST(EditorPopoverCalendar, RemovingTheDateDeletesTheBlockAndDropsTheMarker)
{
    LinkedRig rig("- [ ] Call >2026-07-13 09:00-10:00 <!-- evt:%1 -->");
    TaskMetaEditor *editor = rig.openChip();
    ASSERT_NE(editor, nullptr);
    // This button acts at once, with no apply after it.
    QTest::mouseClick(editor->removeDateButton(), Qt::LeftButton);

    EXPECT_EQ(rig.read("Plan.md"), "# Plan\n- [ ] Call\n");
    EXPECT_TRUE(rig.events("2026-07-13").isEmpty());
    // One undo takes the tail and the marker back.
    rig.view->undo();
    EXPECT_EQ(rig.view->normalizedText(),
        "# Plan\n- [ ] Call >2026-07-13 09:00-10:00 <!-- evt:" + rig.uid + " -->\n");
    const test::Khal khal = rig.khal();
    if (!khal.installed())
        GTEST_SKIP() << "khal is not installed";
    EXPECT_TRUE(khal.list("2026-07-13", "1d").isEmpty());
}

} // namespace
