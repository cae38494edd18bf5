// The editor pane while no note is open: the empty state with the "New note" command in place of
// the editor, and the editor again once a note opens.
#include "UiRig.h"

#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "ui/notepane/EditorPane.h"
#include "ui/shell/EditorEmptyState.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

TEST(EditorEmptyState, ShownWhileNoNoteIsOpenItsButtonAsksForANewNote)
{
    mirvo::test::UiRig rig;
    const QString note = rig.put(QStringLiteral("Plan.md"), "# Plan\n");
    AppState &state = rig.start();
    EditorPane detail(state);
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

} // namespace
