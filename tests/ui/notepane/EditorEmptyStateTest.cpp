// The editor pane while no note is open: the empty state with the "New note" command in place of
// the editor, and the editor again once a note opens.
#include "../UiRig.h"

#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "ui/notepane/EditorEmptyState.h"
#include "ui/notepane/EditorPane.h"
#include "ui/shell/AppActions.h"
#include "ui/shell/EditorPortsOf.h"
#include "ui/shell/PanePorts.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

TEST(EditorEmptyState, ShownWhileNoNoteIsOpenItsButtonAsksForANewNote)
{
    mirvo::test::UiRig rig;
    const QString note = rig.put(QStringLiteral("Plan.md"), "# Plan\n");
    AppState &state = rig.start();
    EditorPane detail(notePanePortsOf(state));
    EXPECT_EQ(detail.shownContent(), "empty");

    auto *empty = detail.findChild<EditorEmptyState *>();
    ASSERT_NE(empty, nullptr);
    const int asked = state.navigation().counter(Navigation::Request::newNote);
    empty->newNoteButton().click();
    EXPECT_EQ(state.navigation().counter(Navigation::Request::newNote), asked + 1);

    state.note().open(note);
    EXPECT_EQ(detail.shownContent(), "editor");
    state.note().closeAllTabs();
    EXPECT_EQ(detail.shownContent(), "empty");
}

// The start screen of a first run has no vault yet: a new note would have no folder to go to, so
// neither the start screen nor the menu offers one until a vault is chosen.
struct StartScreenCase
{
    const char *name;
    bool withVault;
};

class StartScreenNewNote : public ::testing::TestWithParam<StartScreenCase>
{
};

TEST_P(StartScreenNewNote, IsOfferedOnlyWhileAVaultCanHoldTheNote)
{
    mirvo::test::UiRig rig;
    Config firstRun;
    firstRun.defaultDurationMinutes = 60;
    AppState &state = rig.start(GetParam().withVault ? rig.config() : firstRun);
    AppActions actions;
    actions.setState(&state);
    EditorPane detail(notePanePortsOf(state));
    detail.resize(600, 400);
    detail.show();
    ASSERT_EQ(detail.shownContent(), "empty");
    auto *empty = detail.findChild<EditorEmptyState *>();
    ASSERT_NE(empty, nullptr);
    QAction *menuNewNote = actions.action(AppActions::Id::newNote);

    EXPECT_EQ(empty->newNoteButton().isVisible(), GetParam().withVault);
    EXPECT_EQ(menuNewNote->isEnabled(), GetParam().withVault);
    EXPECT_EQ(empty->hint().text(),
        GetParam().withVault ? QStringLiteral("Select a note in the file tree")
                             : QStringLiteral("Choose the folder with your notes in the sidebar"));

    // Once a vault is chosen the command is there.
    state.updateConfig(rig.config());
    EXPECT_TRUE(empty->newNoteButton().isVisible());
    EXPECT_TRUE(menuNewNote->isEnabled());
    EXPECT_EQ(empty->hint().text(), QStringLiteral("Select a note in the file tree"));
}

INSTANTIATE_TEST_SUITE_P(EditorEmptyState, StartScreenNewNote,
    ::testing::Values(StartScreenCase { "NoVault", false }, StartScreenCase { "WithVault", true }),
    [](const auto &p) { return std::string(p.param.name); });

} // namespace
