#include "platform/fswatch/LocalFileSystems.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

#include <gtest/gtest.h>

using namespace mirvo::platform;
using mirvo::test::TempHome;

TEST(LocalFileSystems, AgreeWithTheKindOfTheFolder)
{
    TempHome home;
    const QByteArray kind = QStorageInfo(home.path()).fileSystemType();
    static const QList<QByteArray> local { "ext4", "xfs", "btrfs", "tmpfs", "overlay" };
    if (!local.contains(kind))
        GTEST_SKIP() << "temporary folders here are on " << kind.constData();
    EXPECT_TRUE(isOnLocalFileSystems(home.path()));
}

TEST(LocalFileSystems, AMissingFolderIsNone)
{
    TempHome home;
    EXPECT_FALSE(isOnLocalFileSystems(home.filePath(QStringLiteral("missing"))));
}

// /proc is a file system whose contents change without any write call; a folder holding it is
// no longer local throughout.
TEST(LocalFileSystems, AFolderWithAForeignMountBelowItIsNot)
{
    EXPECT_FALSE(isOnLocalFileSystems(QStringLiteral("/proc")));
    EXPECT_FALSE(isOnLocalFileSystems(QStringLiteral("/")));
}
