/*
 * Makes real changes in a folder tree under a temporary home and checks which paths and flags
 * RecursiveWatcher reports for them. Recorder gathers the batches of the changed signal, and its
 * waitFor() runs the event loop until the wanted flags have arrived. A test's starting files are
 * written before the watcher is constructed, because changes from before that point are not
 * reported. Where no loop runs, deliverPending() hands over what has happened so far, and
 * takeChanges() returns it as paths relative to the root.
 */
#include "platform/fswatch/RecursiveWatcher.h"

#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <gtest/gtest.h>

using namespace mirvo::platform;
using mirvo::test::TempHome;
using mirvo::test::writeFile;

namespace {

// Collects the batches of a watcher and runs the event loop until a wanted event arrives.
class Recorder
{
public:
    explicit Recorder(RecursiveWatcher &watcher)
    {
        QObject::connect(&watcher, &RecursiveWatcher::changed, &m_context,
            [this](const FileEventBatch &batch) { batches.append(batch); });
    }

    // The flags of the path, once reported with all of `wanted` set; 0 when the deadline passes.
    quint32 waitFor(const QString &path, quint32 wanted, int ms = 5000)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            // The check comes before the loop runs, so flags that were already collected return at
            // once. The test for 0 matters when `wanted` is 0, which even an unreported path would
            // otherwise satisfy.
            if (const quint32 f = flagsOf(path); (f & wanted) == wanted && f != 0)
                return f;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        return 0;
    }
    // Joins the flags of the path over all batches so far, so the bits need not come from one
    // event: ItemCreated in one batch and ItemModified in a later one satisfy a wait for both. 0
    // means the path was not reported with any flag.
    quint32 flagsOf(const QString &path) const
    {
        quint32 flags = 0;
        for (const auto &b : batches) {
            for (const FileEvent &e : b) {
                if (e.path == path)
                    flags |= e.flags;
            }
        }
        return flags;
    }

    // In order of arrival and never cleared, so flags from early in a test still count later in
    // it.
    QList<FileEventBatch> batches;

private:
    // Declared after `batches` and so destroyed before it, which ends the connection while the
    // list still exists.
    QObject m_context;
};

// The watched root is the folder "v" inside the temporary home, not the home itself, so that a
// test can rename the root or name a missing folder beside it.
class Watching : public ::testing::Test
{
protected:
    QString path(const QString &relative) const { return home.filePath(QStringLiteral("v/") + relative); }
    QString root() const { return home.filePath(QStringLiteral("v")); }
    void SetUp() override { QDir().mkpath(root()); }

    TempHome home;
};

} // namespace

TEST_F(Watching, ReportsADeepChangeWithItsFullPath)
{
    // The file exists before the watcher starts, so the second write is a modification and not a
    // creation.
    writeFile(path(QStringLiteral("a/b/c/d/n.md")), "x");
    RecursiveWatcher watcher(root(), 50);
    ASSERT_TRUE(watcher.isActive());
    Recorder rec(watcher);
    writeFile(path(QStringLiteral("a/b/c/d/n.md")), "changed");
    EXPECT_TRUE(
        rec.waitFor(path(QStringLiteral("a/b/c/d/n.md")), FileEvent::ItemModified | FileEvent::ItemIsFile));
}

TEST_F(Watching, ReportsANewFolderAndTheFilesInsideIt)
{
    RecursiveWatcher watcher(root(), 50);
    Recorder rec(watcher);
    // Written right after the folder appears, possibly before its watch is in place.
    writeFile(path(QStringLiteral("new/deeper/n.md")), "x");
    EXPECT_TRUE(rec.waitFor(path(QStringLiteral("new")), FileEvent::ItemCreated | FileEvent::ItemIsDir));
    EXPECT_TRUE(
        rec.waitFor(path(QStringLiteral("new/deeper/n.md")), FileEvent::ItemCreated | FileEvent::ItemIsFile));
    // Both folders are known by now, so this file can only be reported if a watch was placed on
    // the new inner folder.
    writeFile(path(QStringLiteral("new/deeper/later.md")), "x");
    EXPECT_TRUE(rec.waitFor(path(QStringLiteral("new/deeper/later.md")), FileEvent::ItemCreated));
}

TEST_F(Watching, ReportsAnAtomicSaveAsARename)
{
    writeFile(path(QStringLiteral("n.md")), "x");
    RecursiveWatcher watcher(root(), 50);
    Recorder rec(watcher);
    // QSaveFile writes to a temporary file in the same folder and commit() renames it over the
    // note, so the note's own path sees a rename and not a write.
    QSaveFile save(path(QStringLiteral("n.md")));
    ASSERT_TRUE(save.open(QIODevice::WriteOnly));
    save.write("saved");
    ASSERT_TRUE(save.commit());
    EXPECT_TRUE(rec.waitFor(path(QStringLiteral("n.md")), FileEvent::ItemRenamed | FileEvent::ItemIsFile));
}

TEST_F(Watching, FollowsAFolderMovedWithinTheTree)
{
    writeFile(path(QStringLiteral("old/n.md")), "x");
    RecursiveWatcher watcher(root(), 50);
    Recorder rec(watcher);
    ASSERT_TRUE(QDir().rename(path(QStringLiteral("old")), path(QStringLiteral("moved"))));
    EXPECT_TRUE(rec.waitFor(path(QStringLiteral("moved")), FileEvent::ItemRenamed | FileEvent::ItemIsDir));
    writeFile(path(QStringLiteral("moved/n.md")), "changed");
    EXPECT_TRUE(rec.waitFor(path(QStringLiteral("moved/n.md")), FileEvent::ItemModified));
    // Catches a watcher that goes on naming changes by the folder's former place after the move.
    EXPECT_EQ(rec.flagsOf(path(QStringLiteral("old/n.md"))), 0u);
}

TEST_F(Watching, GathersChangesIntoOneBatchAndReportsNothingFromBefore)
{
    writeFile(path(QStringLiteral("before.md")), "x");
    // The latency must outlast the three writes below; a short one could split them into several
    // batches and break the count.
    RecursiveWatcher watcher(root(), 300);
    Recorder rec(watcher);
    for (const char *name : { "1.md", "2.md", "3.md" })
        writeFile(path(QString::fromUtf8(name)), "x");
    ASSERT_TRUE(rec.waitFor(path(QStringLiteral("3.md")), FileEvent::ItemCreated));
    ASSERT_EQ(rec.batches.size(), 1);
    EXPECT_TRUE(rec.flagsOf(path(QStringLiteral("1.md"))) & FileEvent::ItemCreated);
    EXPECT_TRUE(rec.flagsOf(path(QStringLiteral("2.md"))) & FileEvent::ItemModified);
    // Written before the watcher was constructed, so it must not turn up in the batch.
    EXPECT_EQ(rec.flagsOf(path(QStringLiteral("before.md"))), 0u);
}

TEST_F(Watching, SaysWhenTheRootGoesAway)
{
    RecursiveWatcher watcher(root(), 50);
    Recorder rec(watcher);
    // The new name lies beside the root, outside the watched tree, so the event carries the root's
    // old path.
    ASSERT_TRUE(QDir().rename(root(), home.filePath(QStringLiteral("elsewhere"))));
    EXPECT_TRUE(rec.waitFor(root(), FileEvent::RootChanged));
}

TEST_F(Watching, AMissingFolderGivesASilentWatcher)
{
    RecursiveWatcher watcher(home.filePath(QStringLiteral("missing")), 50);
    EXPECT_FALSE(watcher.isActive());
}

// A caller that runs no event loop asks for what happened so far and gets it at once, however
// long the latency.
TEST_F(Watching, DeliversWhatHappenedBeforeTheAskAtOnce)
{
    writeFile(path(QStringLiteral("sub/n.md")), "x");
    // An hour in milliseconds, so the latency cannot run out during the test and whatever arrives
    // comes from deliverPending().
    RecursiveWatcher watcher(root(), 60 * 60 * 1000);
    Recorder rec(watcher);
    watcher.deliverPending();
    // The file written before the watcher existed does not count as pending.
    EXPECT_TRUE(rec.batches.isEmpty());

    writeFile(path(QStringLiteral("sub/n.md")), "changed");
    watcher.deliverPending();
    // No event loop ran in between: the batch has reached the recorder by the time
    // deliverPending() returns.
    EXPECT_TRUE(rec.flagsOf(path(QStringLiteral("sub/n.md"))) & FileEvent::ItemModified);
}

TEST_F(Watching, TellsWhetherASymbolicLinkLiesInTheTree)
{
    writeFile(path(QStringLiteral("a/n.md")), "x");
    EXPECT_FALSE(RecursiveWatcher(root(), 50).sawSymbolicLinks());
    QDir().mkpath(path(QStringLiteral("a/b")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("a/n.md")), path(QStringLiteral("a/b/link.md"))));
    // A second watcher is constructed because the link has to be in the tree when it starts; the
    // link lies two folders down, so looking at the root alone would miss it.
    EXPECT_TRUE(RecursiveWatcher(root(), 50).sawSymbolicLinks());
}

// What takeChanges() tells a reader on another thread: nothing for sure before its first call,
// then the paths changed since the last call, relative to the root, and only once the kernel's
// queue has been read; folders it does not enter are named every time.
TEST_F(Watching, TakeChangesNamesWhatChangedSinceTheLastCall)
{
    writeFile(path(QStringLiteral("a/n.md")), "x");
    writeFile(path(QStringLiteral("skip/m.md")), "x");
    // The third argument names the folders that are not entered, relative to the root; they come
    // back in `unwatched`.
    RecursiveWatcher watcher(root(), 50, { QStringLiteral("skip") });
    ASSERT_TRUE(watcher.isActive());
    const RecursiveWatcher::Changes first = watcher.takeChanges();
    EXPECT_FALSE(first.exact);
    EXPECT_EQ(first.unwatched, QSet<QString> { QStringLiteral("skip") });

    writeFile(path(QStringLiteral("a/n.md")), "changed");
    writeFile(path(QStringLiteral("neu/tief/o.md")), "x");
    // takeChanges() does not read the kernel's queue itself, so with the two writes above still in
    // it the answer cannot be exact.
    EXPECT_FALSE(watcher.takeChanges().exact) << "events still in the kernel's queue";
    writeFile(path(QStringLiteral("a/n.md")), "again");
    watcher.deliverPending();
    const RecursiveWatcher::Changes seen = watcher.takeChanges();
    EXPECT_TRUE(seen.exact);
    EXPECT_TRUE(seen.paths.contains(QStringLiteral("a/n.md")));
    // Created before the inexact call above, yet still named here: events waiting in the queue are
    // not lost by that call. The new folder is listed as well as the file inside it.
    EXPECT_TRUE(seen.paths.contains(QStringLiteral("neu")));
    EXPECT_TRUE(seen.paths.contains(QStringLiteral("neu/tief/o.md")));

    const RecursiveWatcher::Changes quiet = watcher.takeChanges();
    EXPECT_TRUE(quiet.exact);
    // The call before took the paths with it; exact and empty together mean that nothing has
    // changed.
    EXPECT_TRUE(quiet.paths.isEmpty());

    // A link appearing later: what changes behind it would go unseen.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("a/n.md")), path(QStringLiteral("verweis.md"))));
    watcher.deliverPending();
    // The queue has been read this time, so it is the link alone that makes the answer inexact.
    EXPECT_FALSE(watcher.takeChanges().exact);
}
