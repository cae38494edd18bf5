/*
 * Looks up file system types in a mount table given as text, so the machine's own mounts play no
 * part.
 */
#include "platform/files/Mounts.h"

#include <gtest/gtest.h>

namespace mirvo {
namespace {

TEST(Mounts, TheLongestMountPointHoldsThePath)
{
    // The table writes a blank in a path as \040.
    const QString table
        = QStringLiteral("22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                         "40 22 0:40 / /home/anna/remote\\040drive rw,nosuid - fuse.rclone gdrive: rw\n"
                         "41 22 0:41 / /home/anna/remote rw - tmpfs tmpfs rw\n");
    EXPECT_EQ(
        platform::Mounts::typeOf("/home/anna/remote drive/Notes", table), QStringLiteral("fuse.rclone"));
    EXPECT_EQ(platform::Mounts::typeOf("/home/anna/remote/x", table), QStringLiteral("tmpfs"));
    // Sharing the letters of "remote" is not enough; the root mount holds this path.
    EXPECT_EQ(platform::Mounts::typeOf("/home/anna/remotely", table), QStringLiteral("ext4"));
}

} // namespace
} // namespace mirvo
