#include "UiRig.h"

#include "ui/state/LaunchConfig.h"

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

TEST(LaunchConfig, NoFileGivesAnEmptyConfigurationOfSixtyMinutes)
{
    mirvo::test::TempHome home;
    const Config c = LaunchConfig::resolve();
    EXPECT_EQ(c.vaultPath, "");
    EXPECT_EQ(c.targetCalendarName, "");
    EXPECT_EQ(c.defaultDurationMinutes, 60);
    EXPECT_FALSE(c.vaults.has_value());
}

TEST(LaunchConfig, AMissingVaultFolderKeepsTheDecodedFile)
{
    mirvo::test::TempHome home;
    mirvo::test::writeFile(Config::path(),
        R"({"vaultPath":"/nowhere/vault","targetCalendarName":"M","defaultDurationMinutes":45,"graphEnabled":true})");
    const Config c = LaunchConfig::resolve();
    EXPECT_EQ(c.vaultPath, "/nowhere/vault");
    EXPECT_EQ(c.defaultDurationMinutes, 45);
    EXPECT_EQ(c.graphEnabled, true);
}

// An unreadable file is never saved over by the start: the state runs on the empty configuration
// in memory and the user's file stays as it was.
TEST(LaunchConfig, AnUnreadableFileStaysUntouched)
{
    mirvo::test::UiRig rig;
    const QByteArray broken = "{\"vaultPath\": \"/v\", oops";
    mirvo::test::writeFile(Config::path(), broken);
    const Config c = LaunchConfig::resolve();
    EXPECT_EQ(c.vaultPath, "");
    rig.start(c);
    EXPECT_EQ(mirvo::test::readFile(Config::path()), broken);
    EXPECT_FALSE(QFileInfo::exists(Config::path() + ".unreadable"));
}

} // namespace
