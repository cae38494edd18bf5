/*
 * Checks the menu bar as text and as behaviour. Most tests create AppActions, let MainMenu build a
 * bar from them and then inspect the result, either flattened to lines by snapshot() and walk() or
 * action by action. The others trigger actions directly and look at the state, the stored
 * defaults, the files or the clipboard. The language and the configuration file have to be in
 * place before the actions and the bar are built. AppActions works without a state and gets one
 * through setState().
 */
#include "UiRig.h"

#include "core/appstate/Navigation.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/perf/PerfStats.h"
#include "platform/settings/UserDefaults.h"
#include "support/PerfSwitches.h"
#include "ui/shell/AppActions.h"
#include "ui/shell/MainMenu.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// One line per item: title, key, and "off" for a disabled command.
void walk(QMenu *menu, const QString &indent, QStringList &out)
{
    for (QAction *a : menu->actions()) {
        if (a->isSeparator()) {
            out << indent + "---";
            continue;
        }
        QString line = indent + a->text();
        // PortableText writes key names the same way in each language, which is why the German
        // test can look for "[Ctrl+S]" as well.
        if (!a->shortcut().isEmpty())
            line += " [" + a->shortcut().toString(QKeySequence::PortableText) + "]";
        if (!a->isEnabled())
            line += " off";
        out << line;
        // Each level adds two spaces, so the entries of "Share" stand at four and their own
        // entries at six.
        if (a->menu())
            walk(a->menu(), indent + "  ", out);
    }
}

// A hidden menu is marked but still walked, so its entries are covered too. Each top-level action
// must have a menu, because walk() uses the pointer without a check.
QStringList snapshot(QMenuBar &bar)
{
    QStringList out;
    for (QAction *top : bar.actions()) {
        out << top->text() + (top->isVisible() ? "" : " (hidden)");
        walk(top->menu(), "  ", out);
    }
    return out;
}

// The whole bar in English, built without a state and without a configuration file, hence the many
// "off" entries and the hidden Development menu. Order, titles, keys and enabled states are all
// compared, so a change to a menu has to be made here too.
const QStringList kExpected = {
    "&Mirvo",
    "  Settings… [Ctrl+,]",
    "  ---",
    "  Hide Mirvo [Ctrl+H]",
    "  ---",
    "  Quit Mirvo [Ctrl+Q]",
    "&File",
    "  New note… [Ctrl+N]",
    "  New task… [Ctrl+Shift+N]",
    "  Daily note (today) [Ctrl+T]",
    "  ---",
    "  Start/stop recording [Ctrl+Alt+R] off",
    "  Transcribe recording off",
    "  Reassign speakers… off",
    "  Regenerate protocol off",
    "  Recordings… [Ctrl+Shift+R] off",
    "  ---",
    "  Export as PDF… [Ctrl+Shift+E]",
    "  Share",
    "    As PDF…",
    "      Copy file",
    "      E-mail",
    "      Open with default app",
    "      Show in file manager",
    "    As Markdown file…",
    "      Copy file",
    "      E-mail",
    "      Open with default app",
    "      Show in file manager",
    "  ---",
    "  Save [Ctrl+S]",
    "  Close tab [Ctrl+W]",
    "  Refresh [Ctrl+R]",
    "  ---",
    "  Move to Trash [Ctrl+Shift+Backspace]",
    "&Edit",
    "  Undo [Ctrl+Z] off",
    "  Redo [Ctrl+Shift+Z] off",
    "  ---",
    "  Cut [Ctrl+X] off",
    "  Copy [Ctrl+C] off",
    "  Paste [Ctrl+V] off",
    "  Select All [Ctrl+A] off",
    "&View",
    "  Notes [Ctrl+1]",
    "  Planning [Ctrl+2]",
    "  ---",
    "  Show/hide sidebar [Ctrl+Alt+S]",
    "  ---",
    "  Search vault [Ctrl+K]",
    "  Find in note… [Ctrl+F] off",
    "  Find next [Ctrl+G] off",
    "  Find previous [Ctrl+Shift+G] off",
    "  Live rendering [Ctrl+Shift+L]",
    "  ---",
    "  Next tab [Ctrl+PgDown]",
    "  Previous tab [Ctrl+PgUp]",
    "F&ormat",
    "  Heading 1 [Ctrl+Alt+1] off",
    "  Heading 2 [Ctrl+Alt+2] off",
    "  Heading 3 [Ctrl+Alt+3] off",
    "  ---",
    "  Bold [Ctrl+B] off",
    "  Italic [Ctrl+I] off",
    "  Strikethrough [Ctrl+Shift+X] off",
    "  Highlight [Ctrl+Shift+H] off",
    "  Inline code [Ctrl+Shift+C] off",
    "  ---",
    "  Text color",
    "    Gray off",
    "    Red off",
    "    Orange off",
    "    Yellow off",
    "    Green off",
    "    Blue off",
    "    Purple off",
    "    Pink off",
    "    ---",
    "    Remove color off",
    "  ---",
    "  Quote [Ctrl+Shift+Q] off",
    "  Code block off",
    "  Divider off",
    "  ---",
    "  Task [Ctrl+Shift+T] off",
    "  Bullet points [Ctrl+Shift+U] off",
    "  Numbered list [Ctrl+Shift+O] off",
    "  ---",
    "  Insert table off",
    "  Align table [Ctrl+Alt+T] off",
    "  ---",
    "  Drawing / image off",
    "  Link [Ctrl+Shift+K] off",
    "  Link to note off",
    "&Development (hidden)",
    "  Copy performance report [Ctrl+Alt+P]",
    "  Measure on next launch",
    "  ---",
    "  Copy pointer diagnostics [Ctrl+Alt+Shift+D]",
    "&Help",
    "  Send Feedback…",
};

TEST(MainMenu, Snapshot)
{
    mirvo::test::TempHome home;
    // Set before the actions and the bar are built, so that their titles come out in English
    // whatever ran before.
    Localization::setActiveLanguage("en");
    AppActions actions;
    QMenuBar bar;
    MainMenu::build(bar, actions);
    const QStringList lines = snapshot(bar);
    EXPECT_EQ(lines, kExpected);
    // Repeats the comparison line by line to name each line that differs. The shorter length is
    // the bound, so a missing or extra entry can't lead past the end of either list.
    for (qsizetype i = 0; i < std::min(lines.size(), kExpected.size()); ++i)
        EXPECT_EQ(lines[i], kExpected[i]) << "line " << i;
    // No shortcut is ever the session's own.
    for (QAction *a : actions.findChildren<QAction *>()) {
        // Ctrl+Alt+Delete and Ctrl+Alt+Backspace can be taken by the desktop session before the
        // application sees them.
        EXPECT_NE(a->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Delete))
            << a->text().toStdString();
        EXPECT_NE(a->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Backspace))
            << a->text().toStdString();
    }
}

TEST(MainMenu, GermanTitles)
{
    mirvo::test::TempHome home;
    Localization::setActiveLanguage("de");
    AppActions actions;
    QMenuBar bar;
    MainMenu::build(bar, actions);
    const QStringList lines = snapshot(bar);
    // The snapshot is plain text by now, so English can go back before the checks and later tests
    // aren't left in German.
    Localization::setActiveLanguage("en");
    EXPECT_FALSE(lines.contains("&File"));
    EXPECT_TRUE(lines.contains("  Speichern [Ctrl+S]"));
    // The menus' Alt letters follow the German titles.
    QStringList titles;
    // walk() starts with two spaces, so a line without a leading space is a top-level title.
    for (const QString &line : lines) {
        if (!line.startsWith(u' '))
            titles << line;
    }
    // The letters M, D, B, A, F, E and H are all different. Format can have F here because "Datei"
    // leaves it free, while in English File takes it and Format uses O.
    EXPECT_EQ(titles,
        QStringList(
            { "&Mirvo", "&Datei", "&Bearbeiten", "&Ansicht", "&Format", "&Entwicklung (hidden)", "&Hilfe" }));
}

// Characters that a German keyboard reaches only with AltGr: a shortcut on one of them cannot be
// pressed there.
TEST(MainMenu, EveryShortcutCanBeTypedOnAGermanKeyboard)
{
    mirvo::test::TempHome home;
    AppActions actions;
    QMenuBar bar;
    MainMenu::build(bar, actions);
    const QList<int> altGrKeys = { Qt::Key_BracketLeft, Qt::Key_BracketRight, Qt::Key_BraceLeft,
        Qt::Key_BraceRight, Qt::Key_Backslash, Qt::Key_Bar, Qt::Key_AsciiTilde, Qt::Key_At,
        Qt::Key_twosuperior, Qt::Key_threesuperior, Qt::Key_mu, Qt::Key_currency };
    int checked = 0;
    // findChildren() follows ownership, so both trees are searched: actions owned by the bar's
    // menus and actions owned by AppActions.
    for (QAction *a : bar.findChildren<QAction *>() + actions.findChildren<QAction *>()) {
        for (const QKeySequence &keys : a->shortcuts()) {
            // A sequence can consist of several key presses, and each must be typeable. key()
            // leaves out the modifiers, so the bare key is compared.
            for (int i = 0; i < keys.count(); ++i) {
                ++checked;
                EXPECT_FALSE(altGrKeys.contains(int(keys[i].key())))
                    << a->text().toStdString() << ": " << keys.toString().toStdString();
            }
        }
    }
    // Without this the test would also pass if the search found no shortcuts at all.
    EXPECT_GT(checked, 30);
}

TEST(MainMenu, DevelopmentMenuFollowsALoadableConfiguration)
{
    mirvo::test::TempHome home;
    const QString vault = home.filePath("Vault");
    QDir().mkpath(vault);
    // Builds a fresh bar on each call, so that the configuration is looked at again, and returns
    // only a bool because bar and actions end with the call. A bar without the menu item counts as
    // hidden.
    const auto build = [] {
        AppActions actions;
        QMenuBar bar;
        MainMenu::build(bar, actions);
        QAction *dev = MainMenu::developerMenuItem(bar);
        return dev && dev->isVisible();
    };
    // No configuration file exists yet, so there is nothing that could switch the menu on.
    EXPECT_FALSE(build());
    mirvo::test::writeFile(Config::path(),
        QStringLiteral(
            R"({"vaultPath":"%1","targetCalendarName":"M","defaultDurationMinutes":60,"developerMenu":true})")
            .arg(vault)
            .toUtf8());
    EXPECT_TRUE(build());
    // A vault folder that went missing makes the configuration unloadable: the menu stays hidden.
    QDir(vault).removeRecursively();
    // The file still says "developerMenu":true; only the folder has changed since the build
    // before.
    EXPECT_FALSE(build());
}

TEST(MainMenu, ActionsActOnTheState)
{
    mirvo::test::UiRig rig;
    const QString note = rig.put("A.md", "# A\n");
    const QString other = rig.put("B.md", "# B\n");
    AppState &state = rig.start();
    AppActions actions;
    // Before the state exists nothing happens.
    actions.trigger(AppActions::Id::modePlanning);
    // From here on the triggers reach the state, and the mode changes below become visible in its
    // navigation.
    actions.setState(&state);

    actions.trigger(AppActions::Id::modePlanning);
    EXPECT_EQ(state.navigation().editorMode(), EditorMode::planning);
    actions.trigger(AppActions::Id::modeNotes);
    EXPECT_EQ(state.navigation().editorMode(), EditorMode::notes);

    // Close tab with nothing open does nothing; Save with nothing pending writes nothing.
    actions.trigger(AppActions::Id::closeTab);
    actions.trigger(AppActions::Id::save);
    // An empty status line shows that neither command reported anything.
    EXPECT_EQ(state.status().text(), "");

    // Opened in this order, the tabs are A, B with B in front, so the previous tab is A and the
    // next one is B again.
    state.note().open(note);
    state.note().open(other);
    actions.trigger(AppActions::Id::previousTab);
    EXPECT_EQ(state.note().openedFile(), note);
    actions.trigger(AppActions::Id::nextTab);
    EXPECT_EQ(state.note().openedFile(), other);

    // Hands over the edited text as the editor would. The file is read straight after the save
    // action, so saving has to be finished when trigger() returns.
    state.note().noteEdited("# B\nmore\n");
    actions.trigger(AppActions::Id::save);
    EXPECT_EQ(mirvo::test::readFile(other), "# B\nmore\n");
    actions.trigger(AppActions::Id::closeTab);
    // Closing takes the tab in front, B, and leaves A as the only one.
    EXPECT_EQ(state.note().openTabs(), QStringList { note });
}

// Triggers the same action twice, so the stored value goes from off to on and back. The check mark
// and the status line have to follow it each time.
TEST(MainMenu, MeasureOnNextLaunchFlipsTheDefaultAndSaysSo)
{
    mirvo::test::UiRig rig;
    AppState &state = rig.start();
    AppActions actions;
    actions.setState(&state);
    QAction *measure = actions.action(AppActions::Id::togglePerfMeasurement);
    EXPECT_FALSE(measure->isChecked());
    measure->trigger();
    EXPECT_TRUE(platform::UserDefaults::standard().boolValue("MirvoPerf"));
    EXPECT_TRUE(measure->isChecked());
    EXPECT_EQ(state.status().text(), "Measurement will be active on next launch.");
    measure->trigger();
    EXPECT_FALSE(platform::UserDefaults::standard().boolValue("MirvoPerf"));
    EXPECT_FALSE(measure->isChecked());
    EXPECT_EQ(state.status().text(), "Measurement will be off on next launch.");
}

// Runs each row twice, first without a state and then with one. The clipboard has to be filled
// both times, but the status line changes only the second time.
TEST(MainMenu, CopyPerformanceReportPutsTheReportOnTheClipboard)
{
    mirvo::test::UiRig rig;
    AppState &state = rig.start();
    AppActions actions;
    QAction *copy = actions.action(AppActions::Id::copyPerfReport);
    // trigger() does nothing on a disabled action, so the checks below would fail for a misleading
    // reason.
    ASSERT_TRUE(copy->isEnabled());

    struct Row
    {
        bool measuring;
        const char *start;
        const char *status;
    };
    // The report's first line names the time observed so far, which moves on between two reports.
    for (const Row &row :
        { Row { true, "Mirvo-Leistungsbericht — ", "Performance report copied to the clipboard." },
            Row { false, "Leistungsmessung ist aus.\n",
                "Measurement is off — instructions for enabling it are on the clipboard." } }) {
        // Set before record(), so that the measuring state of this row already holds when the
        // value comes in.
        const mirvo::test::ScopedPerfSwitches switches(row.measuring, false);
        // The report shows these 3'000'000 as 3.0 ms, so the duration is given in nanoseconds.
        PerfStats::record("vaultIndex", 3'000'000, 12);
        // Emptied before each trigger, so that text from an earlier copy can't satisfy the check.
        QGuiApplication::clipboard()->clear();
        // Without a state it still copies; the status line waits for one.
        actions.setState(nullptr);
        copy->trigger();
        EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QString::fromUtf8(row.start)));
        EXPECT_EQ(state.status().text(), "");

        actions.setState(&state);
        QGuiApplication::clipboard()->clear();
        copy->trigger();
        const QString copied = QGuiApplication::clipboard()->text();
        EXPECT_TRUE(copied.startsWith(QString::fromUtf8(row.start))) << copied.toStdString();
        // Works in both directions: the line must be there while measuring and must be missing
        // otherwise. The leading newline ties it to the start of a line, and the 1 is the number
        // of recordings.
        EXPECT_EQ(copied.contains("\nvaultIndex              1     3.0 ms"), row.measuring)
            << copied.toStdString();
        EXPECT_EQ(state.status().text(), QString::fromUtf8(row.status));
        // The next row expects an empty status line after its copy without a state, so this row's
        // message has to go.
        state.status().setText(QString());
    }
}

} // namespace
