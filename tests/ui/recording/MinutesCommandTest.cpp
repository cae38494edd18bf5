// File → "Regenerate protocol" in the window: enabled once the recording road is there, it asks the
// language model (a stand-in answering from a table) for the open note's last transcript and puts
// the minutes above it, in the file and in the editor.
#include "../UiRig.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "platform/audio/PulseBackend.h"
#include "recording/minutes/TableModel.h"
#include "ui/editor/view/CheckboxTextView.h"
#include "ui/recording/RecordingServices.h"
#include "ui/shell/AppActions.h"
#include "ui/shell/MainMenu.h"
#include "ui/shell/MainView.h"
#include "ui/shell/RecordingPortsOf.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// Finds a direct item of the File menu and gives null when there is none. The item's title must
// match exactly, while the menu's own title is compared without its ampersand.
QAction *fileMenuItem(QMenuBar &bar, const QString &title)
{
    for (QAction *top : bar.actions()) {
        // The title carries its Alt letter ("&File").
        if (QString(top->text()).remove(u'&') != QStringLiteral("File") || !top->menu())
            continue;
        for (QAction *item : top->menu()->actions()) {
            if (item->text() == title)
                return item;
        }
    }
    return nullptr;
}

const QString kTranscript = QString::fromUtf8(
    "### Transcript\n\n_Recording from 08.12.2026, 09:00_\n\n"
    "We agreed on Bonn as the venue and Anna books the rooms by Friday. <!-- /transkript -->\n");

TEST(MinutesCommand, FileMenuWritesTheOpenNotesMinutes)
{
    test::UiRig rig;
    const QString note = rig.put("Weekly.md", ("# Weekly\n\nAgenda.\n\n" + kTranscript).toUtf8());
    AppState &state = rig.start();
    test::TableModel model;
    auto *road = makeRecordingServices(state, std::make_unique<PulseBackend>(), &model);
    AppActions actions;
    actions.setState(&state);
    QMenuBar bar;
    MainMenu::build(bar, actions);
    QAction *regenerate = fileMenuItem(bar, QStringLiteral("Regenerate protocol"));
    ASSERT_TRUE(regenerate);
    EXPECT_FALSE(regenerate->isEnabled());
    // The action fetched earlier is the one that becomes enabled, so the menu need not be built
    // again.
    actions.installRecording(*road, nullptr);
    EXPECT_TRUE(regenerate->isEnabled());

    MainView view(state, road);
    view.resize(1100, 700);
    view.show();
    state.note().open(note);
    auto *editor = view.findChild<CheckboxTextView *>();
    ASSERT_TRUE(editor);
    // The note's text may reach the editor only after the event loop has turned, so the test waits
    // before it triggers the command.
    ASSERT_TRUE(test::waitFor([&] { return editor->currentText().contains("Bonn"); }));

    regenerate->trigger();
    // The request stays open until answerAll, which is what lets the status be read as still
    // generating.
    EXPECT_EQ(state.status().text(), QString::fromUtf8("Generating minutes …"));
    ASSERT_EQ(model.requests.size(), 1);
    // The prompt ends with the spoken text: the closing marker that follows it in the note is cut
    // off, along with the space before it.
    EXPECT_TRUE(model.requests[0].user.endsWith("the rooms by Friday."));
    // NONE marks an empty section, so the block expected below goes from Decisions straight to its
    // closing marker.
    model.answers = { test::TableModel::reply("TOPICS:\n- Venue\nDECISIONS:\n- Bonn\nOPEN ITEMS:\n- NONE") };
    model.answerAll();

    // Stops inside the opening marker, so whatever follows "protokoll:" there is not pinned down.
    const QString expected = QStringLiteral("# Weekly\n\nAgenda.\n\n### Minutes <!-- protokoll:");
    const QString text = QString::fromUtf8(test::readFile(note));
    EXPECT_TRUE(text.startsWith(expected)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(
        "**Topics**\n- Venue\n\n**Decisions**\n- Bonn\n\n<!-- /protokoll -->\n\n" + kTranscript))
        << text.toStdString();
    EXPECT_EQ(state.status().text(), QStringLiteral("Minutes generated: Weekly.md"));
    // The file is read right after answerAll, while the editor is given time to follow it.
    EXPECT_TRUE(test::waitFor([&] { return editor->currentText() == text; }));
}

} // namespace
