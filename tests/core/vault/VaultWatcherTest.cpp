/*
 * Runs the watcher on real temporary folders and collects the batches it delivers. Each test
 * starts a watcher, changes files, and lets runUntil() process events until has() finds the
 * expected path. Where something must not be reported, a test first waits for a change that must
 * be, since a bare check would pass before any event had been handled.
 */
#include "core/vault/VaultWatcher.h"
#include "platform/io/AtomicWrite.h"

#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>

#include <gtest/gtest.h>

#include <memory>

using namespace mirvo;
using mirvo::test::TempHome;
using mirvo::test::writeFile;

namespace {

// Returns as soon as done() holds, so the time limit costs only a failing test. The last call
// counts what the final round of events brought in.
bool runUntil(const std::function<bool()> &done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (done())
            return true;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return done();
}

// All bits of flags must be set: 0x11000 satisfies 0x1000 | 0x10000, but 0x1000 alone does not.
// With flags 0 the path alone decides.
bool has(const QList<VaultWatcher::Change> &changes, const QString &path, quint32 flags)
{
    for (const auto &c : changes) {
        if (c.path == path && (c.flags & flags) == flags)
            return true;
    }
    return false;
}

} // namespace

TEST(VaultWatcher, ReportsChangesDeepDownWithTheFileEventBits)
{
    TempHome home;
    const QString root = home.filePath(QStringLiteral("v"));
    writeFile(root + QStringLiteral("/a/b/c/n.md"), "x");
    QList<VaultWatcher::Change> seen;
    VaultWatcher watcher(
        root, [&](const QList<VaultWatcher::Change> &batch) { seen.append(batch); }, 50);
    ASSERT_TRUE(watcher.isActive());
    writeFile(root + QStringLiteral("/a/b/c/n.md"), "changed");
    EXPECT_TRUE(runUntil([&] { return has(seen, root + QStringLiteral("/a/b/c/n.md"), 0x1000 | 0x10000); }));
}

TEST(VaultWatcher, ReleasingItStopsFurtherCalls)
{
    TempHome home;
    const QString root = home.filePath(QStringLiteral("v"));
    QDir().mkpath(root);
    int released = 0;
    auto first = std::make_unique<VaultWatcher>(
        root, [&](const QList<VaultWatcher::Change> &) { ++released; }, 50);
    // No events are processed between this write and the reset, so a report may still be pending
    // when the watcher goes.
    writeFile(root + QStringLiteral("/n.md"), "x");
    first.reset();

    QList<VaultWatcher::Change> seen;
    VaultWatcher second(
        root, [&](const QList<VaultWatcher::Change> &batch) { seen.append(batch); }, 50);
    // Seeing this file reported shows that events were processed after the first watcher's end;
    // only then does a count of zero mean anything.
    writeFile(root + QStringLiteral("/marker.md"), "x");
    ASSERT_TRUE(runUntil([&] { return has(seen, root + QStringLiteral("/marker.md"), 0x100); }));
    EXPECT_EQ(released, 0);
}

TEST(VaultWatcher, DoesNotEnterGitObjectsButSeesTheFolder)
{
    TempHome home;
    const QString root = home.filePath(QStringLiteral("v"));
    writeFile(root + QStringLiteral("/.git/objects/x"), "x");
    QList<VaultWatcher::Change> seen;
    VaultWatcher watcher(
        root, [&](const QList<VaultWatcher::Change> &batch) { seen.append(batch); }, 50);
    // Written before app.json, so that a report of it would be expected by the time app.json has
    // arrived.
    writeFile(root + QStringLiteral("/.git/objects/y"), "x");
    writeFile(root + QStringLiteral("/.obsidian/app.json"), "x");
    ASSERT_TRUE(runUntil([&] { return has(seen, root + QStringLiteral("/.obsidian/app.json"), 0x100); }));
    EXPECT_FALSE(has(seen, root + QStringLiteral("/.git/objects/y"), 0));
}

// A note replaced through the hidden temporary file of an atomic write is reported under its own
// name only.
TEST(VaultWatcher, TheTemporaryFileOfAWriteIsNotReported)
{
    TempHome home;
    const QString root = home.filePath(QStringLiteral("v"));
    const QString note = root + QStringLiteral("/n.md");
    writeFile(note, "x");
    QList<VaultWatcher::Change> seen;
    VaultWatcher watcher(
        root, [&](const QList<VaultWatcher::Change> &batch) { seen.append(batch); }, 50);
    ASSERT_TRUE(watcher.isActive());
    // An empty result means the write succeeded.
    ASSERT_FALSE(platform::AtomicWrite::write(note, "replaced").has_value());
    EXPECT_TRUE(runUntil([&] { return has(seen, note, 0); }));
    for (const VaultWatcher::Change &c : seen)
        EXPECT_EQ(c.path, note);
}
