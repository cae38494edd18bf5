/*
 * Checks how the list of vaults changes and that the changes land in the config file. The tests
 * act through AppState::vaultList() and then compare either the running config or what saved()
 * reads back from disk. The order of the list matters: its first entry is the primary vault.
 */
#include "StateRig.h"

#include "core/appstate/VaultList.h"
#include "core/appstate/VaultRuntimes.h"
#include "core/vault/Vault.h"

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::StateRig;

namespace {

QStringList paths(const QList<VaultConfig> &list)
{
    QStringList out;
    for (const VaultConfig &v : list)
        out << v.path;
    return out;
}

class VaultListTest : public ::testing::Test
{
protected:
    // EXPECT is used because ASSERT cannot stand in a function that returns a value; a missing
    // file fails the test and gives an empty Config.
    Config saved() const
    {
        const auto c = Config::read();
        EXPECT_TRUE(c);
        return c.value_or(Config());
    }
};

TEST_F(VaultListTest, AddsAFolderOnceByItsExactPath)
{
    StateRig rig({ "A" });
    AppState &state = rig.start();
    QDir().mkpath(rig.home.filePath("B"));
    // "~" is replaced by the home folder, so the next call names the same path and adds nothing:
    // two vaults in all.
    state.vaultList().addVault("~/B");
    state.vaultList().addVault(rig.home.filePath("B"));
    EXPECT_EQ(paths(*saved().vaults), (QStringList { rig.vaults[0], rig.home.filePath("B") }));
    EXPECT_EQ(saved().vaults->at(1).name, "B");
    EXPECT_EQ(state.vaults().list().size(), 2);
    // Paths are compared as text, so the slash at the end makes this a third entry.
    state.vaultList().addVault(rig.home.filePath("B") + "/");
    EXPECT_EQ(saved().vaults->size(), 3);
}

TEST_F(VaultListTest, AddingToADerivedListWritesTheWholeListAndDropsTheSharedKeys)
{
    StateRig rig({ "A", "Shared", "C" });
    // This config has no vault list, only the older keys, and the list is derived from them.
    // Adding C has to write A and Shared out as well, or they would be lost with the keys.
    Config config;
    config.vaultPath = rig.vaults[0];
    config.sharedVaultPath = rig.vaults[1];
    config.manualSharedPaths = QStringList { rig.vaults[1] };
    AppState &state = rig.start(config);
    state.vaultList().addVault(rig.vaults[2]);
    const Config file = saved();
    EXPECT_EQ(paths(*file.vaults), rig.vaults);
    EXPECT_EQ(file.vaultPath, rig.vaults[0]);
    EXPECT_FALSE(file.sharedVaultPath);
    EXPECT_FALSE(file.manualSharedPaths);
}

TEST_F(VaultListTest, TheLastVaultStaysAndRemovingTheFirstMakesTheNextPrimary)
{
    StateRig one({ "A" });
    AppState &single = one.start();
    single.vaultList().removeVault(single.config().vaults->first().id);
    EXPECT_EQ(single.config().vaults->size(), 1);
    // The refused removal does not even write the config; start() alone had not written one
    // either.
    EXPECT_FALSE(QFileInfo::exists(Config::path()));

    StateRig rig({ "A", "B" });
    AppState &state = rig.start();
    // Makes sure that the first index run filled the cache, or its being empty later would prove
    // nothing.
    ASSERT_TRUE(VaultFileCache::snapshot(rig.vaults[0]).index);
    state.vaultList().removeVault(state.config().vaults->first().id);
    rig.settle();
    // The removed vault's cache was dropped on the index worker, before the refresh that followed.
    EXPECT_FALSE(VaultFileCache::snapshot(rig.vaults[0]).index);
    EXPECT_TRUE(VaultFileCache::snapshot(rig.vaults[1]).index);
    EXPECT_EQ(paths(*saved().vaults), QStringList { rig.vaults[1] });
    // vaultPath has to follow the new first entry.
    EXPECT_EQ(saved().vaultPath, rig.vaults[1]);
    EXPECT_EQ(state.vault().root(), rig.vaults[1]);
}

struct NameCase
{
    QString typed;
    QString stored;
};

class RenameVaultTest : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(RenameVaultTest, StoresTheNameWithoutBlanksAround)
{
    StateRig rig({ "A" });
    AppState &state = rig.start();
    state.vaultList().renameVault(state.config().vaults->first().id, GetParam().typed);
    EXPECT_EQ(state.config().vaults->first().name, GetParam().stored);
}

// A name of blanks only falls back to the folder's name, "A". Blanks and tabs are cut, but a line
// break is kept.
INSTANTIATE_TEST_SUITE_P(Rows, RenameVaultTest,
    ::testing::Values(
        NameCase { "  Work\t", "Work" }, NameCase { " \t ", "A" }, NameCase { "Work\n", "Work\n" }));

TEST_F(VaultListTest, IconAndColourAreSetAndCleared)
{
    StateRig rig({ "A" });
    AppState &state = rig.start();
    const QString id = state.config().vaults->first().id;
    state.vaultList().setVaultColor(id, QString("FF8800"));
    state.vaultList().setVaultIcon(id, QString("star"));
    EXPECT_EQ(saved().vaults->first().color, QString("FF8800"));
    EXPECT_EQ(state.vaultList().vaultIcon(id), QString("star"));
    state.vaultList().setVaultColor(id, std::nullopt);
    EXPECT_FALSE(saved().vaults->first().color);
    // Looks at the raw text too: clearing has to remove the key, not store an empty value.
    EXPECT_FALSE(mirvo::test::readFile(Config::path()).contains("\"color\""));
    EXPECT_FALSE(state.vaultList().vaultIcon("no such id"));
}

TEST_F(VaultListTest, TheVaultOfAFileIsTheFirstWhoseFolderHoldsIt)
{
    // Inner lies inside B, and B comes earlier in the list, so B is the answer for Inner's files.
    StateRig rig({ "A", "B", "B/Inner" });
    AppState &state = rig.start();
    VaultList &list = state.vaultList();
    EXPECT_EQ(list.vaultContaining(rig.vaults[1] + "/sub/x.md").root(), rig.vaults[1]);
    EXPECT_EQ(list.vaultContaining(rig.vaults[2] + "/x.md").root(), rig.vaults[1]);
    // A file outside the vaults falls back to the primary one. So does the path of B itself, since
    // a folder does not lie inside itself.
    EXPECT_EQ(list.vaultContaining(rig.home.filePath("Elsewhere/x.md")).root(), rig.vaults[0]);
    EXPECT_EQ(list.vaultContaining(rig.vaults[1]).root(), rig.vaults[0]);
}

} // namespace
