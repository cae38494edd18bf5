/*
 * Checks how a vault folder is labelled as private, cloud or shared, and which sync client it is
 * attributed to. serviceByPath() works on the path's text alone and gets the home passed in, so
 * its cases need no folders. detect() uses the real home and file system: it resolves the tilde,
 * looks for a marker folder, and combines the result with the manual shared flag.
 */
#include "core/sidebar/VaultBadge.h"
#include "support/TestEnv.h"

#include <QDir>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

struct PathRow
{
    const char *name;
    const char *relative; // below /home/anna, or absolute when it starts with "/"
    // No value means the path belongs to no known client.
    std::optional<QString> service;
};

class VaultBadgeByPath : public ::testing::TestWithParam<PathRow>
{
};

TEST_P(VaultBadgeByPath, NamesTheSyncClient)
{
    const QString home = QStringLiteral("/home/anna");
    const QString rel = QString::fromUtf8(GetParam().relative);
    // Relative rows are put below the home; absolute ones stay as they are, to reach places
    // outside it.
    const QString path = rel.startsWith(u'/') ? rel : home + u'/' + rel;
    EXPECT_EQ(VaultBadge::serviceByPath(path, home), GetParam().service);
}

// The first folder below the home decides, and its case counts. Additions such as a number or a
// bracketed team name are accepted, but Dropboxes is a different name and does not match. The same
// name deeper down or outside the home is ignored too; the mounted Google Drive is recognised
// although it lies outside.
INSTANTIATE_TEST_SUITE_P(Clients, VaultBadgeByPath,
    ::testing::Values(PathRow { "nextcloud", "Nextcloud/Notizen", "Nextcloud" },
        PathRow { "nextcloudSecondAccount", "Nextcloud2/Notizen", "Nextcloud" },
        PathRow { "nextcloudAccountName", "Nextcloud - anna@cloud.example/Notizen", "Nextcloud" },
        PathRow { "owncloud", "ownCloud/Notizen", "ownCloud" },
        PathRow { "dropbox", "Dropbox/Vault", "Dropbox" },
        PathRow { "dropboxTeam", "Dropbox (Firma)/Vault", "Dropbox" },
        PathRow { "pcloud", "pCloudDrive/Vault", "pCloud" }, PathRow { "mega", "MEGAsync/Vault", "MEGA" },
        PathRow { "megaShort", "MEGA/Vault", "MEGA" },
        PathRow { "syncthingDefault", "Sync/Notizen", "Syncthing" },
        PathRow { "onedrive", "OneDrive/Notes", "OneDrive" },
        PathRow { "googleDrive", "Google Drive/Notes", "Google Drive" },
        PathRow {
            "gvfsGoogle", "/run/user/1000/gvfs/google-drive:host=gmail.com,user=anna/Notes", "Google Drive" },
        PathRow { "theClientFolderItself", "Dropbox", "Dropbox" },
        PathRow { "plainFolder", "Notizen", std::nullopt },
        PathRow { "similarName", "Dropboxes/Vault", std::nullopt },
        PathRow { "otherCase", "dropbox/Vault", std::nullopt },
        PathRow { "deeperDown", "Documents/Dropbox/Vault", std::nullopt },
        PathRow { "outsideHome", "/srv/Dropbox/Vault", std::nullopt }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(VaultBadge, Labels)
{
    using K = VaultBadge::Kind;
    EXPECT_EQ((VaultBadge { K::local, std::nullopt }).label(), QStringLiteral("Privat"));
    // A local vault's label leaves the service out even if one is set; the other two kinds append
    // it after a dot.
    EXPECT_EQ((VaultBadge { K::local, "Dropbox" }).label(), QStringLiteral("Privat"));
    EXPECT_EQ((VaultBadge { K::cloud, std::nullopt }).label(), QStringLiteral("Cloud"));
    EXPECT_EQ((VaultBadge { K::cloud, "Nextcloud" }).label(), QStringLiteral("Cloud · Nextcloud"));
    EXPECT_EQ((VaultBadge { K::shared, std::nullopt }).label(), QStringLiteral("Geteilt"));
    EXPECT_EQ((VaultBadge { K::shared, "Dropbox" }).label(), QStringLiteral("Geteilt · Dropbox"));
}

TEST(VaultBadge, DetectsByHomeAndManualFlag)
{
    test::TempHome home;
    home.write("Dropbox/Vault/a.md", "x");
    home.write("Notizen/a.md", "x");
    // The file only serves to create the .stfolder directory. It sits one level above the vault,
    // so detection has to look at parent folders too.
    home.write("Synced/.stfolder/.keep", "");
    home.write("Synced/Vault/a.md", "x");
    using K = VaultBadge::Kind;
    EXPECT_EQ(VaultBadge::detect("~/Dropbox/Vault", false), (VaultBadge { K::cloud, "Dropbox" }));
    // The manual flag changes the kind to shared but keeps the service that was found.
    EXPECT_EQ(VaultBadge::detect("~/Dropbox/Vault", true), (VaultBadge { K::shared, "Dropbox" }));
    EXPECT_EQ(VaultBadge::detect(home.filePath("Notizen"), false), (VaultBadge { K::local, std::nullopt }));
    // With no service, the flag alone makes the vault shared.
    EXPECT_EQ(VaultBadge::detect(home.filePath("Notizen"), true), (VaultBadge { K::shared, std::nullopt }));
    EXPECT_EQ(VaultBadge::detect("~/Synced/Vault", false), (VaultBadge { K::cloud, "Syncthing" }))
        << "a Syncthing folder under any name, by its marker";
    // A folder that does not exist gives the plain local badge and no error.
    EXPECT_EQ(VaultBadge::detect(home.filePath("Gone"), false), (VaultBadge { K::local, std::nullopt }));
    EXPECT_EQ(VaultBadge::detect("~/Dropbox/Vault", false).symbol(), QStringLiteral("icloud.fill"));
}

} // namespace
} // namespace mirvo
