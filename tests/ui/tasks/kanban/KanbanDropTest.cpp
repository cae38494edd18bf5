// Tasks dropped on the board's lanes and strips over a temporary vault: the bytes each drop leaves
// in the note, which texts a lane refuses, and what the board shows after the refresh.
#include "KanbanRig.h"

#include "core/appstate/TimeBlocking.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

using test::KanbanRig;

const QString kSep = QString(QChar(1));

struct DropCase
{
    const char *name;
    const char *note; // relative to the vault
    const char *before;
    const char *title; // the task whose token is dropped; empty: `text` is dropped as it stands
    const char *text;
    TaskStatus lane;
    bool accepted;
    const char *after;
};

void PrintTo(const DropCase &c, std::ostream *os)
{
    *os << c.name;
}

class KanbanDrop : public testing::TestWithParam<DropCase>
{
};

TEST_P(KanbanDrop, WritesTheLanesStatusIntoTheNote)
{
    const DropCase &c = GetParam();
    KanbanRig rig;
    const QString note = rig.put(QString::fromUtf8(c.note), c.before);
    rig.show();
    QString text = QString::fromUtf8(c.text).replace(QStringLiteral("\\1"), kSep);
    if (*c.title)
        text = TimeBlocking::dragToken(rig.task(QString::fromUtf8(c.title)));
    EXPECT_EQ(rig.drop(c.lane, text), c.accepted);
    EXPECT_EQ(QString::fromUtf8(test::readFile(note)), QString::fromUtf8(c.after));
}

INSTANTIATE_TEST_SUITE_P(Kanban, KanbanDrop,
    testing::Values(
        DropCase { "OpenToInProgress", "Plan.md", "# Plan\n- [ ] Call Anna\n- [ ] Book room\n", "Call Anna",
            "", TaskStatus::inProgress, true, "# Plan\n- [/] Call Anna\n- [ ] Book room\n" },
        DropCase { "DoneBackToOpenKeepsTheTail", "Plan.md", "- [x] Call Anna !hoch >2026-07-14 9:00-9:30\n",
            "Call Anna", "", TaskStatus::open, true, "- [ ] Call Anna !hoch >2026-07-14 9:00-9:30\n" },
        DropCase { "OnCollapsedStripMarksDone", "Plan.md", "- [ ] Call Anna\n", "Call Anna", "",
            TaskStatus::done, true, "- [x] Call Anna\n" },
        DropCase { "TaskNoteStatusInFrontmatter", "Aufgaben/Steuer.md",
            "---\ntyp: aufgabe\nstatus: offen\nangelegt: 2026-07-01\n---\n\nNotes\n", "Steuer", "",
            TaskStatus::inProgress, true,
            "---\ntyp: aufgabe\nstatus: in-arbeit\nangelegt: 2026-07-01\n---\n\nNotes\n" },
        DropCase { "OwnLaneWritesNothing", "Plan.md", "- [>] Call Anna\n", "Call Anna", "",
            TaskStatus::onHold, true, "- [>] Call Anna\n" },
        DropCase { "SidebarMoveTokenRefused", "Plan.md", "- [ ] Call Anna\n", "", "mirvo-move\\1Plan.md",
            TaskStatus::done, false, "- [ ] Call Anna\n" },
        DropCase { "ArbitraryTextRefused", "Plan.md", "- [ ] Call Anna\n", "", "- [ ] Call Anna",
            TaskStatus::done, false, "- [ ] Call Anna\n" },
        // A token is outside input: one naming a file outside the vault is taken and does nothing.
        DropCase { "TokenOutsideTheVaultDoesNothing", "Plan.md", "- [ ] Call Anna\n", "",
            "quorvel-task\\1/etc/passwd.md\\10\\1- [ ] Call Anna", TaskStatus::done, true,
            "- [ ] Call Anna\n" }),
    [](const testing::TestParamInfo<DropCase> &row) { return std::string(row.param.name); });

TEST(KanbanDrops, TheBoardShowsTheTaskInItsNewLaneAfterTheRefresh)
{
    KanbanRig rig;
    rig.put(QStringLiteral("Plan.md"), "- [ ] Call Anna\n- [ ] Book room\n");
    rig.show();
    ASSERT_EQ(rig.titles(TaskStatus::open), (QStringList { "Call Anna", "Book room" }));
    ASSERT_TRUE(rig.drop(TaskStatus::inProgress, TimeBlocking::dragToken(rig.task("Book room"))));
    EXPECT_TRUE(
        test::waitFor([&rig] { return rig.titles(TaskStatus::inProgress) == QStringList { "Book room" }; }));
    EXPECT_EQ(rig.titles(TaskStatus::open), QStringList { "Call Anna" });
    EXPECT_EQ(rig.board->lane(TaskStatus::inProgress)->countText(), "1");
    EXPECT_EQ(rig.state->status().text(), "Book room: In progress");
}

TEST(KanbanDrops, OwnLaneReportsNothing)
{
    KanbanRig rig;
    rig.put(QStringLiteral("Plan.md"), "- [ ] Call Anna\n");
    rig.show();
    rig.state->status().setText(QString());
    EXPECT_TRUE(rig.drop(TaskStatus::open, TimeBlocking::dragToken(rig.task("Call Anna"))));
    EXPECT_EQ(rig.state->status().text(), QString());
}

// Another program changed the line after the card was picked up: the drop changes nothing and the
// board keeps showing what the note now says.
TEST(KanbanDrops, StaleTokenLeavesTheChangedLine)
{
    KanbanRig rig;
    const QString note = rig.put(QStringLiteral("Plan.md"), "- [ ] Call Anna\n");
    rig.show();
    const QString token = TimeBlocking::dragToken(rig.task("Call Anna"));
    test::writeFile(note, "- [ ] Call Anna and Bob\n");
    rig.drop(TaskStatus::done, token);
    EXPECT_EQ(test::readFile(note), QByteArray("- [ ] Call Anna and Bob\n"));
    rig.state->refreshPlanning({}, QSet<QString> { note });
    rig.settle();
    EXPECT_EQ(rig.titles(TaskStatus::open), QStringList { "Call Anna and Bob" });
    EXPECT_TRUE(rig.titles(TaskStatus::done).isEmpty());
}

// While a task is dragged over an empty lane its placeholder turns blue; leaving turns it back.
TEST(KanbanDrops, EmptyLanePlaceholderIsTargetedWhileATaskIsOverIt)
{
    KanbanRig rig;
    rig.put(QStringLiteral("Plan.md"), "- [ ] Call Anna\n");
    rig.show();
    KanbanLane *lane = rig.board->lane(TaskStatus::onHold);
    ASSERT_TRUE(lane);
    ASSERT_TRUE(lane->cards().tasks().isEmpty());
    const QString token = TimeBlocking::dragToken(rig.task("Call Anna"));
    for (const auto &[text, targeted] :
        { std::pair { token, true }, std::pair { QStringLiteral("hello"), false } }) {
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(lane->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        QCoreApplication::sendEvent(lane, &enter);
        EXPECT_EQ(enter.isAccepted(), targeted) << text.toStdString();
        EXPECT_EQ(lane->cards().isTargeted(), targeted) << text.toStdString();
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(lane, &leave);
        EXPECT_FALSE(lane->cards().isTargeted());
    }
}

} // namespace
} // namespace mirvo
