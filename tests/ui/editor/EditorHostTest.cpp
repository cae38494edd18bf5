#include "ui/PopoverRig.h"

#include "core/appstate/AppState.h"
#include "core/appstate/OpenNote.h"
#include "ui/editor/EditorPorts.h"
#include "ui/editor/view/CheckboxTextView.h"
#include "ui/editor/view/EditorHost.h"
#include "ui/shell/EditorPortsOf.h"

#include <QInputMethodEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace mirvo;

// The shell may ask for the editor of a note it already has one for, with roads laid anew (the
// pane built again, now with a recording road): the editor it gets back takes the new roads. The
// microphone typed alone on a line asks for the road the editor holds at that moment.
TEST(EditorHost, TheEditorItHandsBackTakesTheRoadsOfTheLatestAsking)
{
    test::PopoverRig rig;
    rig.write("Plan.md", "# Plan\n\n");
    CheckboxTextView *view = EditorHost::shared().view(editorPortsOf(*rig.state));
    int asked = 0;
    EditorPorts withRoad = editorPortsOf(*rig.state);
    withRoad.recording = [&asked]() -> RecordingServices * {
        ++asked;
        return nullptr;
    };
    EXPECT_EQ(EditorHost::shared().view(withRoad), view);
    view->resize(700, 400);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    rig.state->note().open(rig.note("Plan.md"));
    view->setFocus();
    view->moveCursor(QTextCursor::End);
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("\U0001F399"));
    QCoreApplication::sendEvent(view, &typed);
    EXPECT_EQ(asked, 1);
    delete view;
}
