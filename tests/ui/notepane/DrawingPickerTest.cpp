// The drawing picker over a vault of real image files: the search over paths, the label that
// follows the clicked cells, the embed it has the editor write into the note, the keys, the empty
// states, and the sheet the window shows while the navigation asks for it.
#include "DrawingRig.h"

#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "ui/editor/view/CheckboxTextView.h"
#include "ui/editor/view/EditorHost.h"
#include "ui/notepane/DrawingGrid.h"
#include "ui/notepane/DrawingGridModel.h"
#include "ui/notepane/DrawingPicker.h"
#include "ui/notepane/DrawingThumbnails.h"
#include "ui/shell/AppActions.h"
#include "ui/shell/EditorPortsOf.h"
#include "ui/shell/MainView.h"
#include "ui/shell/PanePorts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace mirvo;
using mirvo::test::DrawingRig;
using mirvo::test::waitFor;

namespace {

// Four drawings in two folders and the vault's root.
struct PickerVault : DrawingRig
{
    // These initialisers run after the base rig is set up and before the test body, so all four
    // files are already in the vault when start() is called. Each member keeps the full path that
    // the picker and its model use to name a drawing.
    QString skizze = putImage("Zeichnungen/Skizze.png");
    QString plan = putImage("Zeichnungen/Plan.jpg", QColor("#34BFA3"));
    QString urlaub = putImage("Fotos/Urlaub.jpeg", QColor("#FF5C57"));
    QString logo = putImage("Logo.gif", QColor("#667085"));
};

// Sorting drops the picker's own newest-first order, so a row can state which files match without
// depending on their times. The order itself has its own test below.
QStringList relative(const DrawingRig &rig, QStringList files)
{
    // The extra one skips the slash after the vault folder: with a vault of "/tmp/v" (six
    // characters), "/tmp/v/Logo.gif" is cut at seven and leaves "Logo.gif".
    for (QString &f : files)
        f = f.mid(rig.vault.size() + 1);
    std::sort(files.begin(), files.end());
    return files;
}

// Sends a real mouse click to the middle of the file's cell, so selection runs through the grid as
// it does for a user. The callers show the picker first, and the file must be among those the
// search currently lists. The ASSERT needs a void function and leaves only this helper; the
// calling test goes on.
void clickCell(DrawingPicker &picker, const QString &file)
{
    const QModelIndex index = picker.model().indexOf(file);
    ASSERT_TRUE(index.isValid()) << file.toStdString();
    QTest::mouseClick(
        picker.grid().viewport(), Qt::LeftButton, Qt::NoModifier, picker.grid().visualRect(index).center());
}

// The note's text in the editor and its bytes on disk after a save.
QByteArray savedNote(AppState &state, const QString &note)
{
    // An insertion changes the editor's text first, so it has to be saved before the file can show
    // it. This is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(state.note().saveNow());
    QFile file(note);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

struct FilterCase
{
    const char *name;
    const char *query;
    // Written in sorted order, as relative() returns it; an empty list also means that the empty
    // state is expected.
    QStringList shown;
};

class DrawingFilterTest : public ::testing::TestWithParam<FilterCase>
{
};

// The list, the model's row count and the empty state are checked together, so a search that
// updates one but not the others fails.
TEST_P(DrawingFilterTest, TheQueryMatchesThePathInsideTheVault)
{
    PickerVault rig;
    AppState &state = rig.start();
    DrawingPicker picker(drawingPortsOf(state));
    picker.queryField().setText(QString::fromUtf8(GetParam().query));
    EXPECT_EQ(relative(rig, picker.filtered()), GetParam().shown);
    EXPECT_EQ(picker.model().rowCount(), GetParam().shown.size());
    EXPECT_EQ(picker.showsEmptyState(), GetParam().shown.isEmpty());
}

const QStringList kAll { "Fotos/Urlaub.jpeg", "Logo.gif", "Zeichnungen/Plan.jpg", "Zeichnungen/Skizze.png" };

// Blanks and tabs around a query are dropped, so " \turlaub  " finds Urlaub.jpeg and a query of
// blanks alone shows everything. Blanks are not the only rule: "fotos/u" has to match across the
// folder boundary, and "vault" must find nothing, because only the part of the path below the
// vault counts. The row names become part of the test names, so they must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, DrawingFilterTest,
    ::testing::Values(FilterCase { "Empty", "", kAll }, FilterCase { "BlanksAndTabsOnly", "  \t ", kAll },
        FilterCase { "PartOfAFolderName", "zeichn", { "Zeichnungen/Plan.jpg", "Zeichnungen/Skizze.png" } },
        FilterCase { "FileNameInAnyCase", "SKIZZE", { "Zeichnungen/Skizze.png" } },
        FilterCase { "BlanksAroundTheQuery", " \turlaub  ", { "Fotos/Urlaub.jpeg" } },
        FilterCase { "AcrossTheSlash", "fotos/u", { "Fotos/Urlaub.jpeg" } },
        FilterCase { "Extension", ".gif", { "Logo.gif" } },
        FilterCase { "VaultFolderNameIsNoPartOfThePath", "vault", {} },
        FilterCase { "NothingMatches", "xyz", {} }),
    [](const auto &row) { return std::string(row.param.name); });

// The larger the number given to age(), the newer the file: 4, 3, 2, 1 gives Plan, Urlaub, Logo,
// Skizze. That differs from both the alphabetical order and the order in which the files were
// made, so neither can pass by accident.
TEST(DrawingPicker, ListsTheNewestFirst)
{
    PickerVault rig;
    rig.age(rig.skizze, 1);
    rig.age(rig.plan, 4);
    rig.age(rig.urlaub, 3);
    rig.age(rig.logo, 2);
    AppState &state = rig.start();
    DrawingPicker picker(drawingPortsOf(state));
    const QStringList expected { rig.plan, rig.urlaub, rig.logo, rig.skizze };
    EXPECT_EQ(picker.filtered(), expected);
    EXPECT_EQ(picker.model().index(0).data().toString(), "Zeichnungen/Plan.jpg");
}

// The label has two states: it follows the choice until the user types one, and then stays as
// typed while the selection still moves on. Emptying the field puts it back to following.
TEST(DrawingPicker, TheLabelFollowsClickedCellsUntilTheUserTypesOne)
{
    PickerVault rig;
    AppState &state = rig.start();
    DrawingPicker picker(drawingPortsOf(state));
    picker.show();
    EXPECT_FALSE(picker.insertButton().isEnabled());

    clickCell(picker, rig.skizze);
    EXPECT_EQ(picker.selected(), rig.skizze);
    EXPECT_EQ(picker.labelField().text(), "Skizze");
    EXPECT_TRUE(picker.insertButton().isEnabled());
    EXPECT_TRUE(picker.model().indexOf(rig.skizze).data(DrawingGridModel::SelectedRole).toBool());

    clickCell(picker, rig.plan);
    EXPECT_EQ(picker.labelField().text(), "Plan");
    // Choosing another cell must also unmark the previous one, as only one drawing can be
    // selected.
    EXPECT_FALSE(picker.model().indexOf(rig.skizze).data(DrawingGridModel::SelectedRole).toBool());

    // Cleared first so that the typed word does not join the "Plan" left by the click. The word
    // arrives as key presses, like a user's typing, and not through setText().
    picker.labelField().clear();
    QTest::keyClicks(&picker.labelField(), "Grundriss");
    clickCell(picker, rig.urlaub);
    EXPECT_EQ(picker.selected(), rig.urlaub);
    EXPECT_EQ(picker.labelField().text(), "Grundriss");

    // An emptied label is free again.
    picker.labelField().clear();
    clickCell(picker, rig.logo);
    EXPECT_EQ(picker.labelField().text(), "Logo");
}

TEST(DrawingPicker, TheChoiceOutlivesASearchThatHidesIt)
{
    PickerVault rig;
    AppState &state = rig.start();
    DrawingPicker picker(drawingPortsOf(state));
    picker.select(rig.skizze);
    // "fotos" leaves only Urlaub.jpeg in the grid, so the selected drawing has no cell at this
    // point. The choice therefore cannot live in the visible rows alone.
    picker.queryField().setText("fotos");
    EXPECT_EQ(picker.selected(), rig.skizze);
    EXPECT_TRUE(picker.insertButton().isEnabled());
    picker.queryField().clear();
    EXPECT_TRUE(picker.model().indexOf(rig.skizze).data(DrawingGridModel::SelectedRole).toBool());
}

struct InsertCase
{
    const char *name;
    const char *label; // typed after the click; none keeps the label the click gave
    const char *before; // the note, the caret at its end
    // A space goes before the embed when text directly precedes the caret ("Siehe" becomes "Siehe
    // ![…"), but none at the start of a line. Each row expects one space after it.
    const char *after;
};

class DrawingInsertTest : public ::testing::TestWithParam<InsertCase>
{
};

TEST_P(DrawingInsertTest, TheNoteGetsTheEmbedWithTheLabelAndTheVaultPath)
{
    PickerVault rig;
    const QString note = rig.put("Notizen/Plan.md", GetParam().before);
    AppState &state = rig.start();
    CheckboxTextView *editor = EditorHost::shared().view(editorPortsOf(state));
    state.note().open(note);
    // The embed goes in at the caret, so this puts it after the last character of the note.
    editor->placeCaret(editor->normalizedText().size());

    DrawingPicker picker(drawingPortsOf(state));
    picker.show();
    clickCell(picker, rig.skizze);
    // A null label and an empty one differ here: null skips this block and keeps the click's
    // "Skizze", while "" clears the field and types nothing, which makes the picker fall back on
    // the file name.
    if (const char *label = GetParam().label) {
        picker.labelField().clear();
        QTest::keyClicks(&picker.labelField(), label);
    }
    QTest::mouseClick(&picker.insertButton(), Qt::LeftButton);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(savedNote(state, note), QByteArray(GetParam().after));
}

INSTANTIATE_TEST_SUITE_P(Rows, DrawingInsertTest,
    ::testing::Values(InsertCase { "LabelFromTheClick", nullptr, "# Plan\n\nSiehe",
                          "# Plan\n\nSiehe ![Skizze](Zeichnungen/Skizze.png) " },
        InsertCase { "TypedLabelTrimmedOfBlanksAndTabs", " \tGrundriss EG \t", "# Plan\n\n",
            "# Plan\n\n![Grundriss EG](Zeichnungen/Skizze.png) " },
        InsertCase {
            "ClearedLabelUsesTheFileName", "", "# Plan\n", "# Plan\n![Skizze](Zeichnungen/Skizze.png) " },
        InsertCase {
            "BlankLabelUsesTheFileName", "   ", "# Plan\n", "# Plan\n![Skizze](Zeichnungen/Skizze.png) " }),
    [](const auto &row) { return std::string(row.param.name); });

struct KeyCase
{
    const char *name;
    Qt::Key key;
    bool chooseFirst;
    std::optional<QDialog::DialogCode> result; // none: the sheet stays up
    const char *after;
};

class DrawingKeyTest : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(DrawingKeyTest, ReturnInsertsEscapeCancels)
{
    PickerVault rig;
    const QString note = rig.put("Plan.md", "Text");
    AppState &state = rig.start();
    CheckboxTextView *editor = EditorHost::shared().view(editorPortsOf(state));
    state.note().open(note);
    editor->placeCaret(4);

    DrawingPicker picker(drawingPortsOf(state));
    // A fresh QDialog already reports Rejected as its result, so result() alone cannot tell an
    // Escape from a sheet that is still open. The finished signal can.
    bool finished = false;
    QObject::connect(&picker, &QDialog::finished, &picker, [&finished] { finished = true; });
    picker.show();
    if (GetParam().chooseFirst)
        clickCell(picker, rig.logo);
    // The key goes to the search field, not to a button, so it must work while the user is still
    // searching.
    QTest::keyClick(&picker.queryField(), GetParam().key);
    EXPECT_EQ(finished, GetParam().result.has_value());
    if (GetParam().result) {
        EXPECT_EQ(picker.result(), *GetParam().result);
    }
    EXPECT_EQ(picker.isVisible(), !GetParam().result.has_value());
    EXPECT_EQ(savedNote(state, note), QByteArray(GetParam().after));
}

// Return without a choice must neither close the sheet nor touch the note, while Escape leaves the
// note as it was even with a drawing chosen.
INSTANTIATE_TEST_SUITE_P(Rows, DrawingKeyTest,
    ::testing::Values(
        KeyCase { "ReturnWithoutChoiceDoesNothing", Qt::Key_Return, false, std::nullopt, "Text" },
        KeyCase { "ReturnInserts", Qt::Key_Return, true, QDialog::Accepted, "Text ![Logo](Logo.gif) " },
        KeyCase { "EnterInserts", Qt::Key_Enter, true, QDialog::Accepted, "Text ![Logo](Logo.gif) " },
        KeyCase { "EscapeCancels", Qt::Key_Escape, true, QDialog::Rejected, "Text" },
        KeyCase { "EscapeWithoutChoice", Qt::Key_Escape, false, QDialog::Rejected, "Text" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(DrawingPicker, AFileThatIsNoPictureShowsThePhotoSymbolAndCanStillBeInserted)
{
    DrawingRig rig;
    const QString good = rig.putImage("Zeichnungen/Gut.png");
    const QString broken = rig.put("Zeichnungen/Kaputt.png", "not a picture at all");
    const QString heic = rig.put("Zeichnungen/Tablet.heic", QByteArray(64, '\x01'));
    const QString note = rig.put("Plan.md", "Text");
    AppState &state = rig.start();
    CheckboxTextView *editor = EditorHost::shared().view(editorPortsOf(state));
    state.note().open(note);
    editor->placeCaret(4);
    // The thumbnails are shared by the whole process, so this test starts without any left by
    // earlier ones.
    DrawingThumbnails::shared().clear();

    DrawingPicker picker(drawingPortsOf(state));
    picker.show();
    const auto stateOf = [&picker](const QString &file) {
        return DrawingThumbnails::State(
            picker.model().indexOf(file).data(DrawingGridModel::ThumbnailStateRole).toInt());
    };
    // Thumbnails settle while events are being processed, so all three must have left pending
    // before their final states are compared. A failed decode also counts as settled.
    ASSERT_TRUE(waitFor([&] {
        return stateOf(good) != DrawingThumbnails::State::pending
            && stateOf(broken) != DrawingThumbnails::State::pending
            && stateOf(heic) != DrawingThumbnails::State::pending;
    }));
    EXPECT_EQ(stateOf(good), DrawingThumbnails::State::ready);
    const QImage thumbnail
        = picker.model().indexOf(good).data(DrawingGridModel::ThumbnailRole).value<QImage>();
    EXPECT_EQ(thumbnail.size(), QSize(120, 80));
    EXPECT_EQ(stateOf(broken), DrawingThumbnails::State::undecodable);
    EXPECT_EQ(stateOf(heic), DrawingThumbnails::State::undecodable);

    // Inserting needs only the file's path and name, so a picture that cannot be decoded is no
    // obstacle.
    clickCell(picker, broken);
    QTest::mouseClick(&picker.insertButton(), Qt::LeftButton);
    EXPECT_EQ(savedNote(state, note), "Text ![Kaputt](Zeichnungen/Kaputt.png) ");
}

// The longer side is brought down to 360 and the proportions are kept: 2400 / 360 is about 6.67,
// and 1200 divided by that gives 180.
TEST(DrawingPicker, ALargeDrawingIsDecodedSmall)
{
    DrawingRig rig;
    const QString big = rig.putImage("Gross.png", QColor("#34BFA3"), { 2400, 1200 });
    const QImage image = DrawingThumbnails::decode(big, DrawingThumbnails::kBound);
    EXPECT_EQ(image.size(), QSize(360, 180));
}

struct EmptyCase
{
    const char *name;
    bool withImages;
    const char *query;
    const char *title;
    const char *description;
};

class DrawingEmptyTest : public ::testing::TestWithParam<EmptyCase>
{
};

TEST_P(DrawingEmptyTest, TellsWhetherTheVaultHasNoImagesOrTheSearchNoMatch)
{
    DrawingRig rig;
    // A note alone must not count as an image, so the vault has a file in it and still reports
    // that it has no images.
    rig.put("Plan.md", "# Plan\n");
    if (GetParam().withImages)
        rig.putImage("Skizze.png");
    AppState &state = rig.start();
    DrawingPicker picker(drawingPortsOf(state));
    picker.queryField().setText(GetParam().query);
    EXPECT_TRUE(picker.showsEmptyState());
    EXPECT_EQ(picker.emptyTitle(), GetParam().title);
    EXPECT_EQ(picker.emptyDescription(), GetParam().description);
}

// The middle row settles which message wins: with no images at all, a query does not turn the text
// into "No matches", since another search term could not help.
INSTANTIATE_TEST_SUITE_P(Rows, DrawingEmptyTest,
    ::testing::Values(EmptyCase { "NoImagesInVault", false, "", "No images in vault",
                          "Drawings are made on iPad and end up as PNG in the vault." },
        EmptyCase { "NoImagesAndAQuery", false, "skizze", "No images in vault",
            "Drawings are made on iPad and end up as PNG in the vault." },
        EmptyCase { "NoMatch", true, "urlaub", "No matches", "Try a different search term." }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(DrawingPicker, WithoutAnActiveEditorInsertClosesAndChangesNothing)
{
    PickerVault rig;
    const QString note = rig.put("Plan.md", "Text");
    AppState &state = rig.start();
    state.note().open(note);
    // No editor view is requested for this state, so opening the note leaves it without an active
    // editor. The rest of the test depends on that.
    ASSERT_EQ(state.activeEditor().get(), nullptr);
    DrawingPicker picker(drawingPortsOf(state));
    picker.show();
    clickCell(picker, rig.skizze);
    QTest::mouseClick(&picker.insertButton(), Qt::LeftButton);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_FALSE(picker.isVisible());
    // Both the open note's content and the file are compared, and no save is made in between, so a
    // change to either would show.
    EXPECT_EQ(state.note().fileContent(), "Text");
    QFile file(note);
    file.open(QIODevice::ReadOnly);
    EXPECT_EQ(file.readAll(), "Text");
}

// The navigation's flag and the sheet have to stay in step both ways: setting the flag shows the
// sheet, closing the sheet clears the flag, and clearing the flag closes the sheet.
TEST(DrawingPicker, TheWindowShowsItWhileAskedAndClearsTheRequestWhenItCloses)
{
    PickerVault rig;
    const QString note = rig.put("Plan.md", "Text");
    AppState &state = rig.start();
    MainView view(state);
    view.show();
    state.note().open(note);
    EXPECT_EQ(view.findChild<DrawingPicker *>(), nullptr);

    // The editor's "image" command (the format bar, the slash item and the menu all send it).
    EditorHost::shared().view(editorPortsOf(state))->applyBlockCommand("image");
    EXPECT_TRUE(state.navigation().showDrawingPicker());
    auto *picker = view.findChild<DrawingPicker *>();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    // The sheet is modal, yet the command has already returned; a blocking exec() would keep the
    // test from reaching this line.
    EXPECT_TRUE(picker->isModal());
    // Asking again while it is up shows no second one.
    state.navigation().setShowDrawingPicker(true);
    EXPECT_EQ(view.findChildren<DrawingPicker *>().size(), 1);

    QTest::mouseClick(&picker->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(state.navigation().showDrawingPicker());
    // A deleteLater() is carried out only when its event is delivered, and no event loop runs
    // here, so the pending deletions are sent by hand before looking for the closed sheet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.findChild<DrawingPicker *>(), nullptr);

    // A request withdrawn from elsewhere closes the sheet.
    state.navigation().setShowDrawingPicker(true);
    picker = view.findChild<DrawingPicker *>();
    ASSERT_NE(picker, nullptr);
    // No events are processed before the next check, so the sheet has to hide within this call.
    state.navigation().setShowDrawingPicker(false);
    EXPECT_FALSE(picker->isVisible());
}

TEST(DrawingPicker, TheMenuItemOpensItWhileTheEditorHasTheFocus)
{
    PickerVault rig;
    const QString note = rig.put("Plan.md", "Text");
    AppState &state = rig.start();
    AppActions actions;
    MainView view(state);
    view.show();
    state.note().open(note);
    QAction *item = actions.formatAction("image");
    ASSERT_NE(item, nullptr);

    view.activateWindow();
    EditorHost::shared().view(editorPortsOf(state))->setFocus();
    // The menu item becomes enabled only once the focus has reached the editor, which takes some
    // event processing. Triggering a disabled QAction does nothing, so the test waits first.
    ASSERT_TRUE(waitFor([&] { return item->isEnabled(); }));
    item->trigger();
    EXPECT_TRUE(state.navigation().showDrawingPicker());
    auto *picker = view.findChild<DrawingPicker *>();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
}

} // namespace
