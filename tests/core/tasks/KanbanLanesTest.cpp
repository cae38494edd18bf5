// The Kanban lane order as the user defaults keep it: one text of lane keys.
#include "core/tasks/KanbanLanes.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// Writes lanes as an order text, so that the table can state its expectations as plain text.
QString keys(const QList<TaskStatus> &lanes)
{
    return KanbanLanes::raw(lanes);
}

struct OrderCase
{
    const char *name;
    const char *order;
    const char *visible; // the lanes read back, as an order text
    const char *hidden;
};

class LaneOrderText : public testing::TestWithParam<OrderCase>
{
};

TEST_P(LaneOrderText, VisibleAndHiddenLanes)
{
    const OrderCase &c = GetParam();
    const QString order = QString::fromUtf8(c.order);
    EXPECT_EQ(keys(KanbanLanes::columns(order)), QString::fromUtf8(c.visible));
    // Hidden lanes are those the order does not name, listed in the default sequence: "done,open"
    // leaves "inProgress,onHold,cancelled".
    EXPECT_EQ(keys(KanbanLanes::hidden(order)), QString::fromUtf8(c.hidden));
}

// A part counts only if it is exactly a key. In "open, done ,cancelled" the blanks spoil the
// middle part, so done is hidden. If no part is a key, as with "Open,Done,x", all five lanes are
// shown and none is hidden, so the board does not end up empty. A repeated key is kept, which
// shows the lane twice.
INSTANTIATE_TEST_SUITE_P(Orders, LaneOrderText,
    testing::Values(OrderCase { "Default", "open,inProgress,onHold,done,cancelled",
                        "open,inProgress,onHold,done,cancelled", "" },
        OrderCase { "EmptyShowsAll", "", "open,inProgress,onHold,done,cancelled", "" },
        OrderCase { "DoneBeforeOpen", "done,open", "done,open", "inProgress,onHold,cancelled" },
        OrderCase {
            "EmptyPartAndAStrayWord", "open,,banana,done", "open,done", "inProgress,onHold,cancelled" },
        OrderCase { "CaseCounts", "Done,open,DONE", "open", "inProgress,onHold,done,cancelled" },
        OrderCase { "BlanksAroundAKeyMakeItNoKey", "open, done ,cancelled", "open,cancelled",
            "inProgress,onHold,done" },
        OrderCase { "TabOrNoBreakSpace", "\topen,done\u00a0", "open,inProgress,onHold,done,cancelled", "" },
        OrderCase { "NoValidKeyShowsAll", "Open,Done,x", "open,inProgress,onHold,done,cancelled", "" },
        OrderCase { "OnlyCommas", ",,,", "open,inProgress,onHold,done,cancelled", "" },
        OrderCase { "RepeatedKeyIsKept", "done,open,done", "done,open,done", "inProgress,onHold,cancelled" },
        OrderCase { "TrailingComma", "cancelled,", "cancelled", "open,inProgress,onHold,done" }),
    [](const testing::TestParamInfo<OrderCase> &row) { return std::string(row.param.name); });

TEST(LaneOrderText, WrittenAsKeysJoinedByCommas)
{
    // No lanes give an empty text, which reads back as all five lanes and not as none.
    EXPECT_EQ(KanbanLanes::raw({}), QString());
    EXPECT_EQ(KanbanLanes::raw({ TaskStatus::onHold }), "onHold");
    // Every order the menus write reads back as itself.
    const QList<TaskStatus> lanes { TaskStatus::cancelled, TaskStatus::inProgress, TaskStatus::open };
    // This order differs from the default one, so a reading that sorted the lanes would fail here.
    EXPECT_EQ(KanbanLanes::columns(KanbanLanes::raw(lanes)), lanes);
    EXPECT_EQ(KanbanLanes::raw(KanbanLanes::columns(KanbanLanes::kDefaultOrder)),
        QString::fromLatin1(KanbanLanes::kDefaultOrder));
}

} // namespace
