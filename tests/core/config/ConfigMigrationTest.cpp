/*
 * Checks how the configuration file and the stored defaults of a predecessor are taken over. Each
 * test lays out a temporary home, calls the migration and compares the resulting file, the
 * program's own defaults and a marker key. The predecessor is chosen by its configuration file,
 * with tullo before quorvel, and whatever the program already has wins over what would be copied.
 */
#include "core/config/Config.h"
#include "platform/paths/Paths.h"
#include "platform/settings/UserDefaults.h"
#include "support/TestEnv.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::platform::Paths;
using mirvo::platform::UserDefaults;
using mirvo::test::ScopedEnv;
using mirvo::test::TempHome;

namespace {

// Key set in the program's own defaults once a predecessor's defaults have been handled; later
// runs then leave the defaults alone.
const QString kMarker = QStringLiteral("mirvo.migratedDefaults");
const QByteArray kTulloConfig
    = R"({"vaultPath": "/tullo", "targetCalendarName": "T", "defaultDurationMinutes": 30})";
const QByteArray kQuorvelConfig
    = R"({"vaultPath": "/quorvel", "targetCalendarName": "Q", "defaultDurationMinutes": 45})";

// Writes through the settings class itself, so the tests do not depend on the format of the
// defaults file.
void writeLegacyDefaults(const QString &folder, const QVariantMap &values)
{
    UserDefaults legacy(Paths::legacyDefaultsFile(folder));
    for (auto it = values.begin(); it != values.end(); ++it)
        legacy.setValue(it.key(), it.value());
}

TEST(ConfigMigration, TulloComesFirst)
{
    TempHome home;
    home.write(QStringLiteral(".config/tullo/config.json"), kTulloConfig);
    home.write(QStringLiteral(".config/quorvel/config.json"), kQuorvelConfig);
    // The two predecessors get different keys on purpose. If their defaults were merged,
    // inspector.visible would turn up as well, and the check below would fail.
    writeLegacyDefaults(QStringLiteral("tullo"), { { QStringLiteral("inspector.width"), 400 } });
    writeLegacyDefaults(QStringLiteral("quorvel"), { { QStringLiteral("inspector.visible"), false } });

    Config::migrateLegacy();
    // The raw bytes are compared: the file is copied as it is, not decoded and written anew.
    EXPECT_EQ(test::readFile(Config::path()), kTulloConfig);
    auto &defaults = UserDefaults::standard();
    EXPECT_EQ(defaults.value(QStringLiteral("inspector.width")).toInt(), 400);
    EXPECT_FALSE(defaults.contains(QStringLiteral("inspector.visible")));
    EXPECT_TRUE(defaults.boolValue(kMarker));
}

TEST(ConfigMigration, QuorvelAloneIsCopiedIntoMirvoConfigDir)
{
    TempHome home;
    // The variable moves the destination to the conf folder, while the predecessor is still looked
    // up under .config in the home.
    ScopedEnv dir("MIRVO_CONFIG_DIR", (home.path() + "/conf").toUtf8());
    home.write(QStringLiteral(".config/quorvel/config.json"), kQuorvelConfig);
    writeLegacyDefaults(QStringLiteral("quorvel"), { { QStringLiteral("inspector.visible"), false } });

    Config::migrateLegacy();
    EXPECT_EQ(test::readFile(home.path() + QStringLiteral("/conf/config.json")), kQuorvelConfig);
    // The fallback is true, so false can only come from the migrated value; a key that was not
    // copied would give true.
    EXPECT_FALSE(UserDefaults::standard().boolValue(QStringLiteral("inspector.visible"), true));
    EXPECT_TRUE(UserDefaults::standard().boolValue(kMarker));
}

TEST(ConfigMigration, AnExistingFileStaysButDefaultsMoveOnce)
{
    TempHome home;
    const QByteArray mine
        = R"({"vaultPath": "/mine", "targetCalendarName": "M", "defaultDurationMinutes": 60})";
    home.write(QStringLiteral(".config/mirvo/config.json"), mine);
    home.write(QStringLiteral(".config/tullo/config.json"), kTulloConfig);
    // "kept" collides with a value the program already has. The two keys starting with "Apple"
    // must be left out, while "ApplicationWord" must be copied: it shares just "Appl" with them
    // and would be lost if the filter used a shorter prefix.
    writeLegacyDefaults(QStringLiteral("tullo"),
        {
            { QStringLiteral("inspector.width"), 400 },
            { QStringLiteral("kept"), QStringLiteral("theirs") },
            { QStringLiteral("AppleLanguages"), QStringList { "de" } },
            { QStringLiteral("AppleInterfaceStyle"), QStringLiteral("Dark") },
            { QStringLiteral("ApplicationWord"), QStringLiteral("copied") },
        });
    auto &defaults = UserDefaults::standard();
    // Has to be set before the migration, because the test is about a value that is already there.
    defaults.setValue(QStringLiteral("kept"), QStringLiteral("mine"));

    Config::migrateLegacy();
    EXPECT_EQ(test::readFile(Config::path()), mine);
    EXPECT_EQ(defaults.value(QStringLiteral("inspector.width")).toInt(), 400);
    EXPECT_EQ(defaults.value(QStringLiteral("kept")).toString(), QStringLiteral("mine"));
    EXPECT_FALSE(defaults.contains(QStringLiteral("AppleLanguages")));
    EXPECT_FALSE(defaults.contains(QStringLiteral("AppleInterfaceStyle")));
    EXPECT_EQ(defaults.value(QStringLiteral("ApplicationWord")).toString(), QStringLiteral("copied"));
    EXPECT_TRUE(defaults.boolValue(kMarker));

    // Once only: a later start copies nothing more, even what the user removed since.
    defaults.remove(QStringLiteral("inspector.width"));
    // A removed key staying away could also be the work of a record of removed keys. A brand-new
    // key that is not copied shows that the whole step is skipped.
    writeLegacyDefaults(QStringLiteral("tullo"), { { QStringLiteral("later"), 1 } });
    Config::migrateLegacy();
    EXPECT_FALSE(defaults.contains(QStringLiteral("inspector.width")));
    EXPECT_FALSE(defaults.contains(QStringLiteral("later")));
}

TEST(ConfigMigration, TheFileIsCopiedOnlyWhileNoneExists)
{
    TempHome home;
    home.write(QStringLiteral(".config/tullo/config.json"), kTulloConfig);
    Config::migrateLegacy();
    EXPECT_EQ(test::readFile(Config::path()), kTulloConfig);
    EXPECT_TRUE(UserDefaults::standard().boolValue(kMarker)) << "an empty predecessor domain still counts";

    // The source now has other content, with a duration of 45 instead of 30, so a second copy
    // would be visible in the comparison.
    home.write(QStringLiteral(".config/tullo/config.json"), kQuorvelConfig);
    Config::migrateLegacy();
    EXPECT_EQ(test::readFile(Config::path()), kTulloConfig);
}

TEST(ConfigMigration, NothingHappensWithoutAPredecessorFile)
{
    TempHome home;
    // Defaults of a predecessor without its configuration file are not enough.
    writeLegacyDefaults(QStringLiteral("tullo"), { { QStringLiteral("inspector.width"), 400 } });
    // The folder of the other predecessor exists, but without a config.json, and a folder alone
    // does not count.
    home.write(QStringLiteral(".config/quorvel/other.json"), "{}");
    Config::migrateLegacy();
    auto &defaults = UserDefaults::standard();
    EXPECT_FALSE(defaults.contains(kMarker));
    EXPECT_FALSE(defaults.contains(QStringLiteral("inspector.width")));
    EXPECT_FALSE(QFileInfo::exists(Config::path()));
    // Checked after the lookups above, so it also shows that reading the defaults does not create
    // their file.
    EXPECT_FALSE(QFileInfo::exists(Paths::defaultsFile())) << "the program's defaults are not even touched";
}

} // namespace
