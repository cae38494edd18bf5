/*
 * Checks the folders derived from the home folder and how environment variables override them.
 */
#include "platform/paths/Paths.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using mirvo::platform::Paths;
using mirvo::test::ScopedEnv;
using mirvo::test::TempHome;

TEST(Paths, FollowHomeAndXdgFolders)
{
    TempHome home;
    EXPECT_EQ(Paths::defaultsFile(), home.path() + "/.config/mirvo/defaults.ini");
    EXPECT_EQ(Paths::logsDir(), home.path() + "/.local/state/mirvo/logs");
    EXPECT_EQ(Paths::modelsDir(), home.path() + "/.local/share/mirvo/models");
    EXPECT_EQ(Paths::calendarRoot(), home.path() + "/.local/share/mirvo/calendars");

    // The XDG rules accept absolute paths only, so this value is ignored.
    ScopedEnv relative("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(Paths::modelsDir(), home.path() + "/.local/share/mirvo/models");
    // Replaces the whole calendar path; nothing is appended to it.
    ScopedEnv calendars("MIRVO_CALENDAR_DIR", (home.path() + "/cal").toUtf8());
    EXPECT_EQ(Paths::calendarRoot(), home.path() + "/cal");
}
