// The note header's and the footer's actions, clicked on a real note: the note's bytes after each
// frontmatter edit, a malformed block left alone with a notice, the meta line and the footer.
#include "../UiRig.h"

#include "core/appstate/FrontmatterEdits.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "ui/notepane/CoverBanner.h"
#include "ui/notepane/EditorPane.h"
#include "ui/notepane/EmojiButton.h"
#include "ui/notepane/MetaLine.h"
#include "ui/notepane/NoteHeader.h"
#include "ui/notepane/PaneFooter.h"
#include "ui/notepane/PropertiesMenu.h"
#include "ui/shell/EditorPortsOf.h"
#include "ui/shell/PanePorts.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace mirvo;
using mirvo::test::readFile;
using mirvo::test::UiRig;

namespace {

// A shown pane over a started vault with one open note. The pane is a member and the state belongs
// to the base, so the pane is destroyed first.
struct PaneRig : UiRig
{
    std::unique_ptr<EditorPane> pane;
    QString note;

    void open(const QByteArray &text, const QString &relative = QStringLiteral("Ideas.md"))
    {
        // The file is written before start(), so the index knows it.
        // ANoteTheIndexHasNotSeenHasNoModificationTime depends on this order and puts its second
        // note afterwards.
        note = put(relative, text);
        start();
        pane = std::make_unique<EditorPane>(notePanePortsOf(*state));
        pane->resize(900, 700);
        pane->show();
        (void)QTest::qWaitForWindowExposed(pane.get());
        // Opened last, so the note reaches a pane that already exists and has its size.
        state->note().open(note);
    }
    NoteHeader &header() { return pane->header(); }
};

TEST(NoteHeaderEdits, TheEmojiChooserWritesThePickedEmojiIntoTheBlock)
{
    PaneRig rig;
    rig.open("---\ntags: x\n---\n# Ideas\n");
    EmojiButton &button = rig.header().emojiButton();
    EXPECT_EQ(button.look(), EmojiButton::Look::addEmoji);
    QTest::mouseClick(&button, Qt::LeftButton);
    // The picker is fetched after the click that asks for it, and the ASSERT keeps a null one from
    // being used below.
    ASSERT_NE(rig.header().emojiPicker(), nullptr);
    EXPECT_EQ(rig.header().emojiPicker()->tab(), IconPickerView::emojis);
    rig.header().emojiPicker()->pickValue(QStringLiteral("🌱"));
    // The new key goes in as the block's first line, above tags; all other bytes stay as they
    // were.
    EXPECT_EQ(readFile(rig.note), "---\nemoji: 🌱\ntags: x\n---\n# Ideas\n");
    EXPECT_EQ(button.look(), EmojiButton::Look::text);
    EXPECT_EQ(button.drawnSize(), 34);
}

TEST(NoteHeaderEdits, RemoveTakesAllThreeCoverKeysAndLeavesTheRest)
{
    PaneRig rig;
    rig.open("---\ncover: color:mint\ncover_credit: Ann\ncover_credit_link: https://a.example/ann\nemoji: 🌱\n"
             "---\nbody\n");
    CoverBanner &banner = rig.header().banner();
    ASSERT_TRUE(rig.header().hasCover());
    EXPECT_TRUE(banner.creditShown());
    EXPECT_TRUE(banner.creditMarkup().contains("href=\"https://a.example/ann\">Ann</a>"));
    QTest::mouseClick(&banner.removeButton(), Qt::LeftButton);
    // The block stays because emoji is still in it. Compare the LastKeyTakesTheBlock row, where
    // taking out the only key takes the block too.
    EXPECT_EQ(readFile(rig.note), "---\nemoji: 🌱\n---\nbody\n");
    // The header follows the edit by itself; the note is not opened again.
    EXPECT_FALSE(rig.header().hasCover());
    EXPECT_FALSE(rig.header().addCoverButton().isHidden());
}

TEST(NoteHeaderEdits, ACreditWithoutALinkIsPlainTextBeforeTheServicesLink)
{
    PaneRig rig;
    // Plain http from elsewhere is never fetched: the banner says it failed, the credit stays.
    rig.open("---\ncover: http://images.example/x.jpg\ncover_credit: Ann <B>\n---\nbody\n");
    CoverBanner &banner = rig.header().banner();
    EXPECT_EQ(banner.shown(), CoverBanner::Shown::remoteFailed);
    // The credit is text from the note and ends up in markup, so its angle brackets must be
    // escaped: "Ann <B>" becomes "Ann &lt;B&gt;".
    EXPECT_TRUE(banner.creditMarkup().startsWith("Ann &lt;B&gt; "));
    EXPECT_TRUE(banner.creditMarkup().contains("utm_source=mirvo&amp;utm_medium=referral\">Unsplash</a>"));
}

TEST(NoteHeaderEdits, ALocalCoverPictureIsFoundInTheVaultAndAMissingOneSaysSo)
{
    PaneRig rig;
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // QImage::save() creates no folders, so Media has to exist first.
    QDir().mkpath(rig.vault + "/Media");
    ASSERT_TRUE(picture.save(rig.vault + "/Media/cover.png"));
    rig.open("---\ncover: Media/cover.png\n---\nbody\n");
    EXPECT_EQ(rig.header().banner().shown(), CoverBanner::Shown::picture);
    // The second note goes through the same banner, which must drop the first note's picture and
    // report the missing one.
    rig.state->note().open(rig.put("Other.md", "---\ncover: Media/none.png\n---\n"));
    EXPECT_EQ(rig.header().banner().shown(), CoverBanner::Shown::missingPicture);
}

TEST(NoteHeaderEdits, ThePropertiesSwitchWritesAufgabenAndTheHintFollows)
{
    PaneRig rig;
    rig.open("- [ ] call\n");
    PropertiesMenu &menu = rig.header().propertiesMenu();
    // The menu is brought up to date before its actions are read, as in toggleTasks().
    menu.follow();
    ASSERT_TRUE(menu.tasksToggle().isEnabled());
    EXPECT_TRUE(menu.tasksToggle().isChecked());
    EXPECT_TRUE(rig.header().tasksHiddenHint().isHidden());
    EXPECT_TRUE(menu.convertTasks().isEnabled());

    menu.tasksToggle().trigger();
    // A note without a block gets a whole one, with a blank line between it and the body.
    EXPECT_EQ(readFile(rig.note), "---\naufgaben: nein\n---\n\n- [ ] call\n");
    EXPECT_FALSE(rig.header().tasksHiddenHint().isHidden());
    EXPECT_EQ(rig.state->status().text(), "Tasks from this note hidden from the lists");

    menu.tasksToggle().trigger();
    // The second trigger takes the key out again. It was the only one, so the block and its blank
    // line go too and the note has its first bytes back.
    EXPECT_EQ(readFile(rig.note), "- [ ] call\n");
    EXPECT_TRUE(rig.header().tasksHiddenHint().isHidden());
}

TEST(NoteHeaderEdits, AMalformedBlockShowsTheNoteAndANoticeAndNothingRewritesIt)
{
    PaneRig rig;
    // The block has an opening "---" and no closing one, so nothing marks where its keys end and
    // the body begins.
    const QByteArray broken = "---\nemoji: 🌱\naufgaben: nein\n# Ideas\nbody\n";
    rig.open(broken);
    EXPECT_EQ(rig.pane->shownContent(), "editor");
    EXPECT_FALSE(rig.header().notice().isHidden());
    EXPECT_TRUE(rig.header().notice().text().contains("not closed"));
    // The emoji is edited through this button, so disabling it shuts that way of writing to the
    // block.
    EXPECT_FALSE(rig.header().emojiButton().isEnabled());
    rig.header().propertiesMenu().follow();
    EXPECT_FALSE(rig.header().propertiesMenu().tasksToggle().isEnabled());
    // Even a trigger that got through leaves the bytes alone.
    rig.header().propertiesMenu().tasksToggle().trigger();
    EXPECT_EQ(readFile(rig.note), broken);
}

// A note whose lines end in "\r\n": the header reads its block and writes it with those line ends.
struct CrlfCase
{
    // One row: the note's bytes before, the edit made through the header, and the exact bytes
    // expected after it.
    const char *name;
    const char *before;
    std::function<void(PaneRig &)> edit;
    const char *after;
};

// gtest finds this by the argument's type and prints the row's name in its messages; otherwise it
// would dump the struct's raw bytes.
void PrintTo(const CrlfCase &row, std::ostream *os)
{
    *os << row.name;
}

class CrlfBlockTest : public ::testing::TestWithParam<CrlfCase>
{
};

TEST_P(CrlfBlockTest, TheHeaderEditsTheBlockAndKeepsTheLineEnds)
{
    PaneRig rig;
    rig.open(GetParam().before);
    // Checked before the edit as well: a closing "---\r" not taken for the end of the block would
    // show up here as a notice.
    EXPECT_TRUE(rig.header().notice().isHidden()) << rig.header().notice().text().toStdString();
    // A failing ASSERT inside an edit helper leaves only the helper, so the comparison of the
    // bytes below still runs.
    GetParam().edit(rig);
    EXPECT_EQ(readFile(rig.note), GetParam().after);
    EXPECT_TRUE(rig.header().notice().isHidden()) << rig.header().notice().text().toStdString();
}

// Needs a note whose block already has an emoji. The look is checked first, which shows that the
// value was read from lines ending in "\r\n".
void pickEmoji(PaneRig &rig)
{
    EmojiButton &button = rig.header().emojiButton();
    ASSERT_EQ(button.look(), EmojiButton::Look::text) << "the emoji of the block is shown";
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_NE(rig.header().emojiPicker(), nullptr);
    rig.header().emojiPicker()->pickValue(QStringLiteral("🌱"));
}

// Needs a note with a cover, as the remove button sits on the banner.
void removeCover(PaneRig &rig)
{
    ASSERT_TRUE(rig.header().hasCover());
    QTest::mouseClick(&rig.header().banner().removeButton(), Qt::LeftButton);
}

// Flips the switch from whatever state it is in, so one row uses it to add the key and another to
// take it out.
void toggleTasks(PaneRig &rig)
{
    PropertiesMenu &menu = rig.header().propertiesMenu();
    menu.follow();
    ASSERT_TRUE(menu.tasksToggle().isEnabled());
    menu.tasksToggle().trigger();
}

// Two rows mix line ends in the body. In NewBlockForTheTaskSwitch the new block is written with
// "\r\n", while "zwei\n" keeps its bare "\n": an edit touches the block and never evens out the
// body.
INSTANTIATE_TEST_SUITE_P(Rows, CrlfBlockTest,
    ::testing::Values(
        CrlfCase { "EmojiReplaced", "---\r\nemoji: 🚀\r\nstatus: offen\r\n---\r\n# Zweite Probe\r\n",
            pickEmoji, "---\r\nemoji: 🌱\r\nstatus: offen\r\n---\r\n# Zweite Probe\r\n" },
        CrlfCase { "BodyLineEndsStayAsTheyAre", "---\r\nemoji: 🚀\r\n---\r\n\r\nbody\nmixed\r\n", pickEmoji,
            "---\r\nemoji: 🌱\r\n---\r\n\r\nbody\nmixed\r\n" },
        CrlfCase { "CoverRemoved",
            "---\r\ncover: color:mint\r\ncover_credit: Ann\r\nemoji: 🌱\r\n---\r\nbody\r\n", removeCover,
            "---\r\nemoji: 🌱\r\n---\r\nbody\r\n" },
        CrlfCase { "NewBlockForTheTaskSwitch", "- [ ] call\r\nzwei\n", toggleTasks,
            "---\r\naufgaben: nein\r\n---\r\n\r\n- [ ] call\r\nzwei\n" },
        CrlfCase { "LastKeyTakesTheBlock", "---\r\naufgaben: nein\r\n---\r\n\r\n- [ ] call\r\n", toggleTasks,
            "- [ ] call\r\n" }),
    [](const auto &row) { return std::string(row.param.name); });

// One row: the note's path inside the vault and the folder text expected for it.
struct MetaCase
{
    const char *name;
    const char *relative;
    const char *folder;
};

class MetaFolderTest : public ::testing::TestWithParam<MetaCase>
{
};

TEST_P(MetaFolderTest, TheFolderIsRelativeToTheVault)
{
    PaneRig rig;
    rig.open("# x\n", QString::fromUtf8(GetParam().relative));
    // The parts are worked out from the state and the path alone, so the folder is checked apart
    // from how the widget draws it.
    const MetaLine::Parts parts
        = MetaLine::partsFor(rig.state->vaultList(), rig.state->vaults(), rig.state->index(), rig.note);
    EXPECT_EQ(parts.folder, GetParam().folder);
    // One vault: never a vault name.
    EXPECT_FALSE(parts.vaultName);
}

// The file name is cut off and the rest kept with its slashes: "Projects/Alpha/Ideas.md" gives
// "Projects/Alpha". A note at the top has nothing left and gets "Root folder".
INSTANTIATE_TEST_SUITE_P(Rows, MetaFolderTest,
    ::testing::Values(MetaCase { "Root", "Ideas.md", "Root folder" },
        MetaCase { "TwoDeep", "Projects/Alpha/Ideas.md", "Projects/Alpha" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(NoteHeaderEdits, ANoteTheIndexHasNotSeenHasNoModificationTime)
{
    PaneRig rig;
    rig.open("# x\n");
    // Written after start(), so the index has no entry for it when it is opened.
    const QString fresh = rig.put("Fresh.md", "# fresh\n");
    rig.state->note().open(fresh);
    EXPECT_FALSE(
        MetaLine::partsFor(rig.state->vaultList(), rig.state->vaults(), rig.state->index(), fresh).modified);
    // Without a time the line is the folder alone, with no separator or gap left over.
    EXPECT_EQ(rig.header().metaLine().shownText(), "Root folder");
    // The counter-check: the note written before start() does have a time, so the missing one
    // above comes from the index and not from partsFor() as such.
    EXPECT_TRUE(MetaLine::partsFor(rig.state->vaultList(), rig.state->vaults(), rig.state->index(), rig.note)
                    .modified);
}

TEST(NoteHeaderEdits, TheFooterCopiesThePathAndMovesTheNoteToTheTrash)
{
    PaneRig rig;
    rig.open("# x\n", "Projects/Ideas.md");
    PaneFooter &footer = rig.pane->footer();
    ASSERT_TRUE(footer.showsNoteRow());
    EXPECT_EQ(footer.noteButton().text(), "Projects/Ideas.md");
    QTest::mouseClick(&footer.copyButton(), Qt::LeftButton);
    EXPECT_EQ(rig.state->status().text(), "Path copied: Projects/Ideas.md");

    QTest::mouseClick(&footer.trashButton(), Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(rig.note));
    // The trash is flat here: Projects/Ideas.md lands directly in .trash, without its folder.
    EXPECT_TRUE(QFile::exists(rig.vault + "/.trash/Ideas.md"));
    EXPECT_EQ(rig.state->status().text(), "Moved to trash: Ideas.md");
    // The only open note is gone, so the pane goes back to its state without a note.
    EXPECT_FALSE(rig.pane->headerShown());
    EXPECT_FALSE(footer.showsNoteRow());
}

} // namespace
