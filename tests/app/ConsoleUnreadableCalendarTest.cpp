#include "app/ConsoleFixture.h"
#include "support/BrokenCalendarItems.h"

#include <string>
#include <vector>

using mirvo::test::BrokenItem;
using mirvo::test::ConsoleFixture;
using Result = mirvo::test::MirvoProcess::Result;

namespace {

// A broken event file or calendar folder: the row breaks the block's file, or the folder of the
// calendar that holds it.
struct BrokenPart
{
    std::string name;
    BrokenItem item;
    bool folder = false;
};

void PrintTo(const BrokenPart &row, std::ostream *os)
{
    *os << row.name;
}

std::vector<BrokenPart> brokenParts()
{
    std::vector<BrokenPart> rows;
    for (const BrokenItem &item : mirvo::test::brokenEventFiles())
        rows.push_back({ std::string("File") + item.name, item, false });
    for (const BrokenItem &item : mirvo::test::brokenFolders())
        rows.push_back({ std::string("Folder") + item.name, item, true });
    return rows;
}

class ConsoleUnreadableCalendar : public testing::TestWithParam<BrokenPart>, public ConsoleFixture
{
};

} // namespace

// What cannot be read may still hold the block: sync keeps the marker, names what it could not
// read and exits with an error, and a later block makes no second event for the task.
TEST_P(ConsoleUnreadableCalendar, SyncKeepsTheMarkerAndBlockMakesNoSecondEvent)
{
    if (GetParam().item.needsPermissions && !mirvo::test::permissionsBind())
        GTEST_SKIP() << "mode bits do not keep root out";
    mirvo::test::PermissionsBack back { mirvo.calendarDir() };
    addCalendar(QStringLiteral("Büro"), QStringLiteral("arbeit"), QStringLiteral("Arbeit"));
    writeNote("- [ ] A >T 9:30-10:00\n");
    writeConfig();
    const Result block = mirvo.run({ QStringLiteral("block") });
    ASSERT_EQ(block.status, 0) << block.err.toStdString();
    const QStringList items = icsFiles(QStringLiteral("Büro"), QStringLiteral("arbeit"));
    ASSERT_EQ(items.size(), 1);
    const QString folder = calendarFolder(QStringLiteral("Büro"), QStringLiteral("arbeit"));
    const QString broken = GetParam().folder ? folder : folder + u'/' + items[0];
    GetParam().item.breakAt(broken);
    const QString marked = noteText();

    const Result sync = mirvo.run({ QStringLiteral("sync") });
    EXPECT_EQ(sync.status, 1);
    EXPECT_EQ(sync.out.toStdString(),
        "⚠️  Event nicht lesbar → Marker bleibt: A\n\nSync: 0 verschoben, 0 Marker entfernt, 0 "
        "Hinweis(e).\n");
    EXPECT_EQ(sync.err.toStdString(),
        ("❌ Kalender nicht vollständig lesbar — 1 Marker nicht geprüft und behalten:\n  "
            + QString(GetParam().folder ? "Kalenderordner" : "Kalenderdatei") + " nicht lesbar: " + broken
            + "\n")
            .toStdString());
    EXPECT_EQ(noteText().toStdString(), marked.toStdString());

    mirvo.run({ QStringLiteral("block") });
    EXPECT_EQ(noteText().toStdString(), marked.toStdString());
    EXPECT_LE(QDir(folder).entryList({ QStringLiteral("*.ics") }, QDir::AllEntries | QDir::System).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Parts, ConsoleUnreadableCalendar, testing::ValuesIn(brokenParts()),
    [](const testing::TestParamInfo<BrokenPart> &row) { return row.param.name; });
