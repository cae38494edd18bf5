// The cards of a lane: the title they show, and what a click, a drag and a right click on one do.
#include "KanbanRig.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/TimeBlocking.h"
#include "ui/tasks/TaskGestures.h"
#include "ui/tasks/kanban/KanbanCard.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

using test::KanbanRig;

struct TitleCase
{
    const char *name;
    const char *line;
    QStringList shown;
};

class CardTitle : public testing::TestWithParam<TitleCase>
{
};

// Each case writes a single task line, so the first indexed task is the one under test. The card
// is built straight from that task, without a board, and asked for its lines at a width of 230.
TEST_P(CardTitle, ShowsTheDisplayTitleOnAtMostThreeLines)
{
    KanbanRig rig;
    rig.put(QStringLiteral("Plan.md"), QByteArray(GetParam().line) + "\n");
    rig.start();
    // first() needs a list that is not empty, so a line that was not indexed as a task has to end
    // the test here.
    ASSERT_EQ(rig.state->tasks().all().size(), 1);
    const KanbanCard card(rig.state->laneStyles(), rig.state->tasks().all().first());
    EXPECT_EQ(card.titleLines(230), GetParam().shown);
}

// An alias replaces the link's target, so [[Project X|the plan]] shows as "the plan". Without an
// alias the target stays and its heading part goes: [[Spec#Goals]] shows as "Spec".
INSTANTIATE_TEST_SUITE_P(Kanban, CardTitle,
    testing::Values(TitleCase { "Plain", "- [ ] Call Anna", { "Call Anna" } },
        TitleCase { "AliasedWikilink", "- [ ] Read [[Project X|the plan]] today", { "Read the plan today" } },
        TitleCase { "WikilinkWithHeading", "- [x] See [[Spec#Goals]]", { "See Spec" } }),
    [](const testing::TestParamInfo<TitleCase> &row) { return std::string(row.param.name); });

TEST(KanbanCards, LongTitleKeepsThreeLinesAndElidesTheLast)
{
    KanbanRig rig;
    rig.put(QStringLiteral("Plan.md"),
        "- [ ] Agree the yearly plan with the whole team and the accounting department, then write it down, "
        "send it round, collect every answer and fold them into the next version of the plan\n");
    rig.start();
    const KanbanCard card(rig.state->laneStyles(), rig.state->tasks().all().first());
    // At this width the text needs more than three lines, so the third ends in the ellipsis
    // character U+2026 in place of the rest.
    const QStringList lines = card.titleLines(230);
    ASSERT_EQ(lines.size(), KanbanCard::kMaxTitleLines);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.last().toStdString();
    EXPECT_TRUE(lines.first().startsWith("Agree the"));
    // A wider card needs the same three lines no more, a taller one is not made.
    EXPECT_GT(card.heightForWidth(230),
        KanbanCard(rig.state->laneStyles(), rig.state->tasks().all().first()).heightForWidth(2000));
}

struct CardRig : KanbanRig
{
    QString note;
    KanbanCardList *cards = nullptr;

    CardRig()
    {
        note = put(QStringLiteral("Plan.md"), "# Plan\n\n- [ ] Call Anna >2026-07-14\n- [ ] Book room\n");
        // The empty list leaves no lane collapsed.
        show({});
        cards = &board->lane(TaskStatus::open)->cards();
        // repaint() paints at once instead of waiting for the event loop, so card rectangles are
        // asked of a list that has been drawn.
        cards->viewport()->repaint();
    }
    QPoint cardCentre(qsizetype index) const { return cards->cardRect(index).center(); }
};

TEST(KanbanCards, ClickOpensTheNoteAtTheTasksLine)
{
    CardRig rig;
    QTest::mouseClick(rig.cards->viewport(), Qt::LeftButton, {}, rig.cardCentre(1));
    EXPECT_EQ(rig.state->note().openedFile(), std::optional<QString>(rig.note));
    EXPECT_EQ(rig.state->note().scrollToLine(), std::optional<int>(3));
}

TEST(KanbanCards, DragCarriesTheTasksToken)
{
    CardRig rig;
    QString dragged;
    TaskGestures::setDragCatcherForTesting([&dragged](const QString &text) { dragged = text; });
    QWidget *viewport = rig.cards->viewport();
    const QPoint from = rig.cardCentre(0);
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    // A move event names no button of its own, but the left button must be among those held for it
    // to count as a drag. Its 30 pixels exceed Qt's default drag distance of 10.
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(0, 30)),
        viewport->mapToGlobal(QPointF(from + QPoint(0, 30))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    // The catcher holds a reference to the local string, so it is taken out before that string
    // goes out of scope.
    TaskGestures::setDragCatcherForTesting({});
    EXPECT_EQ(dragged, TimeBlocking::dragToken(rig.task("Call Anna")));
    // The drag is no click: the note stays closed.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(0, 30));
    EXPECT_EQ(rig.state->note().openedFile(), std::nullopt);
}

// A lane of thousands of tasks: scrolled to its end, the last card is there to be clicked.
TEST(KanbanCards, ALongLaneScrollsToItsLastCard)
{
    KanbanRig rig;
    QByteArray many;
    for (int i = 0; i < 3000; ++i)
        many += "- [ ] Task " + QByteArray::number(i) + "\n";
    const QString note = rig.put(QStringLiteral("Many.md"), many);
    rig.show({});
    KanbanCardList &cards = rig.board->lane(TaskStatus::open)->cards();
    ASSERT_EQ(cards.tasks().size(), 3000);
    // The maximum is read anew in each round, so the end is still reached if a repaint changes the
    // scroll range.
    for (int round = 0; round < 5; ++round) {
        cards.verticalScrollBar()->setValue(cards.verticalScrollBar()->maximum());
        cards.viewport()->repaint();
    }
    const QRect last = cards.cardRect(2999);
    ASSERT_TRUE(cards.viewport()->rect().contains(last.center()));
    QTest::mouseClick(cards.viewport(), Qt::LeftButton, {}, last.center());
    EXPECT_EQ(rig.state->note().scrollToLine(), std::optional<int>(2999));
}

} // namespace
} // namespace mirvo
