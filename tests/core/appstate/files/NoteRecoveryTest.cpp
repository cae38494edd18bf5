/*
 * Checks what becomes of typed text when the program quits: a failed save leaves a copy in the
 * recovery folder, a good one leaves no such folder at all. One rig plays several program runs in
 * a row by dropping its state and starting again over the same home folder.
 */
#include "StateRig.h"

#include "core/appstate/Navigation.h"
#include "core/appstate/NoteRecovery.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::StateRig;

namespace {

// The open note's folder disappears behind the program's back, so that the last save at quit
// fails: the typed text must survive the process and the next start must say where it is.
TEST(NoteRecoveryTest, AFailedSaveAtQuitKeepsTheTextAndTheNextStartSaysSoOnce)
{
    StateRig rig;
    const QString plan = rig.note("Projekte/Plan.md", "# Plan\n");
    AppState &state = rig.start();
    state.note().open(plan);
    state.note().noteEdited("# Plan\ntyped just before quitting\n");
    // The open note's path leads nowhere now, so writing to it fails.
    ASSERT_TRUE(QDir().rename(rig.path("Projekte"), rig.path("Elsewhere")));

    // The answer is true here as after a good save; the failure shows only in the status text and
    // the kept files.
    EXPECT_TRUE(state.saveBeforeQuit());
    EXPECT_TRUE(state.status().text().startsWith("Save failed: ")) << state.status().text().toStdString();
    const QDir folder(NoteRecovery::defaultFolder());
    EXPECT_EQ(folder.path(), rig.home.filePath(".config/mirvo/recovery"));
    const QStringList kept = folder.entryList(QDir::Files);
    // The stamp can be compared exactly because the test never moves the rig's clock.
    ASSERT_EQ(kept, QStringList({ "2026-07-13 100000 Plan.md", "2026-07-13 100000 Plan.md.note" }));
    const QString file = folder.filePath(kept[0]);
    EXPECT_EQ(mirvo::test::readFile(file), "# Plan\ntyped just before quitting\n");
    // In Qt's permission flags 0x0070 stands for the group and 0x0007 for everyone else.
    EXPECT_EQ(QFile::permissions(file) & 0x0077, 0) << "only the owner may read a kept note";
    EXPECT_EQ(QFile::permissions(folder.path()) & 0x0077, 0);
    // start() builds the new state before it lets go of the old one, so without this reset two
    // runs would overlap.
    rig.state.reset();

    AppState &next = rig.start();
    const auto &notice = next.navigation().notice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->title, "Unsaved text was kept");
    EXPECT_EQ(notice->detail.value_or(QString()).toStdString(),
        ("“Plan.md” could not be saved when Mirvo quit; its text is in " + file).toStdString());
    rig.state.reset();

    // Reported once; the text itself stays until the user removes it.
    AppState &third = rig.start();
    EXPECT_FALSE(third.navigation().notice().has_value());
    EXPECT_TRUE(QFile::exists(file));
}

TEST(NoteRecoveryTest, ASuccessfulSaveAtQuitKeepsNothingAside)
{
    StateRig rig;
    const QString plan = rig.note("Plan.md", "# Plan\n");
    AppState &state = rig.start();
    state.note().open(plan);
    state.note().noteEdited("# Plan\nsaved at quit\n");
    EXPECT_TRUE(state.saveBeforeQuit());
    EXPECT_EQ(mirvo::test::readFile(plan), "# Plan\nsaved at quit\n");
    EXPECT_FALSE(QDir(NoteRecovery::defaultFolder()).exists());
}

} // namespace
