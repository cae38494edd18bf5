// The settings window's notes pane over a state with a real vault in a temporary HOME: the inbox
// folders follow the sidebar's tree, the pickers store their values in the window's copy (a value
// they do not offer stays), and the sample templates are written at once, Cancel or not.
#include "SettingsPaneRig.h"

#include "core/appstate/FileNode.h"
#include "core/appstate/StatusModel.h"
#include "core/appstate/TaskCapture.h"
#include "core/calendar/CalendarService.h"
#include "ui/settings/NotesPane.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// The vault is filled in the constructor and a test opens the pane later through open(), so the
// pane meets these folders from the start. Tests may add files or alter the configuration before
// they open it.
struct NotesFixture : test::SettingsPaneRig<NotesPane>
{
    NotesFixture()
        : SettingsPaneRig(SettingsWindow::notes)
    {
        rig.put(QStringLiteral("Start.md"));
        rig.put(QStringLiteral("Projects/Website.md"));
        QDir(rig.vault).mkpath(QStringLiteral("Projects/Old"));
        QDir(rig.vault).mkpath(QStringLiteral("Archiv"));
        rig.put(QStringLiteral("Templates/Meeting.md"));
        rig.put(QStringLiteral(".hidden/x.md"));
    }
};

// Returns every entry in order, so a comparison also catches extra entries and a changed sequence.
QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// The match is exact and case-sensitive. A failed ASSERT leaves only this helper; the test goes on
// with the old choice. Choosing the entry that is already current emits no change signal.
void choose(QComboBox *box, const QString &text)
{
    const int at = box->findText(text);
    ASSERT_GE(at, 0) << text.toStdString();
    box->setCurrentIndex(at);
}

// Name and path both get the bare name, so an expected "Work/Clients/Acme" can only come from
// joining the names on the way down. Without children a folder has an empty list, whereas a note
// has none at all.
FileNode folder(const QString &name, QList<FileNode> children = {})
{
    return { name, name, true, children };
}

FileNode note(const QString &name)
{
    return { name, name, false, std::nullopt };
}

// Traced through the tree: "Work" comes first, "a.md" is skipped, then "Work/Clients" is followed
// by its own "Acme" before the sibling "Work/Admin", and "Areas" comes last.
TEST(NotesPaneFolders, EveryFolderBeforeItsSubfoldersSiblingsInOrderNotesSkipped)
{
    const QList<FileNode> tree = {
        folder("Work", { note("a.md"), folder("Clients", { folder("Acme") }), folder("Admin") }),
        note("Start.md"),
        folder("Areas"),
    };
    EXPECT_EQ(NotesPane::vaultFolders(tree),
        (QStringList { "Work", "Work/Clients", "Work/Clients/Acme", "Work/Admin", "Areas" }));
    EXPECT_TRUE(NotesPane::vaultFolders({}).isEmpty());
}

TEST(NotesPane, InboxFoldersAreTheSidebarFoldersAndFollowTheTree)
{
    NotesFixture f;
    Config config = f.rig.config();
    config.taskCapture = QStringLiteral("inbox");
    NotesPane &pane = f.open(config);

    // Templates at the root, hidden folders and the empty "Archiv" are not the sidebar's.
    EXPECT_EQ(items(pane.inboxFolderBox()), (QStringList { "(Vault root)", "Projects", "Projects/Old" }));
    // The vault root is the first entry and stands for a configuration that names no folder.
    EXPECT_EQ(pane.inboxFolderBox()->currentIndex(), 0);

    QDir(f.rig.vault).mkpath(QStringLiteral("Later"));
    f.rig.state->reloadTree();
    // The new folder need not be in the list when reloadTree() returns, so the test waits for it.
    EXPECT_TRUE(test::waitFor([&] { return pane.inboxFolderBox()->findText("Later") >= 0; }));
    // Filling the list again must neither move the selection nor write a folder into the window's
    // copy.
    EXPECT_EQ(pane.inboxFolderBox()->currentIndex(), 0);
    EXPECT_EQ(f.window->copy().taskFolder, QString());

    // A change while another pane is shown reaches the list when this pane is shown again.
    f.window->showPane(SettingsWindow::lab);
    QDir(f.rig.vault).mkpath(QStringLiteral("Meanwhile"));
    f.rig.state->reloadTree();
    f.window->showPane(SettingsWindow::notes);
    EXPECT_TRUE(test::waitFor([&] { return pane.inboxFolderBox()->findText("Meanwhile") >= 0; }));
}

TEST(NotesPane, SwitchingToTheDailyNoteHidesTheInboxFolderAndKeepsIt)
{
    NotesFixture f;
    Config config = f.rig.config();
    config.taskCapture = QStringLiteral("inbox");
    config.taskFolder = QStringLiteral("Projects/Old");
    NotesPane &pane = f.open(config);
    // isVisibleTo() asks whether the box would show if the pane did, so the answer does not depend
    // on the window being on screen.
    EXPECT_TRUE(pane.inboxFolderBox()->isVisibleTo(&pane));
    EXPECT_EQ(pane.inboxFolderBox()->currentText(), "Projects/Old");
    EXPECT_EQ(pane.captureFooter()->text(), "All new tasks collect in one file.");

    choose(pane.captureBox(), "Today's daily note");
    EXPECT_FALSE(f.window->copy().captureToInbox);
    EXPECT_FALSE(pane.inboxFolderBox()->isVisibleTo(&pane));
    EXPECT_TRUE(pane.captureFooter()->text().startsWith("Each task lives in the daily note"));
    // Hiding the box must not clear the folder; otherwise switching back to the inbox below could
    // not restore "Projects/Old".
    EXPECT_EQ(f.window->copy().taskFolder, "Projects/Old");

    choose(pane.captureBox(), "Inbox.md");
    EXPECT_TRUE(pane.inboxFolderBox()->isVisibleTo(&pane));
    EXPECT_EQ(pane.inboxFolderBox()->currentText(), "Projects/Old");

    choose(pane.inboxFolderBox(), "(Vault root)");
    // The window's copy holds the vault root as an empty string, and saving turns that into no
    // value at all.
    EXPECT_EQ(f.window->copy().taskFolder, QString());
    const Config saved = f.save();
    EXPECT_EQ(saved.taskCapture, QStringLiteral("inbox"));
    EXPECT_EQ(saved.taskFolder, std::nullopt);
}

TEST(NotesPane, AnInboxFolderThatIsNotOfferedIsShownAsNoChoiceAndKept)
{
    NotesFixture f;
    Config config = f.rig.config();
    config.taskCapture = QStringLiteral("inbox");
    config.taskFolder = QStringLiteral("Gone/Away");
    NotesPane &pane = f.open(config);
    // Index -1 keeps the stored folder apart from "(Vault root)" at index 0. Falling back to the
    // first entry would misstate the setting and could overwrite it on Save.
    EXPECT_EQ(pane.inboxFolderBox()->currentIndex(), -1);
    EXPECT_EQ(pane.inboxFolderBox()->findText("Gone/Away"), -1);

    // Reloading must not turn the missing choice into a real one; the save that follows would then
    // lose "Gone/Away".
    f.rig.state->reloadTree();
    const Config saved = f.save();
    EXPECT_EQ(saved.taskFolder, QStringLiteral("Gone/Away"));
}

struct WidthCase
{
    const char *name;
    // No value means that the width is not configured, which differs from a stored 0.
    std::optional<qint64> stored;
    int shownIndex; // -1: no choice shown
    const char *choice; // none: leave the picker alone
    std::optional<qint64> saved;
};

class NotesPaneWidth : public testing::TestWithParam<WidthCase>
{
};

// Checks both directions: the stored width selects an entry when the pane opens, and the chosen
// entry decides what is saved.
TEST_P(NotesPaneWidth, StoresTheChosenWidth)
{
    const WidthCase &c = GetParam();
    NotesFixture f;
    Config config = f.rig.config();
    config.editorMaxWidth = c.stored;
    NotesPane &pane = f.open(config);
    EXPECT_EQ(pane.widthBox()->currentIndex(), c.shownIndex);
    if (c.choice)
        choose(pane.widthBox(), QString::fromUtf8(c.choice));
    const Config saved = f.save();
    EXPECT_EQ(saved.editorMaxWidth, c.saved);
}

// An unset width shows entry 1 and a stored 0 shows entry 3, so 0 means the full window while no
// value means the standard width. The first three rows start on a different entry from the one
// they choose, so the choice is a real change. A width of 700 matches no entry and is saved as it
// was.
INSTANTIATE_TEST_SUITE_P(Choices, NotesPaneWidth,
    testing::Values(WidthCase { "FullWindowStoresZero", std::nullopt, 1, "Full window width", 0 },
        WidthCase { "StandardIsTheDefault", 1000, 2, "Standard (about 90 characters)", std::nullopt },
        WidthCase { "NarrowStores640", 0, 3, "Narrow (about 70 characters)", 640 },
        WidthCase { "AnUnofferedWidthStays", 700, -1, nullptr, 700 }),
    [](const testing::TestParamInfo<WidthCase> &row) { return std::string(row.param.name); });

TEST(NotesPane, FolderFieldsStoreWhatIsTypedAndSaveTrimsIt)
{
    NotesFixture f;
    NotesPane &pane = f.open();
    EXPECT_EQ(pane.dailyFolderEdit()->text(), "Tagesnotizen");
    EXPECT_EQ(pane.taskNotesEdit()->text(), "Aufgaben");
    pane.dailyFolderEdit()->setText(QStringLiteral(" Journal\t"));
    pane.taskNotesEdit()->setText(QStringLiteral("  Aufgaben "));
    // The copy keeps the text exactly as typed, spaces and tab included; trimming happens only on
    // saving.
    EXPECT_EQ(f.window->copy().dailyFolder, " Journal\t");
    const Config saved = f.save();
    EXPECT_EQ(saved.dailyNotesFolder, QStringLiteral("Journal"));
    // "  Aufgaben " trims to "Aufgaben", which is the default the field showed at first, so
    // nothing is stored for it.
    EXPECT_EQ(saved.taskNotesFolder, std::nullopt);
}

// A folder typed into the pane is a place inside the vault. One that leads out of it is refused on
// Save with a message, nothing is written, and the next daily note still goes into the vault.
struct TypedFolderCase
{
    const char *name;
    bool dailyField; // else the task-notes field
    const char *typed;
    bool accepted;
};

class NotesPaneTypedFolder : public ::testing::TestWithParam<TypedFolderCase>
{
};

TEST_P(NotesPaneTypedFolder, SaveTakesOnlyAFolderInsideTheVault)
{
    const TypedFolderCase &row = GetParam();
    NotesFixture f;
    NotesPane &pane = f.open();
    f.window->show();
    QLineEdit *field = row.dailyField ? pane.dailyFolderEdit() : pane.taskNotesEdit();
    const QString typed = QString::fromUtf8(row.typed);
    // Taken before anything is typed, so that a refused Save can be shown to leave the
    // configuration file byte for byte the same.
    const QByteArray before = test::readFile(Config::path());

    field->setFocus();
    // The field already shows its default folder; with everything selected, the typed text
    // replaces it instead of being added to it.
    field->selectAll();
    QTest::keyClicks(field, typed);
    // Stops here if a key was lost, since the later checks would then judge a different folder.
    ASSERT_EQ(field->text(), typed);
    QTest::mouseClick(f.window->saveButton(), Qt::LeftButton);

    // Read directly after the click, so the new value must be in the state by the time the click
    // returns, even though the window may close later.
    const std::optional<QString> stored
        = row.dailyField ? f.rig.state->config().dailyNotesFolder : f.rig.state->config().taskNotesFolder;
    if (row.accepted) {
        EXPECT_TRUE(test::waitFor([] { return SettingsWindow::current() == nullptr; }));
        // The text is stored as typed: "Journal/../Tagebuch" is accepted and not shortened to
        // "Tagebuch".
        EXPECT_EQ(stored, typed);
        return;
    }
    EXPECT_EQ(SettingsWindow::current(), f.window);
    EXPECT_TRUE(f.window->isVisible());
    EXPECT_EQ(f.window->currentPane(), SettingsWindow::notes);
    EXPECT_TRUE(f.window->problemLabel()->isVisible());
    EXPECT_EQ(f.window->problemLabel()->text(),
        (row.dailyField ? QStringLiteral("Daily notes") : QStringLiteral("Task notes"))
            + QStringLiteral(": “") + typed
            + QStringLiteral("” lies outside the vault. Choose a folder inside the vault."));
    EXPECT_EQ(test::readFile(Config::path()), before);
    EXPECT_NE(stored, typed);

    // Run for the task-notes rows too: whichever field was refused, the daily note must still be
    // created below the vault.
    const QString daily = f.rig.state->capture().ensureDailyNote(QDate::currentDate());
    EXPECT_TRUE(daily.startsWith(f.rig.vault + u'/')) << daily.toStdString();

    // Mended, the same Save goes through.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Journal"));
    QTest::mouseClick(f.window->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(test::waitFor([] { return SettingsWindow::current() == nullptr; }));
}

// What counts is where the path ends up, not whether it contains dots. "Projekte/../../draussen"
// goes one level down and two up, so it ends above the vault, while "Journal/../Tagebuch" returns
// to the vault root and stays inside. "..Aufgaben" is merely a name that begins with dots.
INSTANTIATE_TEST_SUITE_P(NotesPane, NotesPaneTypedFolder,
    ::testing::Values(TypedFolderCase { "DailyTwoLevelsUp", true, "../../draussen", false },
        TypedFolderCase { "DailyAbsolute", true, "/tmp/draussen", false },
        TypedFolderCase { "TaskNotesUpInTheMiddle", false, "Projekte/../../draussen", false },
        TypedFolderCase { "TaskNotesParentItself", false, "..", false },
        TypedFolderCase { "DailyDownAndBackInside", true, "Journal/../Tagebuch", true },
        TypedFolderCase { "TaskNotesNamedWithDots", false, "..Aufgaben", true }),
    [](const testing::TestParamInfo<TypedFolderCase> &row) { return std::string(row.param.name); });

TEST(NotesPane, SampleTemplatesAreWrittenAtOnceAndStayWhenTheWindowIsCancelled)
{
    NotesFixture f;
    // A template of the user's own is already there under a sample's name and must survive the
    // click unchanged.
    f.rig.put(QStringLiteral("Templates/Task.md"), "# mine\n");
    NotesPane &pane = f.open();
    // An unsaved change made beside the templates: Cancel has to discard this one while the
    // written files remain.
    choose(pane.widthBox(), "Full window width");

    pane.templatesButton()->click();
    const QString templates = f.rig.vault + QStringLiteral("/Templates/");
    // This is the file the button has to create; "Meeting.md" already comes from the fixture.
    EXPECT_TRUE(QFileInfo::exists(templates + "Daily Note.md"));
    EXPECT_TRUE(QFileInfo::exists(templates + "Meeting.md"));
    EXPECT_EQ(test::readFile(templates + "Task.md"), "# mine\n");
    EXPECT_EQ(f.rig.state->status().text(), "Sample templates created in Templates/.");

    f.window->cancelButton()->click();
    EXPECT_TRUE(test::waitFor([] { return SettingsWindow::current() == nullptr; }));
    EXPECT_TRUE(QFileInfo::exists(templates + "Daily Note.md"));
    // Still unset, so the full width chosen above never left the window's copy.
    EXPECT_EQ(f.rig.state->config().editorMaxWidth, std::nullopt);
}

} // namespace
