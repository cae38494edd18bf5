/*
 * Drives the layer on which a time slot is drawn with the mouse, using simulated presses, moves
 * and releases. While a drag runs, currentSlot() holds the preview; the release sends the slot out
 * through the picked signal. Escape or hiding the layer breaks the drag off, and then nothing is
 * sent.
 */
#include "ui/planning/timeline/SlotDragLayer.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

const QTimeZone kBerlin("Europe/Berlin");
const QDateTime kDayStart(QDate(2026, 7, 14), QTime(0, 0), kBerlin);

// Takes the keys the application hands it, to show which keys got past the layer.
class KeyCatcher : public QWidget
{
public:
    QList<int> keys;

protected:
    // The base class is not called, so the key counts as handled and goes no further.
    void keyPressEvent(QKeyEvent *event) override { keys << event->key(); }
};

struct Layer
{
    SlotDragLayer layer { 44, kDayStart };
    // The spy listens to the layer, so it must be declared after it.
    QSignalSpy picked { &layer, &SlotDragLayer::picked };

    Layer()
    {
        layer.resize(200, 44 * 24);
        layer.show();
    }

    void press(int y) { QTest::mousePress(&layer, Qt::LeftButton, Qt::NoModifier, QPoint(50, y)); }
    void move(int y) { QTest::mouseMove(&layer, QPoint(50, y)); }
    void release(int y) { QTest::mouseRelease(&layer, Qt::LeftButton, Qt::NoModifier, QPoint(50, y)); }
    void drag(int from, int to)
    {
        press(from);
        move(to);
        release(to);
    }
    // Needs at least one picked signal, so tests check the count first.
    CalendarSlot lastSlot() const { return picked.last().first().value<CalendarSlot>(); }
};

struct DragCase
{
    const char *name;
    int from;
    int to;
};

class SlotDrag : public ::testing::TestWithParam<DragCase>
{
};

// With 44 pixels an hour, quarters are 11 pixels: 30 snaps to 33, 100 to 99.
TEST_P(SlotDrag, SnapsBothEdgesToQuarterHours)
{
    Layer l;
    l.drag(GetParam().from, GetParam().to);
    ASSERT_EQ(l.picked.size(), 1);
    EXPECT_EQ(l.lastSlot().start, kDayStart.addSecs(45 * 60));
    EXPECT_EQ(l.lastSlot().end, kDayStart.addSecs(135 * 60));
}

// Snapped, the edges are 33 and 99 pixels, 45 and 135 minutes after midnight. Dragging upwards
// must give the same slot, with the start still before the end.
INSTANTIATE_TEST_SUITE_P(SlotDragLayer, SlotDrag,
    ::testing::Values(DragCase { "Downwards", 30, 100 }, DragCase { "Upwards", 100, 30 }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(SlotDragLayer, ShowsTheRangeWhileDraggingAndEveryDragGetsAFreshId)
{
    Layer l;
    l.press(30);
    l.move(100);
    const auto shown = l.layer.currentSlot();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->start.secsTo(shown->end) / 60, 90);
    l.release(100);
    l.drag(30, 100);
    ASSERT_EQ(l.picked.size(), 2);
    EXPECT_NE(l.picked[0].first().value<CalendarSlot>().id, l.picked[1].first().value<CalendarSlot>().id);
    EXPECT_FALSE(l.layer.currentSlot()) << "idle again after the drag";
}

TEST(SlotDragLayer, ShortMovesAndDragsInsideAQuarterGiveNothing)
{
    Layer l;
    l.drag(30, 34); // under 6 pixels: no drag at all
    // Both edges land on the same quarter, which would leave a slot of no length.
    l.drag(30, 37); // a drag, but 30 and 37 both snap to 33
    EXPECT_EQ(l.picked.size(), 0);
}

TEST(SlotDragLayer, EscapeCancelsTheDragAndTheNextDragWorks)
{
    Layer l;
    KeyCatcher other;
    other.show();
    l.press(30);
    l.move(100);
    ASSERT_TRUE(l.layer.currentSlot());
    // The keys go to another widget, which shows that the drag catches Escape even when the layer
    // is not the one receiving it.
    QTest::keyClick(&other, Qt::Key_A);
    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_EQ(other.keys, QList<int> { Qt::Key_A }) << "other keys pass, Escape belongs to the drag";
    EXPECT_FALSE(l.layer.currentSlot()) << "the preview vanishes at once";
    // The button is still down here; only a new press may start another drag.
    l.move(150);
    EXPECT_FALSE(l.layer.currentSlot()) << "the rest of the drag does nothing";
    l.release(150);
    EXPECT_EQ(l.picked.size(), 0);

    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_EQ(other.keys, (QList<int> { Qt::Key_A, Qt::Key_Escape })) << "no watcher left after the drag";
    l.drag(30, 100);
    EXPECT_EQ(l.picked.size(), 1);
}

TEST(SlotDragLayer, HidingTheLayerMidDragLetsEscapeGoAgain)
{
    Layer l;
    KeyCatcher other;
    other.show();
    l.press(30);
    l.move(100);
    l.layer.hide();
    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_EQ(other.keys, QList<int> { Qt::Key_Escape });
    // Shown again before the release, so that the release meets a visible layer and still must not
    // revive the old drag.
    l.layer.show();
    l.release(100);
    EXPECT_EQ(l.picked.size(), 0) << "a drag broken off by hiding hands nothing over";
}

} // namespace
} // namespace mirvo
