#include "UiRig.h"

#include "ui/icons/ItemIcon.h"
#include "ui/shell/PanePorts.h"
#include "ui/sidebar/SidebarList.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

struct BadgeRow
{
    const char *name;
    const char *vault; // below HOME
    const char *marker; // a file a sync client leaves at the top of its folder, below HOME; or ""
    const char *label; // the tooltip of the vault's header
    const char *symbol; // the header's icon
};

class VaultHeaderBadge : public ::testing::TestWithParam<BadgeRow>
{
};

// The sync clients of Linux keep their folders under names of their own in the home folder; a
// vault in one of them is a cloud vault of that provider.
TEST_P(VaultHeaderBadge, NamesTheSyncClientOfTheVaultsFolder)
{
    const BadgeRow &p = GetParam();
    test::UiRig rig;
    const QString root = rig.home.filePath(QString::fromUtf8(p.vault));
    rig.home.write(QString::fromUtf8(p.vault) + "/Notiz.md", "# Notiz\n");
    if (*p.marker)
        rig.home.write(QString::fromUtf8(p.marker), "");
    Config c = rig.config();
    c.vaultPath = root;
    (*c.vaults)[0].path = root;
    rig.start(c);
    SidebarList list(sidebarPortsOf(*rig.state));

    const QModelIndex header = list.model()->index(0, 0, list.model()->index(2, 0));
    ASSERT_TRUE(SidebarList::vaultIdOf(header));
    EXPECT_EQ(header.data(Qt::ToolTipRole).toString(), QString::fromUtf8(p.label));
    const QImage expected = QIcon(ItemIcon::pixmap(QString::fromUtf8(p.symbol),
                                      ItemIcon::secondary(list.palette()), list.palette(), list.font(), 16))
                                .pixmap(16)
                                .toImage();
    EXPECT_EQ(header.data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage(), expected);
}

INSTANTIATE_TEST_SUITE_P(Providers, VaultHeaderBadge,
    ::testing::Values(BadgeRow { "dropbox", "Dropbox/Notizen", "", "Cloud · Dropbox", "icloud.fill" },
        BadgeRow { "dropboxTeamAccount", "Dropbox (Firma)/Notizen", "", "Cloud · Dropbox", "icloud.fill" },
        BadgeRow { "nextcloud", "Nextcloud/Notizen", "", "Cloud · Nextcloud", "icloud.fill" },
        BadgeRow { "nextcloudSecondAccount", "Nextcloud2/Notizen", "", "Cloud · Nextcloud", "icloud.fill" },
        BadgeRow { "owncloud", "ownCloud/Notizen", "", "Cloud · ownCloud", "icloud.fill" },
        BadgeRow { "syncthingDefault", "Sync/Notizen", "", "Cloud · Syncthing", "icloud.fill" },
        BadgeRow { "syncthingByMarker", "Geteilt/Notizen", "Geteilt/.stfolder/.keep", "Cloud · Syncthing",
            "icloud.fill" },
        BadgeRow { "plainFolder", "Notizen", "", "Privat", "lock.fill" }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace mirvo
