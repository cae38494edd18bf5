#include "mcp/MCPIndexCache.h"

#include "core/vault/VaultFileCache.h"
#include "platform/fswatch/LocalFileSystems.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <system_error>

using namespace mirvo;
using mirvo::test::TempHome;

namespace {

struct Change
{
    const char *name;
    friend void PrintTo(const Change &row, std::ostream *os) { *os << row.name; }
    const char *script; // run by another program in the vault folder
    QStringList titles; // the vault's task titles afterwards, sorted
};

enum class Way { watcher, fallback };

QStringList titles(const VaultIndex &index)
{
    QStringList out;
    for (const VaultTask &task : index.tasks())
        out << task.title;
    out.sort();
    return out;
}

} // namespace

class ChangedBetweenCalls : public testing::TestWithParam<std::tuple<Way, Change>>
{
protected:
    void SetUp() override
    {
        VaultFileCache::clearForTesting();
        m_root = m_home.filePath(QStringLiteral("vault"));
        m_home.write(QStringLiteral("vault/Sub/a.md"), "- [ ] Eins\n");
        m_home.write(QStringLiteral("vault/b.md"), "- [ ] Zwei\n");
        // A link makes the watcher blind to whatever lies behind it: such a vault is checked in
        // full on every call.
        if (std::get<Way>(GetParam()) == Way::fallback)
            ASSERT_TRUE(QFile::link(m_home.filePath(QStringLiteral("vault/Sub")),
                m_home.filePath(QStringLiteral("vault/Verweis"))));
        else if (!platform::isOnLocalFileSystems(m_root))
            GTEST_SKIP() << "temporary folders are not on a local file system here";
    }

    void runElsewhere(const char *script) const
    {
        QProcess shell;
        shell.setWorkingDirectory(m_root);
        shell.start(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QString::fromUtf8(script) });
        ASSERT_TRUE(shell.waitForFinished(10000));
        ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().constData();
    }

    TempHome m_home;
    QString m_root;
};

TEST_P(ChangedBetweenCalls, TheSecondCallSeesTheChange)
{
    const auto &[way, change] = GetParam();
    MCPIndexCache cache;
    EXPECT_EQ(titles(cache.index(m_root)), QStringList({ QStringLiteral("Eins"), QStringLiteral("Zwei") }));
    EXPECT_EQ(cache.lastAnswer(), MCPIndexCache::Answer::built);
    const quint64 first = cache.lastBuild();
    cache.settle();
    cache.index(m_root);
    EXPECT_EQ(cache.lastAnswer(),
        way == Way::watcher ? MCPIndexCache::Answer::reused : MCPIndexCache::Answer::built);
    EXPECT_EQ(cache.lastBuild(), first) << "nothing changed: answers made from the first build still hold";

    runElsewhere(change.script);
    EXPECT_EQ(titles(cache.index(m_root)), change.titles);
    EXPECT_EQ(cache.lastAnswer(), MCPIndexCache::Answer::built);
}

INSTANTIATE_TEST_SUITE_P(Rows, ChangedBetweenCalls,
    testing::Combine(testing::Values(Way::watcher, Way::fallback),
        testing::Values(Change { "noteRewritten", "printf -- '- [ ] Eins\\n- [ ] Drei\\n' > Sub/a.md",
                            { "Drei", "Eins", "Zwei" } },
            Change { "noteAppended", "printf -- '- [x] Vier\\n' >> b.md", { "Eins", "Vier", "Zwei" } },
            Change { "noteInANewFolder", "mkdir -p Neu/Tief && printf -- '- [ ] Fünf\\n' > Neu/Tief/c.md",
                { "Eins", "Fünf", "Zwei" } },
            Change { "noteRemoved", "rm Sub/a.md", { "Zwei" } },
            Change { "folderRenamedAway", "mv Sub .versteckt", { "Zwei" } },
            // A note that is a link counts only while it leads to a place in the vault.
            Change { "linkToANoteInside", "ln -s Sub/a.md auch.md", { "Eins", "Eins", "Zwei" } },
            Change { "linkToANoteOutside",
                "printf -- '- [ ] Geheim\\n' > ../draussen.md && ln -s ../draussen.md flucht.md",
                { "Eins", "Zwei" } },
            Change { "linkToNothingOutside", "ln -s ../fehlt.md weg.md", { "Eins", "Zwei" } },
            Change { "linkToAFolderOutside",
                "mkdir ../fern && printf -- '- [ ] Fern\\n' > ../fern/c.md && ln -s ../fern Fern.md && ln -s "
                "../fern Fern",
                { "Eins", "Zwei" } })),
    [](const testing::TestParamInfo<std::tuple<Way, Change>> &row) {
        return std::string(std::get<Way>(row.param) == Way::watcher ? "watcher_" : "fallback_")
            + std::get<Change>(row.param).name;
    });

// The first build is made before anything watches the vault; a change in that gap must not be
// hidden by the watcher started afterwards.
TEST(MCPIndexCache, SeesAChangeMadeBeforeTheWatcherStarted)
{
    TempHome home;
    VaultFileCache::clearForTesting();
    const QString note = home.write(QStringLiteral("vault/a.md"), "- [ ] Eins\n");
    const QString root = home.filePath(QStringLiteral("vault"));
    if (!platform::isOnLocalFileSystems(root))
        GTEST_SKIP() << "temporary folders are not on a local file system here";
    MCPIndexCache cache;
    cache.index(root);
    const quint64 first = cache.lastBuild();
    mirvo::test::writeFile(note, "- [ ] Eins\n- [ ] Zwei\n");
    cache.settle();
    EXPECT_EQ(titles(cache.index(root)), QStringList({ QStringLiteral("Eins"), QStringLiteral("Zwei") }));
    EXPECT_NE(cache.lastBuild(), first);
    // From then on the watcher vouches for it.
    cache.index(root);
    EXPECT_EQ(cache.lastAnswer(), MCPIndexCache::Answer::reused);
}

// Each vault has its own watcher: a change in one leaves the other's index in use.
TEST(MCPIndexCache, KeepsOneWatchPerVault)
{
    TempHome home;
    VaultFileCache::clearForTesting();
    home.write(QStringLiteral("a/n.md"), "- [ ] A\n");
    home.write(QStringLiteral("b/n.md"), "- [ ] B\n");
    const QString a = home.filePath(QStringLiteral("a"));
    const QString b = home.filePath(QStringLiteral("b"));
    if (!platform::isOnLocalFileSystems(a))
        GTEST_SKIP() << "temporary folders are not on a local file system here";
    MCPIndexCache cache;
    cache.index(a);
    cache.index(b);
    cache.settle();
    mirvo::test::writeFile(home.filePath(QStringLiteral("a/n.md")), "- [ ] A2\n");
    cache.index(b);
    EXPECT_EQ(cache.lastAnswer(), MCPIndexCache::Answer::reused);
    EXPECT_EQ(titles(cache.index(a)), QStringList { QStringLiteral("A2") });
    EXPECT_EQ(cache.lastAnswer(), MCPIndexCache::Answer::built);
}

// Written through a second hard link outside the vault, a note changes without an event in the
// vault's folders: such a vault gets the full check on every call.
TEST(MCPIndexCache, SeesANoteChangedThroughAnotherName)
{
    TempHome home;
    VaultFileCache::clearForTesting();
    const QString note = home.write(QStringLiteral("vault/a.md"), "- [ ] Eins\n");
    const QString elsewhere = home.filePath(QStringLiteral("anderswo.md"));
    std::error_code error;
    std::filesystem::create_hard_link(note.toStdString(), elsewhere.toStdString(), error);
    ASSERT_FALSE(error) << error.message();
    MCPIndexCache cache;
    const QString root = home.filePath(QStringLiteral("vault"));
    cache.index(root);
    cache.settle();
    cache.index(root);
    EXPECT_EQ(cache.lastAnswer(), MCPIndexCache::Answer::built);

    QFile file(elsewhere);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("- [ ] Zwei\n");
    file.close();
    EXPECT_EQ(titles(cache.index(root)), QStringList({ QStringLiteral("Eins"), QStringLiteral("Zwei") }));
}

// Where a link leads is asked anew at every build, not taken from the date of what it led to:
// turned to a file outside that has the same date and text, the link's note drops out.
TEST(MCPIndexCache, ALinkTurnedOutwardDropsOut)
{
    TempHome home;
    VaultFileCache::clearForTesting();
    const QString note = home.write(QStringLiteral("vault/b.md"), "- [ ] Zwei\n");
    const QString outside = home.write(QStringLiteral("draussen.md"), "- [ ] Zwei\n");
    const QString root = home.filePath(QStringLiteral("vault"));
    const QString link = root + QStringLiteral("/auch.md");
    ASSERT_TRUE(QFile::link(note, link));
    {
        QFile from(note);
        QFile to(outside);
        ASSERT_TRUE(from.open(QIODevice::ReadOnly) && to.open(QIODevice::ReadWrite));
        ASSERT_TRUE(to.setFileTime(
            from.fileTime(QFileDevice::FileModificationTime), QFileDevice::FileModificationTime));
    }
    MCPIndexCache cache;
    EXPECT_EQ(titles(cache.index(root)), QStringList({ QStringLiteral("Zwei"), QStringLiteral("Zwei") }));
    cache.settle();
    cache.index(root);

    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QFile::link(outside, link));
    EXPECT_EQ(titles(cache.index(root)), QStringList { QStringLiteral("Zwei") });
    EXPECT_EQ(cache.index(root).entries.size(), 1);
}
