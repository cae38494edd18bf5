/*
 * Triggers entries of the format bar's menus and checks the note's text, the keyboard focus and
 * the app state. An entry is identified by the key kept in its action's data, not by its label.
 * Most tests use the bar of a whole main view, because the effect shows in the shared editor
 * fetched from EditorHost with the ports of the same state. The test of the menus' order needs no
 * window and builds a bar alone.
 */
#include "UiRig.h"

#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "ui/editor/view/CheckboxTextView.h"
#include "ui/editor/view/EditorHost.h"
#include "ui/notepane/EditorFormatBarCompact.h"
#include "ui/notepane/SearchToolbarItem.h"
#include "ui/shell/EditorPortsOf.h"
#include "ui/shell/MainView.h"

#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// Finds an entry by its key in the menu or any submenu, since findChildren searches recursively;
// that is how the colour keys are reached through "Format". Returns null if no entry has the key.
QAction *item(EditorFormatBarCompact &bar, const char *menu, const char *key)
{
    for (QAction *a : bar.menuButton(QString::fromLatin1(menu))->menu()->findChildren<QAction *>()) {
        if (a->data().toString() == QLatin1String(key))
            return a;
    }
    return nullptr;
}

// One entry and the text that must result from applying it to the selected word.
struct KeyCase
{
    const char *name;
    const char *menu;
    const char *key;
    const char *after;
};

class FormatBarTest : public ::testing::TestWithParam<KeyCase>
{
};

// The note's one line is selected whole, so that inline keys wrap it and line keys prefix it.
TEST_P(FormatBarTest, AnEntrySendsItsKeyAndTheKeyboardGoesBackToTheNote)
{
    mirvo::test::UiRig rig;
    // The text has no line feed, so selecting all covers just the word and the wrapping keys put
    // their marks directly around it.
    const QString path = rig.put("Note.md", "word");
    AppState &state = rig.start();
    MainView view(state);
    view.resize(1280, 800);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    state.note().open(path);
    CheckboxTextView *editor = EditorHost::shared().view(editorPortsOf(state));
    editor->selectAll();
    // Takes the keyboard away from the editor. Without this the focus check at the end could pass
    // with the entry doing nothing for it.
    view.searchItem().searchButton().click();
    ASSERT_FALSE(editor->hasFocus());

    QAction *entry = item(view.formatBar(), GetParam().menu, GetParam().key);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->isEnabled());
    entry->trigger();
    EXPECT_EQ(editor->currentText(), QString::fromUtf8(GetParam().after));
    // The focus may come back only on a later turn of the event loop, so the test waits for it,
    // while the text must be right immediately after the trigger.
    EXPECT_TRUE(mirvo::test::waitFor([&] { return editor->hasFocus(); }));
}

INSTANTIATE_TEST_SUITE_P(Keys, FormatBarTest,
    ::testing::Values(KeyCase { "HeadingTwo", "Format", "h2", "## word" },
        KeyCase { "Bold", "Format", "bold", "**word**" }, KeyCase { "Quote", "Format", "quote", "> word" },
        KeyCase { "Task", "Lists", "task", "- [ ] word" },
        KeyCase { "Numbered", "Lists", "number", "1. word" },
        KeyCase { "Red", "Format", "color:#FF3B30", "<span style=\"color:#FF3B30\">word</span>" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(FormatBar, TheMenusHoldTheirEntriesInOrder)
{
    mirvo::test::UiRig rig;
    AppState &state = rig.start();
    EditorFormatBarCompact bar(state.activeEditor());
    // Spells a menu as one line: "|" for a separator, the title for a submenu, the key for an
    // entry. actions() lists the direct entries only, so the colours do not appear among those of
    // "Format".
    const auto keys = [&](const char *menu) {
        QStringList out;
        for (QAction *a : bar.menuButton(QString::fromLatin1(menu))->menu()->actions())
            out.append(a->isSeparator() ? QStringLiteral("|") : a->menu() ? a->text() : a->data().toString());
        return out.join(u' ');
    };
    EXPECT_EQ(keys("Format"),
        "h1 h2 h3 | bold italic strike highlight code | Text color | quote codeblock divider");
    EXPECT_EQ(keys("Lists"), "task bullet number");
    EXPECT_EQ(keys("Table"), "table tablealign");
    EXPECT_EQ(keys("Insert"), "image link");
    // The submenu is looked up by its object name, which is the same text as its title.
    QMenu *colors = bar.menuButton("Format")->menu()->findChild<QMenu *>("Text color");
    ASSERT_TRUE(colors);
    QStringList names;
    QStringList colorKeys;
    for (QAction *a : colors->actions()) {
        names.append(a->isSeparator() ? QStringLiteral("|") : a->text());
        colorKeys.append(a->data().toString());
    }
    EXPECT_EQ(names.join(u' '), "Gray Red Orange Yellow Green Blue Purple Pink | Remove color");
    // The first eight keys belong to the colours, in the order of the names above. The separator
    // and "Remove color" after them are left out of the comparison.
    EXPECT_EQ(colorKeys.mid(0, 8).join(u' '),
        "color:#8E8E93 color:#FF3B30 color:#FF9500 color:#FFCC00 color:#34C759 color:#007AFF color:#AF52DE "
        "color:#FF2D55");
    EXPECT_EQ(bar.menuButton("Format")->toolTip(), "Format text");
}

TEST(FormatBar, WithoutAnOpenNoteEveryEntryCanBeChosenAndNothingHappens)
{
    mirvo::test::UiRig rig;
    AppState &state = rig.start();
    MainView view(state);
    view.show();
    CheckboxTextView *editor = EditorHost::shared().view(editorPortsOf(state));
    for (const char *menu : { "Format", "Lists", "Table", "Insert" }) {
        for (QAction *a :
            view.formatBar().menuButton(QString::fromLatin1(menu))->menu()->findChildren<QAction *>()) {
            // Separators and the action that opens a submenu carry no key and are skipped. "image"
            // is left out because it asks for the picker even without a note, while the others
            // must have no effect.
            if (a->data().toString().isEmpty() || a->data().toString() == "image")
                continue;
            EXPECT_TRUE(a->isEnabled());
            a->trigger();
        }
    }
    EXPECT_EQ(editor->currentText(), "");
    // An unchanged text is not enough: a dirty flag would mean that something was recorded for a
    // note that does not exist.
    EXPECT_FALSE(state.note().isDirty());
}

TEST(FormatBar, DrawingOrImageAsksForThePickerAndWritesNothing)
{
    mirvo::test::UiRig rig;
    const QString path = rig.put("Note.md", "word");
    AppState &state = rig.start();
    MainView view(state);
    view.show();
    state.note().open(path);
    item(view.formatBar(), "Insert", "image")->trigger();
    // The entry only raises a request in the navigation state. The text stays "word" because
    // nothing has been picked yet.
    EXPECT_TRUE(state.navigation().showDrawingPicker());
    EXPECT_EQ(EditorHost::shared().view(editorPortsOf(state))->currentText(), "word");
}

} // namespace
