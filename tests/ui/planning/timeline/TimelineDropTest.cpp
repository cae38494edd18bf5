#include "TimelineRig.h"
#include "core/appstate/TimeBlocking.h"
#include "support/Khal.h"

#include <QDropEvent>
#include <QMimeData>

namespace mirvo::test {
namespace {

// Drags a text over the grid and drops it at height y, as a drag from another view arrives;
// whether the grid took it.
bool drop(HourGrid &grid, const QString &text, double y)
{
    QMimeData data;
    data.setText(text);
    const QPoint at(120, int(y));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&grid, &enter);
    QDragMoveEvent over(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&grid, &over);
    QDropEvent event(QPointF(120, y), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    QCoreApplication::sendEvent(&grid, &event);
    return event.isAccepted();
}

VaultTask taskTitled(AppState &state, const QString &title)
{
    for (const VaultTask &t : state.tasks().all())
        if (t.title == title)
            return t;
    ADD_FAILURE() << "no task " << title.toStdString();
    return {};
}

struct BlockCase
{
    const char *name;
    qint64 defaultMinutes;
    const char *range; // of the block made
};

class TimelineTaskDrop : public ::testing::TestWithParam<BlockCase>
{
};

TEST_P(TimelineTaskDrop, MakesABlockAtTheNearestQuarterHour)
{
    TimelineRig rig;
    rig.write("Inbox.md", "# Inbox\n- [ ] Write report\n");
    AppState &state = rig.start();
    Config config = state.config();
    config.defaultDurationMinutes = GetParam().defaultMinutes;
    state.setConfig(config);
    const QString token = TimeBlocking::dragToken(taskTitled(state, "Write report"));
    rig.show();
    // Four minutes past ten is nearer to ten than to a quarter past.
    const double y = rig.grid()->yPosition(TimelineRig::todayAt(10, 4));
    EXPECT_TRUE(drop(rig.timeline->hourGrid(), token, y));

    const QString today = PreviewRig::today();
    const QString range = QString::fromLatin1(GetParam().range);
    EXPECT_TRUE(rig.read("Inbox.md").contains("- [/] Write report >" + today + " " + range))
        << rig.read("Inbox.md").toStdString();
    const Khal khal(rig.home.home, rig.home.root + "/Lokal/mirvo");
    if (!khal.installed())
        GTEST_SKIP() << "khal is not installed";
    EXPECT_EQ(khal.list(today, "1d"), QStringList { today + " " + range + " Write report" });
}

// A default of no minutes would end the block where it starts: it lasts an hour instead.
INSTANTIATE_TEST_SUITE_P(TimelineDrop, TimelineTaskDrop,
    ::testing::Values(BlockCase { "ConfiguredLength", 45, "10:00-10:45" },
        BlockCase { "ZeroLengthMeansAnHour", 0, "10:00-11:00" },
        BlockCase { "NegativeLengthMeansAnHour", -30, "10:00-11:00" }),
    [](const auto &row) { return std::string(row.param.name); });

struct RefusedCase
{
    const char *name;
    QString text; // "%1" stands for a note outside the vault
    bool taken; // the grid takes it (it looks like a token), though nothing comes of it
};

class TimelineRefusedDrop : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(TimelineRefusedDrop, ChangesNothing)
{
    TimelineRig rig;
    const QByteArray inbox = "# Inbox\n- [ ] Write report\n";
    rig.write("Inbox.md", inbox);
    const QString outside = rig.home.home.write("Outside/Secret.md", "- [ ] Secret\n");
    AppState &state = rig.start();
    rig.show();
    const QString status = state.status().text();
    const QString text = GetParam().text.arg(outside);
    EXPECT_EQ(drop(rig.timeline->hourGrid(), text, 100), GetParam().taken);
    QCoreApplication::processEvents();
    EXPECT_EQ(readFile(rig.note("Inbox.md")), inbox);
    EXPECT_EQ(readFile(outside), "- [ ] Secret\n");
    EXPECT_EQ(QDir(rig.home.root + "/Lokal/mirvo").entryList({ "*.ics" }, QDir::Files), QStringList());
    EXPECT_EQ(state.status().text(), status);
}

INSTANTIATE_TEST_SUITE_P(TimelineDrop, TimelineRefusedDrop,
    ::testing::Values(RefusedCase { "PlainText", "Write report", false },
        RefusedCase { "FilePath", "/etc/passwd", false }, RefusedCase { "Empty", "", false },
        RefusedCase {
            "TokenOfANoteOutsideTheVault", QString("quorvel-task\x01%1\x01") + "0\x01- [ ] Secret", true },
        RefusedCase { "MalformedToken", "quorvel-task and more", true }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace mirvo::test
