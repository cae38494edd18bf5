#include "TaskRig.h"

#include "core/appstate/CalendarPull.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskLineEdits.h"
#include "core/appstate/WatcherPause.h"
#include "core/tasks/NoteRewrite.h"
#include "support/BrokenCalendarItems.h"

#include <QFile>

#include <cstdio>

using namespace mirvo;
using mirvo::test::BrokenItem;
using mirvo::test::TaskRig;
using mirvo::test::waitUntil;

namespace {

// Another program's change of the .ics files reaches the lines through the store's notice, the
// 0.5 s pause and the pull.
class CalendarPullTest : public testing::Test
{
protected:
    void SetUp() override
    {
        rig.home.item("a.ics", "uid-a", "Call", "2026-07-13 15:30", "2026-07-13 16:00");
        rig.write("Plan.md",
            "# Plan\n- [/] Call !hoch >2026-07-13 15:30-16:00 <!-- evt:uid-a -->\n"
            "- [x] Old >2026-07-12 9:00-10:00 <!-- evt:uid-gone -->\n");
        rig.reindex();
    }

    // Runs the clock until the line reads as expected.
    bool pulledTo(const QString &expected)
    {
        return waitUntil([&] {
            rig.clock->advance(100);
            return rig.read("Plan.md") == expected;
        });
    }

    TaskRig rig;
};

TEST_F(CalendarPullTest, ABlockMovedByAnotherProgramMovesItsLine)
{
    rig.home.item("a.ics", "uid-a", "Renamed elsewhere", "2026-07-14 16:00", "2026-07-14 17:00");
    EXPECT_TRUE(pulledTo("# Plan\n- [/] Call !hoch >2026-07-14 16:00-17:00 <!-- evt:uid-a -->\n"
                         "- [x] Old >2026-07-12 9:00-10:00\n"));
    // The block of the target calendar gained its alarm; its title was not pulled.
    const auto event = rig.service->findEvent("uid-a");
    ASSERT_TRUE(event);
    EXPECT_EQ(event->alarmOffsets, QList<qint64> { -300 });
    // A done task whose event is gone stays done and says nothing.
    EXPECT_EQ(rig.state->status().text(), "");
    rig.settle();
}

TEST_F(CalendarPullTest, ADeletedBlockCancelsItsOpenTask)
{
    QFile::remove(rig.home.file("Lokal/mirvo/a.ics"));
    EXPECT_TRUE(
        pulledTo("# Plan\n- [-] Call !hoch >2026-07-13 15:30-16:00\n- [x] Old >2026-07-12 9:00-10:00\n"));
    EXPECT_EQ(rig.state->status().text(), "Event deleted → cancelled: Call");
    rig.settle();
}

TEST_F(CalendarPullTest, ALineThatCannotBeWrittenIsNotReportedAsCancelled)
{
    QFile::remove(rig.home.file("Lokal/mirvo/a.ics"));
    // Another program leaves the note unreadable as text.
    rig.write("Plan.md", "# Plan\n- [/] Call !hoch >2026-07-13 15:30-16:00 <!-- evt:uid-a -->\n\xff\n");
    EXPECT_TRUE(rig.state->calendarPull().syncCalendarToVault());
    EXPECT_TRUE(rig.state->status().text().startsWith("Update task line failed: "))
        << rig.state->status().text().toStdString();
    rig.settle();
}

TEST_F(CalendarPullTest, AStoreThatVanishedChangesNothing)
{
    const QString before = rig.read("Plan.md");
    QDir(rig.home.root).removeRecursively();
    EXPECT_FALSE(rig.state->calendarPull().syncCalendarToVault());
    EXPECT_EQ(rig.read("Plan.md"), before);
    EXPECT_EQ(rig.state->status().text(), "Calendar not available — task lines left unchanged.");
    rig.settle();
}

TEST_F(CalendarPullTest, ABurstOfNoticesPullsOnce)
{
    // The store's notice of the set-up's own .ics file may have come while the index was built;
    // the pull it started belongs to the set-up, not to what is counted here.
    rig.clock->advance(AppState::kCalendarSyncDelayMs);
    int pulls = 0;
    AppState::Hooks hooks;
    hooks.syncCalendarToVault = [&] { ++pulls; };
    rig.state->setHooks(hooks);

    for (int i = 0; i < 3; ++i) {
        rig.state->scheduleCalendarSync();
        rig.clock->advance(200);
    }
    EXPECT_EQ(pulls, 0);
    rig.clock->advance(300);
    EXPECT_EQ(pulls, 1);
    rig.settle();
}

// Another program moves the block a moment after a note was saved here, as a sync client does
// when it fetches the server's changes: the move still reaches the line.
TEST_F(CalendarPullTest, AMoveRightAfterANoteSaveIsPulled)
{
    const QString other = rig.write("Other.md", "mine\n");
    rig.reindex();
    rig.state->note().open(other);
    rig.state->note().noteEdited("mine, edited\n");
    rig.clock->advance(OpenNote::kSaveDelayMs);
    ASSERT_EQ(rig.state->status().text(), "Saved: Other.md");

    const int before = rig.storeNotices;
    const QString item = rig.home.file("Lokal/mirvo/a.ics");
    const QString fetched = rig.home.file("Lokal/mirvo/.a.ics.fetched");
    QFile::copy(item, fetched);
    QByteArray text = mirvo::test::readFile(fetched);
    text.replace("T153000", "T170000").replace("T160000", "T180000");
    mirvo::test::writeFile(fetched, text);
    ASSERT_EQ(::rename(QFile::encodeName(fetched).constData(), QFile::encodeName(item).constData()), 0);
    // The clock moves only by the pull's own pause: a time window after the save would still be
    // open.
    ASSERT_TRUE(waitUntil([&] { return rig.storeNotices > before; }));
    rig.clock->advance(AppState::kCalendarSyncDelayMs);
    EXPECT_EQ(rig.read("Plan.md"),
        "# Plan\n- [/] Call !hoch >2026-07-13 17:00-18:00 <!-- evt:uid-a -->\n"
        "- [x] Old >2026-07-12 9:00-10:00\n");
    rig.settle();
}

TEST_F(CalendarPullTest, TimesAreComparedAsWrittenAndAnUnchangedCalendarWritesNothing)
{
    rig.write("Plan.md",
        "- [ ] Call >2026-07-13 15:30-16:00 <!-- evt:uid-a -->\n"
        "- [ ] Short >2026-07-13 9:00-10:00 <!-- evt:uid-b -->\n");
    rig.home.item("b.ics", "uid-b", "Short", "2026-07-13 09:00", "2026-07-13 10:00",
        "BEGIN:VALARM\nACTION:DISPLAY\n"
        "TRIGGER:-PT10M\nEND:VALARM");
    rig.reindex();
    EXPECT_TRUE(rig.state->calendarPull().syncCalendarToVault());
    EXPECT_EQ(rig.read("Plan.md"),
        "- [ ] Call >2026-07-13 15:30-16:00 <!-- evt:uid-a -->\n"
        "- [ ] Short >2026-07-13 09:00-10:00 <!-- evt:uid-b -->\n");
    rig.reindex();
    const auto stamp = QFileInfo(rig.note("Plan.md")).lastModified();
    EXPECT_FALSE(rig.state->calendarPull().syncCalendarToVault());
    EXPECT_EQ(QFileInfo(rig.note("Plan.md")).lastModified(), stamp);
    rig.settle();
}

// Ten blocks of one note moved by another program: the pull rewrites the note once, every line
// moved; a line that can no longer be written is said, not passed over.
TEST_F(CalendarPullTest, TenMovedBlocksOfOneNoteRewriteItOnce)
{
    QByteArray before;
    QByteArray after;
    for (int i = 0; i < 10; ++i) {
        const QString uid = QStringLiteral("uid-%1").arg(i);
        rig.home.item(uid + ".ics", uid, "Call", "2026-07-13 09:00", "2026-07-13 09:30");
        before += QStringLiteral("- [ ] Call %1 >2026-07-13 9:00-9:30 <!-- evt:%2 -->\n")
                      .arg(i)
                      .arg(uid)
                      .toUtf8();
        const QString hour = QStringLiteral("%1").arg(10 + i, 2, 10, QLatin1Char('0'));
        after += QStringLiteral("- [ ] Call %1 >2026-07-14 %2:00-%2:30 <!-- evt:%3 -->\n")
                     .arg(i)
                     .arg(hour)
                     .arg(uid)
                     .toUtf8();
    }
    rig.write("Plan.md", before);
    rig.reindex();
    for (int i = 0; i < 10; ++i) {
        const QString uid = QStringLiteral("uid-%1").arg(i);
        const QString hour = QStringLiteral("2026-07-14 %1").arg(10 + i, 2, 10, QLatin1Char('0'));
        rig.home.item(uid + ".ics", uid, "Call", hour + ":00", hour + ":30");
    }
    int rewrites = 0;
    NoteRewrite::setBeforeReplaceHookForTesting([&] { ++rewrites; });
    EXPECT_TRUE(rig.state->calendarPull().syncCalendarToVault());
    NoteRewrite::setBeforeReplaceHookForTesting({});
    EXPECT_EQ(rewrites, 1);
    EXPECT_EQ(rig.read("Plan.md").toStdString(), after.toStdString());

    // The note changed again before the next pull: the line that is gone is named.
    rig.reindex();
    rig.home.item("uid-3.ics", "uid-3", "Call", "2026-07-15 08:00", "2026-07-15 08:30");
    const QByteArray lines = rig.read("Plan.md").toUtf8();
    rig.write("Plan.md", QByteArray(lines).replace("Call 3", "Renamed 3"));
    EXPECT_TRUE(rig.state->calendarPull().syncCalendarToVault());
    EXPECT_EQ(rig.state->status().text(),
        "Update task line failed: Line 4 in Plan.md was changed in the meantime — skipped. Please try "
        "again.");
    rig.settle();
}

// A broken event file or calendar folder, and the path (relative to the store's root) it breaks.
struct BrokenPart
{
    std::string name;
    BrokenItem item;
    QString relative;
};

void PrintTo(const BrokenPart &row, std::ostream *os)
{
    *os << row.name;
}

std::vector<BrokenPart> brokenParts()
{
    std::vector<BrokenPart> rows;
    for (const BrokenItem &item : mirvo::test::brokenEventFiles())
        rows.push_back({ std::string("File") + item.name, item, "Lokal/mirvo/a.ics" });
    for (const BrokenItem &item : mirvo::test::brokenFolders())
        rows.push_back({ std::string("Folder") + item.name, item, "Lokal/mirvo" });
    return rows;
}

class CalendarPullUnreadable : public testing::TestWithParam<BrokenPart>
{
};

// What the store cannot read may still hold the event: the pull neither cancels the task nor
// drops its marker (a later block would make a second event), and it names what it could not read.
TEST_P(CalendarPullUnreadable, KeepsTheLineAndNamesWhatItCouldNotRead)
{
    if (GetParam().item.needsPermissions && !mirvo::test::permissionsBind())
        GTEST_SKIP() << "mode bits do not keep root out";
    TaskRig rig;
    mirvo::test::PermissionsBack back { rig.home.root };
    rig.home.item("a.ics", "uid-a", "Call", "2026-07-13 15:30", "2026-07-13 16:00");
    rig.write("Plan.md", "# Plan\n- [/] Call !hoch >2026-07-13 15:30-16:00 <!-- evt:uid-a -->\n");
    rig.reindex();
    const QString path = rig.home.root + '/' + GetParam().relative;
    GetParam().item.breakAt(path);
    const QString before = rig.read("Plan.md");

    EXPECT_FALSE(rig.state->calendarPull().syncCalendarToVault());
    EXPECT_EQ(rig.read("Plan.md"), before);
    EXPECT_EQ(rig.state->status().text().toStdString(),
        ("Event not readable → marker kept: Call (" + path + ")").toStdString());
    rig.settle();
}

INSTANTIATE_TEST_SUITE_P(Parts, CalendarPullUnreadable, testing::ValuesIn(brokenParts()),
    [](const testing::TestParamInfo<BrokenPart> &row) { return row.param.name; });

} // namespace
