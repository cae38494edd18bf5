/*
 * Drives the planning refresh with a manual clock and checks when runs start, how much they reread
 * and what they publish. A run builds a snapshot away from the test's thread; its content ends up
 * in the task model and the index results, and the published signal carries a number that is 0
 * when nothing changed. Some tests swap in a gated builder that only records its calls, others run
 * the real index over temporary folders. The last tests use the index results and the snapshot
 * build directly, without a refresh.
 */
#include "../work/ManualScheduler.h"
#include "Wait.h"

#include "core/appstate/IndexResults.h"
#include "core/appstate/PlanningRefresh.h"
#include "core/appstate/TaskModel.h"
#include "core/vault/VaultFileCache.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::ManualScheduler;
using mirvo::test::waitUntil;

namespace {

// Shared setup for the refresh tests. The clock, the task model and the results are declared
// before refresh because its initializer takes them, and members are constructed in the order of
// declaration.
class PlanningRefreshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The cache is shared by the whole process, so entries from an earlier test must not
        // answer for files of this one.
        VaultFileCache::clearForTesting();
        // The vaults are asked for through a callback, so a test can fill roots after this setup
        // and before its first refresh.
        refresh.setHooks({ [this] { return roots; }, [this] { ++eventReads; }, {} });
        QObject::connect(&refresh, &PlanningRefresh::published, &refresh,
            [this](int changed) { publications.append(changed); });
    }

    QString vaultWith(QTemporaryDir &dir, const QString &rel, const QByteArray &text)
    {
        mirvo::test::writeFile(dir.filePath(rel), text);
        return dir.filePath(rel);
    }

    // A builder that records its calls and waits for the test to let each run finish.
    void gateBuilder()
    {
        // Recording comes before the wait, so a count of 1 means that the first run has started
        // and is being held. The mutex is released before the wait; otherwise buildCount() would
        // block as long as the run is held.
        refresh.setBuilder(
            [this](const QList<Vault> &, const QString &, const PlanningRefresh::Files &files) {
                {
                    QMutexLocker lock(&mutex);
                    builds.append(files);
                }
                gate.acquire();
                return IndexSnapshot();
            });
    }
    int buildCount()
    {
        QMutexLocker lock(&mutex);
        return int(builds.size());
    }

    ManualScheduler clock;
    TaskModel tasks;
    IndexResults results;
    PlanningRefresh refresh { clock, tasks, results };
    QList<Vault> roots;
    int eventReads = 0;
    // The number from each published signal, in order. The size of the list tells the tests how
    // many runs have been published.
    QList<int> publications;

    QMutex mutex;
    QSemaphore gate;
    // One entry per gated run: the set of files to reread, or no value for a full run.
    QList<PlanningRefresh::Files> builds;
};

TEST_F(PlanningRefreshTest, RequestsDuringARunGiveOneFurtherFullRunWithCompletionsInOrder)
{
    gateBuilder();
    QStringList order;
    refresh.refreshPlanning([&] { order << "first"; }, QSet<QString> { "/v/a.md" });
    ASSERT_TRUE(waitUntil([&] { return buildCount() == 1; }));
    EXPECT_EQ(eventReads, 1); // the events are read while the index still runs

    // Three requests arrive while the first run is held: one for b.md, one for everything and one
    // for c.md. They merge into a single run, and since one of them names no files, that run has
    // to be a full one.
    refresh.refreshPlanning([&] { order << "second"; }, QSet<QString> { "/v/b.md" });
    refresh.refreshPlanning([&] { order << "third"; });
    refresh.reindexVault([&] { order << "fourth"; }, QSet<QString> { "/v/c.md" });
    EXPECT_EQ(buildCount(), 1);

    gate.release();
    ASSERT_TRUE(waitUntil([&] { return buildCount() == 2; }));
    // The first completion belongs to the first run and is called by the time the second build
    // starts. The other three wait for the second run, although they were asked for during the
    // first.
    EXPECT_EQ(order, QStringList { "first" });
    gate.release();
    ASSERT_TRUE(waitUntil([&] { return publications.size() == 2; }));
    EXPECT_EQ(order, (QStringList { "first", "second", "third", "fourth" }));
    ASSERT_EQ(builds.size(), 2);
    EXPECT_EQ(builds[0], QSet<QString> { "/v/a.md" });
    EXPECT_FALSE(builds[1].has_value());
    EXPECT_FALSE(refresh.isRunning());
}

TEST_F(PlanningRefreshTest, ACompletionThatRefreshesStartsANewRunAtOnce)
{
    gateBuilder();
    // Two permits in advance let both runs pass without stopping, so the test needs no release
    // inside the completion.
    gate.release(2);
    bool second = false;
    // The inner request is made while the completion of the first run is being called. It must
    // neither be lost nor be folded into the run that is just ending, hence the two builds.
    refresh.refreshPlanning([&] { refresh.refreshPlanning([&] { second = true; }); });
    ASSERT_TRUE(waitUntil([&] { return second; }));
    EXPECT_EQ(buildCount(), 2);
}

struct WriteAges
{
    const char *name;
    // The rows treat 2000 ms as recent and 4000 ms as too old; a single old write is enough to
    // make the refresh a full one.
    QList<int> agesMs; // age of each recorded task-line write when the refresh is asked for
    bool full;
    QStringList named = {}; // the files the caller names
};

// Uses WithParamInterface instead of TestWithParam, because the fixture already derives from Test
// and a second Test base would make it ambiguous.
class RecentWritesTest : public PlanningRefreshTest, public ::testing::WithParamInterface<WriteAges>
{
};

TEST_P(RecentWritesTest, NarrowTheRefreshOnlyWhenAllAreRecentOrTheFilesAreNamed)
{
    gateBuilder();
    gate.release(1);
    const WriteAges &row = GetParam();
    QSet<QString> files;
    QList<int> ages = row.agesMs;
    // The clock only runs forward, so the oldest write is recorded first. Ages 1000 and 4000
    // become 4000, 1000: n0 is recorded at 0, the clock moves 3000, n1 is recorded, and the final
    // advance of 1000 leaves them 4000 and 1000 old.
    std::sort(ages.begin(), ages.end(), std::greater<int>());
    const int oldest = ages.isEmpty() ? 0 : ages.first();
    int elapsed = 0;
    for (int i = 0; i < ages.size(); ++i) {
        const int at = oldest - ages[i];
        clock.advance(at - elapsed);
        elapsed = at;
        const QString file = QString("/v/n%1.md").arg(i);
        refresh.recordLineWrite(file);
        files.insert(file);
    }
    clock.advance(oldest - elapsed);
    // Without named files this stays without a value, which asks for the refresh to choose its own
    // scope; an empty set would be a different request.
    PlanningRefresh::Files named;
    if (!row.named.isEmpty()) {
        named = QSet<QString>(row.named.cbegin(), row.named.cend());
        files.unite(*named);
    }
    refresh.refreshPlanning({}, named);
    ASSERT_TRUE(waitUntil([&] { return publications.size() == 1; }));
    ASSERT_EQ(builds.size(), 1);
    if (row.full) {
        EXPECT_FALSE(builds[0].has_value());
    } else {
        // A narrow run must cover the recorded files and the named ones together. With ages 1000
        // and 4000 and one named file, that makes three paths.
        EXPECT_EQ(builds[0], files);
    }
}

// With neither recorded writes nor named files there is nothing to narrow by, so "None" expects a
// full run and not an empty one.
INSTANTIATE_TEST_SUITE_P(Ages, RecentWritesTest,
    ::testing::Values(WriteAges { "BothYoung", { 1000, 2000 }, false },
        WriteAges { "OneOld", { 1000, 4000 }, true }, WriteAges { "None", {}, true },
        // A long pass names what it wrote; the lines recorded meanwhile are read with them.
        WriteAges { "OneOldWithNamedFiles", { 1000, 4000 }, false, { "/v/named.md" } },
        WriteAges { "NamedOnly", {}, false, { "/v/named.md" } }),
    [](const auto &row) { return std::string(row.param.name); });

// The real index over two vault folders.
TEST_F(PlanningRefreshTest, ChangedFileInTheSecondVaultRereadsOnlyThatFile)
{
    QTemporaryDir first;
    QTemporaryDir second;
    // The dated task lands in today's list and the undated one in the inbox, so each vault can be
    // followed through a list of its own.
    const QString one = vaultWith(first, "One.md", "- [ ] first task >2026-07-13\n");
    const QString two = vaultWith(second, "Two.md", "- [ ] second task\n");
    roots = { Vault(first.path()), Vault(second.path()) };

    refresh.refreshPlanning();
    ASSERT_TRUE(waitUntil([&] { return publications.size() == 1; }));
    ASSERT_EQ(tasks.today().size(), 1);
    ASSERT_EQ(tasks.inbox().size(), 1);

    // Both files change on disk, but only the second is named: the first vault keeps its cache.
    mirvo::test::writeFile(one, "- [ ] first task renamed >2026-07-13\n");
    mirvo::test::writeFile(two, "- [ ] second task renamed\n");
    refresh.refreshPlanning({}, QSet<QString> { two });
    ASSERT_TRUE(waitUntil([&] { return publications.size() == 2; }));
    // The old title is the proof that the first vault was not reread, since its file already holds
    // the new text.
    EXPECT_EQ(tasks.today().first().title, "first task");
    EXPECT_EQ(tasks.inbox().first().title, "second task renamed");

    // A request without names covers both vaults and picks up the change that the narrow run
    // passed over.
    refresh.refreshPlanning();
    ASSERT_TRUE(waitUntil([&] { return publications.size() == 3; }));
    EXPECT_EQ(tasks.today().first().title, "first task renamed");
}

TEST_F(PlanningRefreshTest, ListsPublishOnlyWhenTheyChanged)
{
    QTemporaryDir dir;
    const QString note
        = vaultWith(dir, "Plan.md", "- [ ] today >2026-07-13\n- [ ] later >2026-07-20\n#tag\n");
    roots = { Vault(dir.path()) };
    mirvo::test::SignalCounter todayCount(&tasks, &TaskModel::todayChanged);
    mirvo::test::SignalCounter openCount(&tasks, &TaskModel::allOpenChanged);
    mirvo::test::SignalCounter tagsCount(&results, &IndexResults::hashTagsChanged);

    refresh.refreshPlanning();
    ASSERT_TRUE(waitUntil([&] { return publications.size() == 1; }));
    EXPECT_GT(publications[0], 0);
    EXPECT_EQ(todayCount.count(), 1);
    EXPECT_EQ(tagsCount.count(), 1);

    // The note is reread but its text is the same: the run is still published, with 0, and none of
    // the lists signals.
    refresh.refreshPlanning({}, QSet<QString> { note });
    ASSERT_TRUE(waitUntil([&] { return publications.size() == 2; }));
    EXPECT_EQ(publications[1], 0);
    EXPECT_EQ(todayCount.count(), 1);
    EXPECT_EQ(openCount.count(), 1);

    // The later task moves to today: today and the open list change, the tags do not.
    mirvo::test::writeFile(note, "- [ ] today >2026-07-13\n- [ ] later >2026-07-13\n#tag\n");
    refresh.refreshPlanning({}, QSet<QString> { note });
    ASSERT_TRUE(waitUntil([&] { return publications.size() == 3; }));
    EXPECT_EQ(todayCount.count(), 2);
    EXPECT_EQ(openCount.count(), 2);
    EXPECT_EQ(tagsCount.count(), 1);
    EXPECT_EQ(tasks.today().size(), 2);
}

TEST_F(PlanningRefreshTest, OneNoteChangedAmongManyPublishesWhatAFullBuildGives)
{
    QTemporaryDir dir;
    // Spreads 30 notes over three folders with four topic and five person tags. Note 10 falls into
    // Sub1 (10 % 3) and starts with #thema-2 (10 % 4) and @person-0 (10 % 5), tags it shares with
    // other notes, so a patch has to adjust counts and not just add or drop tags.
    for (int i = 0; i < 30; ++i)
        vaultWith(dir, QString("Sub%1/Note %2.md").arg(i % 3).arg(i, 2, 10, QChar('0')),
            "Text #thema-" + QByteArray::number(i % 4) + " @person-" + QByteArray::number(i % 5) + "\n");
    const QString note = dir.filePath("Sub1/Note 10.md");
    roots = { Vault(dir.path()) };
    mirvo::test::SignalCounter notesCount(&results, &IndexResults::allNotesChanged);
    refresh.refreshPlanning();
    ASSERT_TRUE(waitUntil([&] { return publications.size() == 1; }));

    // Each step builds on the one before: patches over patches.
    const QList<QByteArray> steps { "Text #thema-1 @person-0\nNeu #tipp\n",
        "Text #thema-1 @person-0\nNeu #tipps\n", "Text #thema-1 @person-0\n",
        "---\nemoji: x\n---\nText #thema-2 [[Note 03]]\n", "Text\n" };
    for (const QByteArray &text : steps) {
        const int signalsBefore = notesCount.count();
        mirvo::test::writeFile(note, text);
        // A date of its own, as a save a moment later gives it.
        QFile file(note);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The offset grows with the publications, from 1 second in the first step to 5 in the
        // last, so no two steps share a date even when they run within the same moment. The file
        // has to be open for its time to be set.
        file.setFileTime(
            QDateTime::currentDateTimeUtc().addSecs(publications.size()), QFile::FileModificationTime);
        file.close();
        const qsizetype published = publications.size();
        refresh.refreshPlanning({}, QSet<QString> { note });
        ASSERT_TRUE(waitUntil([&] { return publications.size() == published + 1; }));
        EXPECT_EQ(notesCount.count(), signalsBefore + 1) << text.constData();
        // A full build over the same folder serves as the reference. Whatever the patches left
        // behind, such as a tag whose count fell to zero, would show up as a difference here.
        const IndexSnapshot fresh = IndexSnapshot::build(roots, "2026-07-13", std::nullopt);
        EXPECT_EQ(results.allNotes(), fresh.notes) << text.constData();
        EXPECT_EQ(results.hashTags(), fresh.hashTags) << text.constData();
        EXPECT_EQ(results.mentionTags(), fresh.mentionTags) << text.constData();
        EXPECT_EQ(results.tagFiles(), fresh.tagFiles) << text.constData();
        EXPECT_EQ(results.noteEmojis(), fresh.emojis) << text.constData();
        for (const NoteMeta &n : fresh.notes) {
            // The lookup by path must agree with the list for each note, not only for the changed
            // one.
            const NoteMeta *found = results.noteOf(n.url);
            ASSERT_TRUE(found) << qPrintable(n.url);
            EXPECT_EQ(*found, n) << text.constData();
        }
    }
}

TEST(IndexResultsTest, FindsTheFirstNoteOfAPathThroughReplacementsAndPatches)
{
    // The day is what tells two entries with the same path apart in the checks below.
    const auto meta = [](const char *url, int day) {
        NoteMeta m;
        m.url = QString::fromUtf8(url);
        m.name = m.url;
        m.modified = QDateTime(QDate(2026, 7, day), QTime(9, 0), QTimeZone::utc());
        return m;
    };
    IndexResults results;
    EXPECT_FALSE(results.noteOf("/v/a.md"));
    // Twice the same path (two vaults over one folder): the first one counts.
    results.setAllNotes({ meta("/v/a.md", 1), meta("/v/b.md", 2), meta("/v/a.md", 3) });
    ASSERT_TRUE(results.noteOf("/v/a.md"));
    EXPECT_EQ(results.noteOf("/v/a.md")->modified, meta("/v/a.md", 1).modified);

    struct Step
    {
        const char *name;
        // Pairs of a place in the list and the note that replaces the one there.
        QList<std::pair<qsizetype, NoteMeta>> patch;
        const char *url;
        int day; // 0: not found
    };
    // The patches add up, so the order of the steps matters. The list starts as a1, b2, a3 and
    // becomes a1, b5, a3, then c6, b5, a3, where a lookup of a.md must move on to the entry of day
    // 3, and finally c6, b5, d7, where a.md is gone.
    const Step steps[] = {
        { "a newer date at the place", { { 1, meta("/v/b.md", 5) } }, "/v/b.md", 5 },
        { "another note at the first place", { { 0, meta("/v/c.md", 6) } }, "/v/c.md", 6 },
        { "the path's later place is then its first", {}, "/v/a.md", 3 },
        { "a path gone from every place", { { 2, meta("/v/d.md", 7) } }, "/v/a.md", 0 },
    };
    for (const Step &step : steps) {
        // A step without a patch only looks up, to check another path after the patch before it.
        if (!step.patch.isEmpty())
            results.patchAllNotes(step.patch);
        const NoteMeta *found = results.noteOf(QString::fromUtf8(step.url));
        ASSERT_EQ(found != nullptr, step.day != 0) << step.name;
        if (found) {
            EXPECT_EQ(found->modified, meta(step.url, step.day).modified) << step.name;
        }
    }
}

TEST(IndexSnapshotTest, SplitsTasksByDateAndDropsRepeatedNoteLinks)
{
    VaultFileCache::clearForTesting();
    QTemporaryDir dir;
    // The front matter makes the note itself a task, which the bare link in List.md then repeats.
    mirvo::test::writeFile(dir.filePath("Review.md"), "---\ntyp: aufgabe\nstatus: offen\n---\n");
    mirvo::test::writeFile(dir.filePath("List.md"),
        "- [ ] [[Review]]\n"
        "- [ ] [[Review]] today >2026-07-13\n"
        "- [x] done >2026-07-12\n"
        "- [ ] late >2026-07-01\n"
        "- [ ] soon >2026-07-14\n");
    const IndexSnapshot s = IndexSnapshot::build({ Vault(dir.path()) }, "2026-07-13", std::nullopt);
    QStringList all;
    for (const VaultTask &t : s.tasks)
        all << t.title;
    // The line that is nothing but the link is left out of the task list, while the inbox below
    // still has the title. A link followed by more text counts as a task of its own.
    EXPECT_FALSE(all.contains("[[Review]]"));
    EXPECT_TRUE(all.contains("[[Review]] today"));
    EXPECT_TRUE(all.contains("done"));
    auto titles = [](const TaskRefList &list) {
        QStringList out;
        for (const VaultTask &t : list)
            out << t.title;
        return out;
    };
    // Measured against 2026-07-13: the 13th is today and the 1st is overdue. The task of the 12th
    // is past as well, but it is done and so does not appear as overdue.
    EXPECT_EQ(titles(s.today), QStringList { "[[Review]] today" });
    EXPECT_EQ(titles(s.overdue), QStringList { "late" });
    EXPECT_TRUE(titles(s.inbox).contains("[[Review]]"));
    EXPECT_TRUE(titles(s.open).contains("soon"));
    EXPECT_FALSE(titles(s.open).contains("done"));
}

TEST(IndexSnapshotTest, FirstVaultWinsAnEventKeyAndTagsAddUp)
{
    VaultFileCache::clearForTesting();
    QTemporaryDir a;
    QTemporaryDir b;
    mirvo::test::writeFile(a.filePath("M.md"), "<!-- evtnote:K1 -->\n#xx #yy\n");
    mirvo::test::writeFile(b.filePath("N.md"), "<!-- evtnote:K1 -->\n#xx\n");
    const IndexSnapshot s
        = IndexSnapshot::build({ Vault(a.path()), Vault(b.path()) }, "2026-07-13", std::nullopt);
    // Both notes carry K1, and the vault given first decides. The tags do not compete in this way:
    // #xx is counted once in each vault, which gives 2 and two files.
    EXPECT_EQ(s.eventNotes.value("K1"), a.filePath("M.md"));
    EXPECT_EQ(s.hashTags, (QList<TagCount> { { "#xx", 2 }, { "#yy", 1 } }));
    EXPECT_EQ(s.tagFiles.value("#xx").size(), 2);
}

} // namespace
