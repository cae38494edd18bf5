#include "ContextRig.h"

#include "core/appstate/FileNode.h"
#include "core/appstate/ItemIcons.h"
#include "support/TestEnv.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::ContextRig;

namespace {

// The part built alone over a hand-made context, no AppState anywhere: it reads the configuration
// the context holds and hands every change to the owner as one whole new configuration, which the
// next change then starts from. Saving is the owner's job, never the part's.
TEST(ItemIconsAlone, ReadsTheContextsConfigurationAndHandsEachChangeToTheOwner)
{
    mirvo::test::TempHome home;
    ContextRig rig;
    rig.config.vaultPath = home.filePath("Vault");
    rig.config.liveRender = false;
    rig.config.itemIcons = Config::StringMap { { "Projects", "star" }, { "Inbox.md", "tray" } };
    const Config start = rig.config;
    ItemIcons icons(rig.context);
    const QString folder = home.filePath("Vault/Projects");
    EXPECT_EQ(icons.iconName(FileNode { folder, "Projects", true, QList<FileNode>() }), "star");

    icons.setColor(QString("#FF0000"), folder);
    icons.setIcon(std::nullopt, folder);

    ASSERT_EQ(rig.configRequests.size(), 2);
    Config coloured = start;
    coloured.itemColors = Config::StringMap { { "Projects", "#FF0000" } };
    EXPECT_EQ(rig.configRequests[0], coloured);
    Config plain = coloured;
    plain.itemIcons = Config::StringMap { { "Inbox.md", "tray" } };
    EXPECT_EQ(rig.configRequests[1], plain);
    EXPECT_EQ(icons.iconName(FileNode { folder, "Projects", true, QList<FileNode>() }), "folder");
    EXPECT_EQ(icons.colorHex(folder), QString("#FF0000"));
    EXPECT_FALSE(QFileInfo::exists(Config::path()));
}

} // namespace
