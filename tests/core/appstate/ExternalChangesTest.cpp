#include "ManualScheduler.h"
#include "NoteRig.h"

#include "core/appstate/DayChange.h"
#include "core/appstate/ExternalChanges.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/WatcherPause.h"
#include "core/i18n/Localization.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::ManualScheduler;

namespace {

constexpr quint32 kCreated = 0x100;
constexpr quint32 kRemoved = 0x200;
constexpr quint32 kRenamed = 0x800;
constexpr quint32 kModified = 0x1000;
constexpr quint32 kIsFile = 0x10000;
constexpr quint32 kIsDir = 0x20000;

struct Calls
{
    int treeReloads = 0;
    QList<std::optional<QSet<QString>>> refreshes;
};

class ExternalChangesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Localization::setActiveLanguage("en");
        a = dir.filePath("A.md");
        mirvo::test::writeFile(a, "alpha\n");
        changes.setHooks({ [this] { ++calls.treeReloads; },
            [this](std::optional<QSet<QString>> files) { calls.refreshes.append(files); } });
        note.open(a);
    }

    void changeOutside(const QString &path, const QByteArray &text) { mirvo::test::writeFile(path, text); }

    QTemporaryDir dir;
    mirvo::test::NoteRig rig;
    ManualScheduler &clock = rig.clock;
    StatusModel &status = rig.status;
    Navigation &navigation = rig.navigation;
    OpenNote &note = rig.note;
    ExternalChanges changes { rig.pause, note, status };
    Calls calls;
    QString a;
};

TEST_F(ExternalChangesTest, OutsideChangeReloadsACleanOpenNote)
{
    changeOutside(a, "alpha from elsewhere\n");
    const int token = note.editorReloadToken();
    changes.handle({ { a, kModified | kIsFile } });
    EXPECT_EQ(note.fileContent(), "alpha from elsewhere\n");
    EXPECT_EQ(note.editorReloadToken(), token + 1);
    EXPECT_EQ(status.text(), "Updated externally: A.md");
    ASSERT_EQ(calls.refreshes.size(), 1);
    EXPECT_EQ(calls.refreshes[0], QSet<QString> { a });
    EXPECT_EQ(calls.treeReloads, 0);
}

TEST_F(ExternalChangesTest, OutsideChangeWarnsAndKeepsTheEditsOfADirtyNote)
{
    note.noteEdited("my words\n");
    changeOutside(a, "their words\n");
    changes.handle({ { a, kModified | kIsFile } });
    EXPECT_EQ(note.pendingContent(), "my words\n");
    EXPECT_EQ(note.fileContent(), "alpha\n");
    EXPECT_EQ(status.text(), "⚠️ A.md changed externally — your own changes are kept.");
}

TEST_F(ExternalChangesTest, TouchedWithoutChangeSaysNothing)
{
    changes.handle({ { a, kModified | kIsFile } });
    EXPECT_TRUE(status.text().isEmpty());
}

TEST_F(ExternalChangesTest, OwnSaveIsNotSeenButAnotherProgramsChangeInThePauseIs)
{
    note.noteEdited("mine\n");
    clock.advance(1200); // saved
    ASSERT_EQ(status.text(), "Saved: A.md");
    clock.advance(500);

    // The echo of our own write, with the temporary file of the atomic replace.
    changes.handle({ { a + ".XyZ123", kCreated | kRenamed | kIsFile }, { a, kRenamed | kIsFile } });
    EXPECT_TRUE(calls.refreshes.isEmpty());
    EXPECT_EQ(status.text(), "Saved: A.md");

    // Another program writes the note (and another one) a moment later, still inside the pause.
    const QString b = dir.filePath("B.md");
    changeOutside(a, "written by git pull\n");
    changeOutside(b, "new\n");
    changes.handle({ { a, kModified | kIsFile }, { b, kCreated | kIsFile } });
    ASSERT_EQ(calls.refreshes.size(), 1);
    EXPECT_EQ(calls.refreshes[0], (QSet<QString> { a, b }));
    EXPECT_EQ(calls.treeReloads, 1);
    EXPECT_EQ(note.fileContent(), "written by git pull\n");
    EXPECT_EQ(status.text(), "Updated externally: A.md");
}

TEST_F(ExternalChangesTest, OwnWriteEchoLaterThanThePauseCountsAgain)
{
    note.noteEdited("mine\n");
    clock.advance(1200);
    clock.advance(2500);
    changes.handle({ { a, kModified | kIsFile } });
    EXPECT_EQ(calls.refreshes.size(), 1);
}

TEST_F(ExternalChangesTest, StructuralBatchReadsTheOpenNoteEvenWhenItIsNotNamed)
{
    changeOutside(a, "alpha after a checkout\n");
    changes.handle({ { dir.filePath("Sub"), kCreated | kIsDir } });
    EXPECT_EQ(calls.treeReloads, 1);
    EXPECT_EQ(note.fileContent(), "alpha after a checkout\n");
    EXPECT_EQ(status.text(), "Updated externally: A.md");
}

struct BatchCase
{
    const char *name;
    QList<std::pair<QString, quint32>> batch; // paths relative to the vault
    int treeReloads;
    int refreshes;
    bool fullRefresh;
};

class ExternalBatchTest : public ExternalChangesTest, public ::testing::WithParamInterface<BatchCase>
{
};

TEST_P(ExternalBatchTest, Reacts)
{
    const BatchCase &row = GetParam();
    QList<FileChange> batch;
    for (const auto &[rel, flags] : row.batch)
        batch.append({ dir.filePath(rel), flags });
    changes.handle(batch);
    EXPECT_EQ(calls.treeReloads, row.treeReloads);
    ASSERT_EQ(calls.refreshes.size(), row.refreshes);
    if (row.refreshes) {
        EXPECT_EQ(!calls.refreshes[0].has_value(), row.fullRefresh);
    }
}

INSTANTIATE_TEST_SUITE_P(Batches, ExternalBatchTest,
    ::testing::Values(
        BatchCase { "ToolFoldersOnly",
            { { ".git/index", kModified | kIsFile }, { "node_modules/x/a.md", kCreated | kIsFile } }, 0, 0,
            false },
        BatchCase { "ImageAdded", { { "pic.png", kCreated | kIsFile } }, 0, 0, false },
        BatchCase { "NoteCreated", { { "New.md", kCreated | kIsFile } }, 1, 1, false },
        BatchCase { "NoteRenamedCapitalExtension", { { "Old.MD", kRenamed | kIsFile } }, 1, 1, false },
        BatchCase { "NoteModified", { { "B.md", kModified | kIsFile } }, 0, 1, false },
        BatchCase { "FolderCreated", { { "Sub", kCreated | kIsDir } }, 1, 1, true },
        BatchCase { "MustRescan", { { "", 0x1 } }, 1, 1, true }),
    [](const auto &row) { return std::string(row.param.name); });

// The day change.
struct DayCase
{
    const char *name;
    int shownOffset; // the timeline's day relative to the day before the change
    int daysPassed;
    bool follows;
    int refreshes;
};

class DayChangeTest : public ::testing::TestWithParam<DayCase>
{
};

TEST_P(DayChangeTest, MovesTheTimelineOnlyFromTheDayThatEnded)
{
    const DayCase &row = GetParam();
    ManualScheduler clock(QDateTime(QDate(2026, 7, 13), QTime(23, 0)));
    DayChange day(clock);
    QDate shown = QDate(2026, 7, 13).addDays(row.shownOffset);
    int shows = 0;
    int refreshes = 0;
    day.setHooks({ [&] { return shown; },
        [&](QDate d) {
            shown = d;
            ++shows;
        },
        [&] { ++refreshes; } });
    clock.setNow(clock.now().addDays(row.daysPassed).addSecs(3600 * (row.daysPassed ? 2 : 0)));
    day.handle();
    EXPECT_EQ(shows, row.follows ? 1 : 0);
    const QDate expected = row.follows ? clock.now().date() : QDate(2026, 7, 13).addDays(row.shownOffset);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(refreshes, row.refreshes);
    EXPECT_EQ(day.knownDay(), clock.now().date());
}

INSTANTIATE_TEST_SUITE_P(Days, DayChangeTest,
    ::testing::Values(DayCase { "WakeSameDay", 0, 0, false, 0 },
        DayCase { "MidnightShowingYesterday", 0, 1, true, 1 },
        DayCase { "MidnightShowingAnotherDay", 3, 1, false, 1 },
        DayCase { "WakeTwoDaysLater", 0, 2, true, 1 }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(MidnightTimerTest, FiresAfterEachMidnight)
{
    ManualScheduler clock(QDateTime(QDate(2026, 7, 13), QTime(22, 0)));
    QList<QDate> fired;
    MidnightTimer timer(clock, [&] { fired.append(clock.now().date()); });
    clock.advance(2 * 3600 * 1000 - 1);
    EXPECT_TRUE(fired.isEmpty());
    clock.advance(2 * 24 * 3600 * 1000LL);
    EXPECT_EQ(fired, (QList<QDate> { QDate(2026, 7, 14), QDate(2026, 7, 15) }));
}

} // namespace
