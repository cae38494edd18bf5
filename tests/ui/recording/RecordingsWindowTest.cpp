// The library's two homes: the one shared window and the inline view in the note pane; playing;
// and a list of some hundred recordings.
#include "LibraryRig.h"

#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "platform/desktop/LinkOpener.h"
#include "ui/notepane/EditorPane.h"
#include "ui/recording/RecordingsWindowController.h"
#include "ui/shell/EditorPortsOf.h"
#include "ui/shell/PanePorts.h"
#include "ui/shell/RecordingPortsOf.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QToolButton>

using namespace mirvo;
using mirvo::test::LibraryRig;

namespace {

// The controller comes from shared(), so its window would outlive this test. That is why the last
// line closes it and leaves nothing open for the next one.
TEST(RecordingsWindow, ASecondShowRaisesTheSameWindowAndClosingDropsIt)
{
    LibraryRig rig;
    AppState &state = rig.start();
    RecordingsWindowController &controller = RecordingsWindowController::shared();
    controller.show(recordingPortsOf(state, nullptr));
    // A QPointer turns null once the widget is destroyed, so the wait after close() can see the
    // deletion without touching a dead window.
    QPointer<QWidget> first = controller.window();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), "Recordings");
    EXPECT_EQ(first->size(), QSize(900, 520));
    EXPECT_EQ(first->minimumSize(), QSize(720, 380));
    ASSERT_NE(controller.view(), nullptr);
    EXPECT_FALSE(controller.view()->isInline());
    // Shown means read: the list holds the vault's recordings.
    EXPECT_EQ(controller.view()->items().size(), 3);
    // The selected row serves as a mark. A view built anew would come up with nothing selected, so
    // the count of 1 after the second show means that the first view was kept.
    LibraryRig::select(*controller.view(), { "Call.m4a" });

    controller.show(recordingPortsOf(state, nullptr));
    EXPECT_EQ(controller.window(), first.data());
    EXPECT_EQ(controller.view()->selected().size(), 1);

    // The controller lets go of the window as soon as it closes, while the widget itself may be
    // deleted later from the event loop. Hence the direct check of window() and the wait for the
    // pointer.
    first->close();
    EXPECT_EQ(controller.window(), nullptr);
    ASSERT_TRUE(test::waitFor([&] { return first.isNull(); }));
    // The fourth recording is written while no window is up. The next show has to read the vault
    // again to reach 3 + 1 = 4, and it starts without the old selection.
    rig.tone("Later.m4a");
    controller.show(recordingPortsOf(state, nullptr));
    ASSERT_NE(controller.window(), nullptr);
    EXPECT_EQ(controller.view()->items().size(), 4);
    EXPECT_TRUE(controller.view()->selected().isEmpty());
    controller.window()->close();
}

TEST(RecordingsWindow, CtrlDeleteAsksAboutTheSelectionInTheWindowOnly)
{
    // The same steps run for both homes of the view. Only the window, with inlineShown false, may
    // put up the question.
    for (const bool inlineShown : { false, true }) {
        LibraryRig rig;
        AppState &state = rig.start();
        QWidget window;
        // The window owns the view. It is declared after the rig and so destroyed first, while the
        // state the view works on is still alive.
        auto *view = new RecordingsLibraryView(recordingPortsOf(state, nullptr), inlineShown, &window);
        window.resize(900, 520);
        window.show();
        // Qt gives keyboard focus and matches window shortcuts only in the active window, so
        // without this the key press below could go unanswered in both rounds.
        QApplication::setActiveWindow(&window);
        LibraryRig::select(*view, { "Lost.m4a" });
        view->list().setFocus();
        QTest::keyClick(&view->list(), Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(view->trashConfirmation() != nullptr, !inlineShown) << "inline " << inlineShown;
        // In the inline round there is no box, hence the null check. Rejecting it must leave the
        // file in place, so the check after it holds for both rounds.
        if (QMessageBox *box = view->trashConfirmation())
            box->reject();
        EXPECT_TRUE(QFile::exists(rig.lost));
    }
}

TEST(RecordingsInline, TheNotePaneShowsTheLibraryAndItsCloseButtonGivesTheEditorBack)
{
    LibraryRig rig;
    AppState &state = rig.start();
    EditorPane pane(notePanePortsOf(state));
    pane.resize(800, 500);
    pane.show();
    // The pane is not told to show the library. It follows the browse scope of the navigation,
    // which is the one thing changed here.
    state.navigation().setBrowseScope(BrowseScope::of(BrowseScope::Kind::recordings));
    ASSERT_EQ(pane.shownContent(), "recordings");
    auto *view = pane.findChild<RecordingsLibraryView *>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isInline());
    EXPECT_EQ(view->items().size(), 3);
    ASSERT_NE(view->closeButton(), nullptr);
    EXPECT_EQ(view->closeButton()->toolTip(), "Close");

    // Closing works through the same scope: the button clears it and the pane falls back to its
    // own content. That is "empty" here because the test opened no note.
    view->closeButton()->click();
    EXPECT_FALSE(state.navigation().browseScope().has_value());
    EXPECT_EQ(pane.shownContent(), "empty");
}

TEST(RecordingsWindow, TheWindowHasNoCloseButton)
{
    LibraryRig rig;
    RecordingsLibraryView view(recordingPortsOf(rig.start(), nullptr), false);
    // closeButton() is null for a view that is not inline, so a caller has to test it before use.
    EXPECT_EQ(view.closeButton(), nullptr);
    EXPECT_EQ(view.reloadButton().toolTip(), "Reload");
}

TEST(RecordingsLibraryView, PlayOpensEachChosenFileWithItsDefaultProgram)
{
    LibraryRig rig;
    RecordingsLibraryView view(recordingPortsOf(rig.start(), nullptr), false);
    // The view is never shown in this test, so the list has to be filled by hand before anything
    // can be selected.
    view.reload();
    QList<QUrl> opened;
    // The hook takes the URLs in place of the desktop. It holds a reference to the local list, so
    // the previous hook must be put back before that list goes out of scope.
    const platform::LinkOpener::Hook previous = platform::LinkOpener::setHook([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    LibraryRig::select(view, { "Lost.m4a", "Call.m4a" });
    view.playButton().click();
    platform::LinkOpener::setHook(previous);
    // The expected order is taken from the view's own selection, not from the order of the names
    // passed to select(), so the test does not depend on how the list is sorted.
    QList<QUrl> expected;
    for (const RecordingItem &item : view.selected())
        expected.append(QUrl::fromLocalFile(item.url));
    EXPECT_EQ(opened, expected);
}

TEST(RecordingsLibraryView, SomeHundredRecordingsListAndKeepTheSelectionOverAReload)
{
    LibraryRig rig;
    // The copies reuse the bytes of one existing recording, so the loop only writes files and
    // makes no new tones.
    const QByteArray audio = test::readFile(rig.meeting);
    // The remainder spreads the files over ten folders with 30 recordings each: i = 150 gives
    // "Folder 0/Talk 150", a note and an audio file side by side.
    for (int i = 0; i < 300; ++i) {
        const QString name = QStringLiteral("Folder %1/Talk %2").arg(i % 10).arg(i);
        rig.put(name + QStringLiteral(".md"), "# Talk\n");
        test::writeFile(rig.vault + u'/' + name + QStringLiteral(".m4a"), audio);
    }
    RecordingsLibraryView view(recordingPortsOf(rig.start(), nullptr), false);
    view.resize(900, 520);
    view.show();
    // These are the 300 files written above and the 3 the rig brings along. Showing the view has
    // read them, with no call to reload().
    ASSERT_EQ(view.items().size(), 303);
    EXPECT_EQ(view.countLabel().text(), "303");
    LibraryRig::select(view, { "Talk 150.m4a" });
    // Reloading reads the list again, so the selection has to be found anew by its file. The
    // folder is checked too: 150 % 10 is 0.
    view.reload();
    ASSERT_EQ(view.selected().size(), 1);
    EXPECT_EQ(QFileInfo(view.selected().first().url).fileName(), "Talk 150.m4a");
    EXPECT_EQ(view.selected().first().folder, "Folder 0");
}

} // namespace

// With no recordings the pane says how one is made, on as many lines as the width needs, naming the
// menu and the command as the menu bar does.
TEST(RecordingsInline, TheEmptyStateShowsItsWholeHintAndNamesTheMenuBarsFileMenu)
{
    struct Case
    {
        const char *language;
        QString hint;
    };
    for (const Case &c :
        { Case { "de",
              QStringLiteral("Aufnahmen entstehen über Datei → „Aufnahme starten/stoppen“ und "
                             "liegen als .m4a neben ihrer Notiz.") },
            Case { "en",
                QStringLiteral("Recordings are created via File → \"Start/stop recording\" and live as .m4a "
                               "next to their note.") } }) {
        SCOPED_TRACE(c.language);
        test::UiRig rig;
        // The language is set before the pane is built, so that its texts are made in the language
        // of the case.
        Localization::setActiveLanguage(QString::fromLatin1(c.language));
        AppState &state = rig.start();
        EditorPane pane(notePanePortsOf(state));
        pane.resize(520, 600);
        pane.show();
        state.navigation().setBrowseScope(BrowseScope::of(BrowseScope::Kind::recordings));
        auto *view = pane.findChild<RecordingsLibraryView *>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(test::waitFor([view] { return view->emptyStateShown(); }));
        auto *hint = view->findChild<QLabel *>(QStringLiteral("recordingsEmptyDescription"));
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->text(), c.hint);
        // The label gets its final size only when the pending layout events have run. Measured
        // earlier, its width and height would say nothing about the wrapping.
        QApplication::processEvents();
        const int lineHeight = hint->fontMetrics().lineSpacing();
        // Two checks belong together: the text needs at least two lines at this width, and the
        // label is at least as high as the text needs, so no line is cut off.
        EXPECT_GE(hint->heightForWidth(hint->width()), 2 * lineHeight) << "wraps at this width";
        EXPECT_GE(hint->height(), hint->heightForWidth(hint->width()));
        // The active language belongs to the whole process, so it goes back to English for the
        // tests that follow.
        Localization::setActiveLanguage(QStringLiteral("en"));
    }
}
