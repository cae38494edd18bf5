/*
 * Drives menus, buttons and the search field of the real widgets and checks what arrives in the
 * AppState and on disk. The fixture writes three notes, starts the state over them and installs
 * the file hooks; each test then builds only the widgets it needs. Results are mostly read from
 * the file system, so the tests cover the whole way from a click to the moved or created file.
 * Text from dialogs and menus is matched literally, which relies on the English set by the rig.
 */
#include "UiRig.h"

#include "core/appstate/ArchiveTrash.h"
#include "core/appstate/FileOperations.h"
#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/VaultSearch.h"
#include "core/calendar/CalendarService.h"
#include "ui/folderlist/FolderListView.h"
#include "ui/shell/AppActions.h"
#include "ui/shell/FileHooks.h"
#include "ui/shell/MainView.h"
#include "ui/shell/PanePorts.h"
#include "ui/sidebar/FileTreePane.h"
#include "ui/sidebar/SearchResultsView.h"
#include "ui/sidebar/SidebarPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::waitFor;

namespace {

bool exists(const QString &path)
{
    return QFileInfo::exists(path);
}

// Triggers the menu item with the title; false when there is none or it is disabled.
bool choose(QMenu &menu, const QString &title)
{
    // Looks at this menu's own actions and doesn't descend into submenus, so an item of a submenu
    // needs that submenu passed in.
    for (QAction *a : menu.actions()) {
        if (a->text() == title && a->isEnabled()) {
            a->trigger();
            return true;
        }
    }
    return false;
}

// Searches all descendants, not just direct children, for a button of exactly this type and text;
// null when there is none.
template<typename Button> Button *buttonTitled(QWidget &parent, const QString &text)
{
    for (auto *b : parent.findChildren<Button *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Answers the next modal message box by the button with the text; records what it said.
class ModalAnswer : public QObject
{
public:
    // Has to be created before the call that opens the box: that call blocks in the box's own
    // event loop, and the timer keeps firing inside it.
    explicit ModalAnswer(const QString &button)
        : m_button(button)
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped before the click, so that one object answers one box. The text is also read
            // first, while the box is sure to be there.
            m_poll.stop();
            shownText = box->text();
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == m_button)
                    b->click();
            }
        });
        m_poll.start(10);
    }
    // Stays empty if no message box has appeared.
    QString shownText;

private:
    QString m_button;
    QTimer m_poll;
};

class WiredActions : public ::testing::Test
{
protected:
    // The notes are written before start() so that they are already there when the vault is
    // indexed; Linking.md gives Alpha.md the incoming link the rename test needs.
    void SetUp() override
    {
        note = rig.put("Projects/Weekly planning.md", "# Weekly planning\n");
        linked = rig.put("Alpha.md", "# Alpha\n");
        rig.put("Linking.md", "see [[Alpha]]\n");
        rig.start();
        FileHooks::install(*rig.state, &window);
    }

    // Takes the date from the state's scheduler, so the expected file names follow the same clock
    // as the state.
    QString today() const { return CalendarService::formatDate(rig.state->scheduler().now().date()); }

    mirvo::test::UiRig rig;
    QWidget window;
    QString note;
    QString linked;
};

TEST_F(WiredActions, MenuCommandsReachTheState)
{
    AppState &state = *rig.state;
    AppActions actions;
    actions.setState(&state);
    FileTreePane pane(sidebarPortsOf(state));
    // Replaces the question to the user with a fixed answer, so no dialog opens and the new note
    // is called "Fresh".
    pane.prompts().setAsk([](const SidebarPrompts::Question &) { return QStringLiteral("Fresh"); });

    // New note from planning mode: back to notes, and the sidebar's prompt creates it.
    state.navigation().setEditorMode(EditorMode::planning);
    actions.trigger(AppActions::Id::newNote);
    EXPECT_EQ(state.navigation().editorMode(), EditorMode::notes);
    EXPECT_TRUE(exists(rig.vault + "/Fresh.md"));

    actions.trigger(AppActions::Id::dailyToday);
    const QString daily = rig.vault + "/Tagesnotizen/" + today() + ".md";
    EXPECT_TRUE(exists(daily));
    EXPECT_EQ(state.note().openedFile(), daily);

    // The selected note goes into the vault's own trash.
    state.note().open(note);
    // The trash is flat: the note loses its "Projects" folder on the way into ".trash".
    actions.trigger(AppActions::Id::moveToTrash);
    EXPECT_FALSE(exists(note));
    EXPECT_TRUE(exists(rig.vault + "/.trash/Weekly planning.md"));

    state.navigation().setEditorMode(EditorMode::planning);
    // The counter may already have moved, so the check is for one more request than before and not
    // for a fixed number.
    const int asked = state.navigation().counter(Navigation::Request::focusSearch);
    actions.trigger(AppActions::Id::focusSearch);
    EXPECT_EQ(state.navigation().counter(Navigation::Request::focusSearch), asked + 1);
    EXPECT_EQ(state.navigation().editorMode(), EditorMode::notes);
}

TEST_F(WiredActions, FolderListMenusAndButtonsReachTheState)
{
    AppState &state = *rig.state;
    FolderListView view(folderListPortsOf(state));
    view.setScope(BrowseScope::folder(rig.vault + "/Projects"));

    auto menu = view.rowMenu(note);
    {
        // Shared as PDF: the ways to share are a submenu; the file goes to the share folder.
        mirvo::test::ScopedEnv runtime("XDG_RUNTIME_DIR", QFile::encodeName(rig.home.path()));
        // Points the runtime folder at the temporary home for this block, so the PDF ends up in
        // "mirvo-teilen" there and not in the session's real one.
        QMenu *share = nullptr;
        // Needs both the text and an attached menu; an item with the same title but no submenu
        // would not count.
        for (QAction *a : menu->actions())
            share = a->text() == "Share as PDF…" && a->menu() ? a->menu() : share;
        ASSERT_TRUE(share);
        ASSERT_TRUE(choose(*share, "Copy file"));
        const QString pdf = rig.home.filePath("mirvo-teilen/Weekly planning.pdf");
        EXPECT_TRUE(QFileInfo::exists(pdf));
        // The clipboard must hold a file URL, so that pasting gives the file itself and not its
        // path as text.
        EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->urls(), QList<QUrl> { QUrl::fromLocalFile(pdf) });
    }
    ASSERT_TRUE(choose(*menu, "Copy relative path"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Projects/Weekly planning.md");
    ASSERT_TRUE(choose(*menu, "Archive"));
    EXPECT_FALSE(exists(note));
    // Unlike the trash, the archive keeps the folder: "Projects/Weekly planning.md" moves below
    // "Archiv" with its path intact.
    const QString archived = rig.vault + "/Archiv/Projects/Weekly planning.md";
    EXPECT_TRUE(exists(archived));

    ASSERT_TRUE(choose(*view.rowMenu(archived), "Move to Trash"));
    const QString trashed = rig.vault + "/.trash/Weekly planning.md";
    EXPECT_TRUE(exists(trashed));

    view.setScope(BrowseScope::of(BrowseScope::Kind::trash));
    ASSERT_EQ(view.listed().size(), 1);
    ASSERT_TRUE(choose(*view.rowMenu(trashed), "Restore"));
    // The note comes back at the top of the vault, not in "Archiv/Projects", where it was before
    // it was trashed.
    const QString restored = rig.vault + "/Weekly planning.md";
    EXPECT_TRUE(exists(restored));
    EXPECT_FALSE(exists(trashed));
    // Trashed again directly through the state, since restoring has emptied the trash and the next
    // step needs something in it.
    state.archive().trashFile(restored);
    ASSERT_TRUE(choose(*view.rowMenu(trashed), "Delete permanently"));
    EXPECT_FALSE(exists(trashed));
    // "Permanently" refers to the vault: the file leaves its ".trash" but lands in the desktop's
    // trash below the home folder.
    EXPECT_TRUE(exists(rig.home.filePath(".local/share/Trash/files/Weekly planning.md")));

    view.setScope(BrowseScope::of(BrowseScope::Kind::templates));
    auto *create = buttonTitled<QPushButton>(view, "Create sample templates");
    ASSERT_TRUE(create);
    create->click();
    for (const char *name : { "Daily Note.md", "Meeting.md", "Task.md" })
        EXPECT_TRUE(exists(rig.vault + "/Templates/" + name)) << name;

    // The day comes from the scheduler, like today(), so the button and the expected path mean the
    // same date.
    view.setScope(BrowseScope::day(state.scheduler().now()));
    auto *daily = buttonTitled<QToolButton>(view, "Daily note");
    ASSERT_TRUE(daily);
    daily->click();
    const QString dailyNote = rig.vault + "/Tagesnotizen/" + today() + ".md";
    EXPECT_TRUE(exists(dailyNote));
    EXPECT_EQ(state.note().openedFile(), dailyNote);
}

TEST_F(WiredActions, RenamingALinkedNoteAsksFirst)
{
    AppState &state = *rig.state;
    // Text and button labels come from the function that words the warning, so the test follows a
    // change of wording without an edit.
    const auto warning = FileOperations::renameWarning("Alpha", { "Linking.md" });
    {
        // Cancelling must leave the file under its old name. The block ends the first answerer
        // before the second one starts polling.
        ModalAnswer answer(warning.cancelLabel);
        state.files().renameItem(linked, "Beta");
        EXPECT_EQ(answer.shownText, warning.message);
    }
    EXPECT_TRUE(exists(linked));
    EXPECT_FALSE(exists(rig.vault + "/Beta.md"));
    {
        // The same rename, now confirmed, shows that the refusal above left nothing behind that
        // blocks it.
        ModalAnswer answer(warning.confirmLabel);
        state.files().renameItem(linked, "Beta");
    }
    EXPECT_FALSE(exists(linked));
    EXPECT_TRUE(exists(rig.vault + "/Beta.md"));
}

TEST_F(WiredActions, TypingInTheToolbarSearchShowsHitsAfterTheDelay)
{
    AppState &state = *rig.state;
    MainView view(state);
    view.resize(1280, 800);
    view.show();
    SearchResultsView &results = view.fileTree().searchResults();
    // Created before the typing, so that hits published early can't be missed.
    QSignalSpy published(&state.search(), &VaultSearch::hitsChanged);

    QTest::keyClicks(&view.searchField(), "weekly");
    EXPECT_EQ(state.search().query(), "weekly");
    EXPECT_EQ(view.fileTree().shownContent(), "search");
    // Nothing before the delay has passed: the list says it is searching.
    EXPECT_EQ(results.rowCount(), 0);
    EXPECT_EQ(results.emptyText(), "Searching…");

    ASSERT_TRUE(published.wait(5000));
    // A published result doesn't prove that the search has ended, so the rows are counted only
    // once it is no longer running.
    ASSERT_TRUE(waitFor([&] { return !state.search().isRunning(); }));
    // The name hit, then the heading line.
    EXPECT_EQ(results.rowCount(), 2);
    EXPECT_EQ(results.emptyText(), "");
    // Row 1 is the second hit, the heading line; opening it must leave the search results in
    // place.
    results.openRow(1);
    EXPECT_EQ(state.note().openedFile(), note);
    EXPECT_EQ(view.fileTree().shownContent(), "search");

    // A query set elsewhere shows in the field; clearing it brings the list back.
    state.search().setQuery("");
    EXPECT_EQ(view.searchField().text(), "");
    EXPECT_EQ(view.fileTree().shownContent(), "list");

    // A field can hold the keyboard focus only in the active window, and activation may take a few
    // turns of the event loop, which is why the check below waits.
    view.activateWindow();
    state.note().requestSearchFocus();
    EXPECT_TRUE(waitFor([&] { return view.searchField().hasFocus(); }));
}

} // namespace
