/*
 * Checks how a vault folder is listed, how paths are shortened against its root, and whether a
 * folder can be reached within a time limit. The listings read files in a temporary home and are
 * mostly compared as sorted relative paths, whereas the path rules work on names that need not
 * exist. The time limit is tried with a probe that blocks until the test opens a gate.
 */
#include "core/vault/Vault.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace mirvo;
using mirvo::test::TempHome;

namespace {

QStringList relativeListing(const QString &root, const QSet<QString> &extensions)
{
    const auto listed = Vault::files(root, extensions);
    // A failed listing becomes one placeholder entry, so that it cannot be mistaken for a folder
    // without matching files.
    if (!listed)
        return { QStringLiteral("<none>") };
    const Vault vault(root);
    QStringList out;
    for (const auto &f : *listed)
        out.append(vault.relativePath(f.path));
    // The order of a directory depends on the file system. Sorting goes by character code, so
    // `Sub/Deep/b.MD` comes before `a.md`.
    out.sort();
    return out;
}

} // namespace

TEST(VaultFiles, ListsNotesAtAnyDepthAndSkipsToolAndHiddenFolders)
{
    TempHome home;
    const QString root = home.filePath(QStringLiteral("v"));
    // `b.MD` shows that the extension is matched in either case, and `node_modules.md` that a note
    // may share the name of a skipped folder.
    for (const char *rel : { "v/a.md", "v/Sub/Deep/b.MD", "v/node_modules/pkg/readme.md",
             "v/sub/node_modules.md", "v/.obsidian/workspace.md", "v/.trash/old.md", "v/.git/x.md",
             "v/.hidden/y.md", "v/.dot.md", "v/Sub/picture.png", "v/Sub/plain" })
        home.write(QString::fromUtf8(rel), "x\n");
    // A folder named like a note is listed and entered.
    home.write(QStringLiteral("v/Folder.md/inner.md"), "x\n");

    EXPECT_EQ(relativeListing(root, { QStringLiteral("md") }),
        (QStringList { "Folder.md", "Folder.md/inner.md", "Sub/Deep/b.MD", "a.md", "sub/node_modules.md" }));
    // The five entries above and `Sub/picture.png`; `Sub/plain` has no extension and stays out.
    EXPECT_EQ(relativeListing(root, { QStringLiteral("png"), QStringLiteral("md") }).size(), 6);
}

TEST(VaultFiles, ListingCarriesModificationDatesAndFailsForMissingFolder)
{
    TempHome home;
    const QString note = home.write(QStringLiteral("v/n.md"), "x\n");
    QFile f(note);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC).addMSecs(123);
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    f.close();

    const auto listed = Vault::files(home.filePath(QStringLiteral("v")), { QStringLiteral("md") });
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1);
    ASSERT_TRUE(listed->front().modified);
    // The listing gives nanoseconds since 1970, hence the factor of a million. The 123
    // milliseconds show that the fraction of a second is kept.
    EXPECT_EQ(*listed->front().modified, when.toMSecsSinceEpoch() * 1'000'000);

    EXPECT_FALSE(Vault::files(home.filePath(QStringLiteral("missing")), { QStringLiteral("md") }));
}

TEST(VaultFiles, LinkCyclesAreNotFollowed)
{
    TempHome home;
    home.write(QStringLiteral("v/a/n.md"), "x\n");
    // The link leads from `v/a` back to `v`; following it would list the same note again as
    // `a/loop/a/n.md`, and so on.
    ASSERT_TRUE(QFile::link(home.filePath(QStringLiteral("v")), home.filePath(QStringLiteral("v/a/loop"))));
    EXPECT_EQ(relativeListing(home.filePath(QStringLiteral("v")), { QStringLiteral("md") }),
        QStringList { "a/n.md" });
}

struct RelativeCase
{
    const char *name;
    const char *root;
    const char *file;
    const char *expected;
};

class VaultRelativePath : public ::testing::TestWithParam<RelativeCase>
{
};

TEST_P(VaultRelativePath, IsTakenAgainstTheCleanedRoot)
{
    const RelativeCase &c = GetParam();
    EXPECT_EQ(Vault(QString::fromUtf8(c.root)).relativePath(QString::fromUtf8(c.file)),
        QString::fromUtf8(c.expected));
}

// A file outside the root, and the root itself, come back as whole paths. In `DotDotComponents`
// the root becomes `/v/Notes` and the file `/v/Notes/a.md`, which leaves `a.md`.
INSTANTIATE_TEST_SUITE_P(Cases, VaultRelativePath,
    ::testing::Values(RelativeCase { "InRoot", "/v/Notes", "/v/Notes/a.md", "a.md" },
        RelativeCase { "InSubfolder", "/v/Notes", "/v/Notes/Sub/a.md", "Sub/a.md" },
        RelativeCase { "SiblingWithSamePrefix", "/v/Notes", "/v/Notes2/a.md", "/v/Notes2/a.md" },
        RelativeCase { "DotDotComponents", "/v/x/../Notes/", "/v/Notes/./Sub/../a.md", "a.md" },
        RelativeCase { "TheRootItself", "/v/Notes", "/v/Notes", "/v/Notes" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(VaultReachability, AnswersForFoldersFilesAndHome)
{
    TempHome home;
    const QString file = home.write(QStringLiteral("f.md"), "x");
    EXPECT_TRUE(Vault::isReachableDirectory(home.path(), 2));
    EXPECT_TRUE(Vault::isReachableDirectory(QStringLiteral("~"), 2));
    EXPECT_FALSE(Vault::isReachableDirectory(file, 2));
    EXPECT_FALSE(Vault::isReachableDirectory(home.filePath(QStringLiteral("missing")), 2));
}

TEST(VaultReachability, AHungCheckGivesFalseAfterTheTimeout)
{
    struct Gate
    {
        std::mutex m;
        std::condition_variable cv;
        bool open = false;
    };
    // The probe holds its own reference to the gate, because it may still be waiting when the
    // check has timed out and the test returns.
    auto gate = std::make_shared<Gate>();
    Vault::setReachabilityProbeForTesting([gate](const QString &) {
        std::unique_lock lock(gate->m);
        gate->cv.wait(lock, [&] { return gate->open; });
        return true;
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(Vault::isReachableDirectory(QStringLiteral("/"), 0.2));
    const auto waited = std::chrono::steady_clock::now() - started;
    // Allows ten milliseconds below the 200 asked for; the upper limit shows that the call did not
    // wait for the probe to end.
    EXPECT_GE(waited, std::chrono::milliseconds(190));
    EXPECT_LT(waited, std::chrono::seconds(2));
    Vault::setReachabilityProbeForTesting({});
    {
        // Lets the blocked probe finish. The flag changes under the lock, as otherwise the probe
        // could test it, miss the notification and sleep on.
        std::lock_guard lock(gate->m);
        gate->open = true;
    }
    gate->cv.notify_all();
}
