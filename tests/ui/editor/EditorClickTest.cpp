// Clicks on the editor's drawn parts at the places the editor paints them, and what lands in the
// note's file.
#include "ClickRig.h"
#include "support/TestEnv.h"
#include "ui/PointerEvents.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::ClickRig;

namespace {

// ---- task boxes ---------------------------------------------------------------------------------

struct BoxRow
{
    const char *name;
    const char *line;
    // Where to click: the painted place of this text in the line, from `skip` characters on.
    const char *target;
    // Counted from the start of `target`: with "[x]", 1 is the mark itself and 2 the closing
    // bracket; with "port", 0 lands inside the title, clear of the box.
    int skip;
    const char *after;
};

class BoxClick : public ::testing::TestWithParam<BoxRow>
{
};

TEST_P(BoxClick, CyclesTheMarkAsOneUndoStepAndSaves)
{
    ClickRig rig;
    // The heading pushes the tested line down to the second one, so a click handled against the
    // wrong line would show up as a changed heading or an unchanged task.
    const QString before = QStringLiteral("# Tasks\n") + QString::fromUtf8(GetParam().line) + "\n";
    rig.load(before);
    rig.click(rig.at(QString::fromUtf8(GetParam().target), GetParam().skip));
    const QString after = QStringLiteral("# Tasks\n") + QString::fromUtf8(GetParam().after) + "\n";
    EXPECT_EQ(rig.view.normalizedText(), after);
    // Saved at once: the line on disk follows the click.
    EXPECT_EQ(rig.file(), after);
    // A row whose text stays the same has left no step to take back, so undo is tried just where
    // the click changed something. A single undo has to restore the whole text; a mark written as
    // separate delete and insert steps would stop halfway.
    if (before != after) {
        rig.view.undo();
        EXPECT_EQ(rig.view.normalizedText(), before);
    }
}

// The marks fall into two groups: `x`, `X` and `-` go back to open, while a blank, `/` and `>`
// become done. A click therefore never writes `/`, `-` or `>`. The last row clicks the title and
// expects its line unchanged.
const BoxRow boxRows[] = {
    { "doneReopens", "- [x] Report", "[x]", 1, "- [ ] Report" },
    { "capitalDoneReopens", "- [X] Report", "[X]", 1, "- [ ] Report" },
    { "cancelledReopens", "- [-] Report", "[-]", 1, "- [ ] Report" },
    { "inProgressIsDone", "- [/] Report", "[/]", 1, "- [x] Report" },
    { "openIsDone", "  * [ ] Report", "[ ]", 1, "  * [x] Report" },
    // The prefix counts up to the closing bracket, also where no box is drawn.
    { "closingBracket", "- [>] Report", "[>]", 2, "- [x] Report" },
    { "titlePlacesTheCaret", "- [ ] Report", "port", 0, "- [ ] Report" },
};

// The row's name becomes the end of the test's name, so it has to be unique in the table and made
// of letters and digits, or GoogleTest refuses it.
INSTANTIATE_TEST_SUITE_P(Rows, BoxClick, ::testing::ValuesIn(boxRows),
    [](const auto &row) { return std::string(row.param.name); });

TEST(EditorClick, TitleClickPlacesTheCaretThere)
{
    ClickRig rig;
    rig.load("# Tasks\n- [ ] Report\n");
    rig.click(rig.at("Report", 3));
    const qsizetype caret = rig.view.textCursor().position();
    // The title starts at position 14, so three characters on is 17. The two bounds allow 16 to
    // 18, because a click next to a glyph's edge may round to the neighbouring position.
    EXPECT_GE(caret, QString("# Tasks\n- [ ] Rep").size() - 1);
    EXPECT_LE(caret, QString("# Tasks\n- [ ] Repo").size());
}

// ---- context menu -------------------------------------------------------------------------------

TEST(EditorContextMenu, TaskLineListsTheStatusesFirstThenTheStandardMenu)
{
    ClickRig rig;
    rig.load("# Tasks\n- [X] Report\n\nplain words\n");
    // The caller owns the menu Qt creates here. Its titles are read at run time rather than
    // written out, so the comparison holds in whatever language and state the standard menu comes.
    std::unique_ptr<QMenu> standard(rig.view.createStandardContextMenu());
    QStringList standardTitles;
    for (QAction *a : standard->actions())
        standardTitles << a->text();
    // With an empty list the comparisons further down would prove nothing about the standard
    // entries, so the test stops here.
    ASSERT_FALSE(standardTitles.isEmpty());

    // The ticks are gathered inside the callback, while the menu is up; what `rightClick` hands
    // back is just the titles.
    QStringList checked;
    const QStringList task
        = test::rightClick(rig.view.viewport(), rig.at("Report").toPoint(), [&](QMenu &menu) {
              for (QAction *a : menu.actions())
                  if (a->isChecked())
                      checked << a->text();
          });
    // Five statuses and a separator, whose text is empty, make the first six entries; the standard
    // menu has to follow from index 6 without a gap or a change.
    EXPECT_EQ(task.mid(0, 6),
        (QStringList { "Open", "In progress", "Delegated / on hold", "Done", "Cancelled", "" }));
    EXPECT_EQ(task.mid(6), standardTitles);
    // The note has a capital `[X]`, which counts as done here as well, and no second status may be
    // ticked beside it.
    EXPECT_EQ(checked, QStringList { "Done" });

    // A paragraph gets the standard menu as it is.
    EXPECT_EQ(test::rightClick(rig.view.viewport(), rig.at("words").toPoint()), standardTitles);
}

TEST(EditorContextMenu, ChoosingAStatusWritesItsMarkAndTheCurrentOneChangesNothing)
{
    ClickRig rig;
    rig.load("# Tasks\n- [ ] Report\n");
    test::rightClick(
        rig.view.viewport(), rig.at("Report").toPoint(), [](QMenu &menu) { test::choose(menu, "Open"); });
    // Choosing the status the line already has must not even leave an undo step, which a rewrite
    // with the same mark would do while the text looked right.
    EXPECT_EQ(rig.view.normalizedText(), "# Tasks\n- [ ] Report\n");
    EXPECT_FALSE(rig.view.canUndo());

    test::rightClick(rig.view.viewport(), rig.at("Report").toPoint(),
        [](QMenu &menu) { test::choose(menu, "Cancelled"); });
    // Read from disk straight after the choice, so the menu has to save by itself. The next choice
    // starts from this `[-]`, which shows that a cancelled task can be put on hold directly.
    EXPECT_EQ(rig.file(), "# Tasks\n- [-] Report\n");
    test::rightClick(rig.view.viewport(), rig.at("Report").toPoint(),
        [](QMenu &menu) { test::choose(menu, "Delegated / on hold"); });
    EXPECT_EQ(rig.file(), "# Tasks\n- [>] Report\n");
}

struct SpeakerMenuRow
{
    const char *name;
    const char *text;
    const char *clickOn;
    QStringList items; // the entries before the standard ones; empty: only the standard menu
    // The menu entry to pick, or an empty string to pick none. It is dereferenced to tell the two
    // apart, so it can't be null.
    const char *choose;
    const char *after;
};

class SpeakerMenu : public ::testing::TestWithParam<SpeakerMenuRow>
{
};

TEST_P(SpeakerMenu, RenamesEveryLineStartOccurrenceInOneUndoStep)
{
    ClickRig rig;
    const QString before = QString::fromUtf8(GetParam().text);
    rig.load(before);
    // The titles are those the menu had when it opened, before the choice in the callback renames
    // anything.
    const QStringList shown = test::rightClick(
        rig.view.viewport(), rig.at(QString::fromUtf8(GetParam().clickOn)).toPoint(), [&](QMenu &menu) {
            if (*GetParam().choose)
                test::choose(menu, QString::fromUtf8(GetParam().choose));
        });
    std::unique_ptr<QMenu> standard(rig.view.createStandardContextMenu());
    // Whatever exceeds the standard menu's length stands in front of it. With two attendees that
    // is three entries, both names and the separator's empty title; with no extra entries the
    // difference is 0 and the list is empty.
    const QStringList extra = shown.mid(0, shown.size() - standard->actions().size());
    EXPECT_EQ(extra, GetParam().items);
    EXPECT_EQ(rig.view.normalizedText(), QString::fromUtf8(GetParam().after));
    // Rows that choose nothing leave the text alone and have no step to undo. For the others one
    // undo must bring back all renamed lines together.
    if (before != rig.view.normalizedText()) {
        EXPECT_EQ(rig.file(), QString::fromUtf8(GetParam().after));
        rig.view.undo();
        EXPECT_EQ(rig.view.normalizedText(), before);
    }
}

// In the first row both lines starting with "Sprecher 2" are renamed. "Sprecher 12" stays, so the
// label is compared whole, and so does the mention in the middle of a sentence. "Speaker 2" in the
// last row gets no extra entries although the note has an attendee line.
const SpeakerMenuRow speakerMenuRows[] = {
    { "genericToAttendee",
        "**Teilnehmer:** Anna, Ben\n\n**Sprecher 2:** hallo\n**Sprecher 12:** ja\n**Sprecher 2:** tschüss\n"
        "Er sagte **Sprecher 2:** nichts\n",
        "hallo", { "Anna", "Ben", "" }, "Anna",
        "**Teilnehmer:** Anna, Ben\n\n**Anna:** hallo\n**Sprecher 12:** ja\n**Anna:** tschüss\n"
        "Er sagte **Sprecher 2:** nichts\n" },
    { "attendeeChecked", "Attendees: Anna, Ben\n\n**Anna:** hallo\n", "hallo", { "Anna", "Ben", "" }, "Ben",
        "Attendees: Anna, Ben\n\n**Ben:** hallo\n" },
    { "noAttendeeLine", "# Talk\n\n**Sprecher 1:** hallo\n", "hallo", { "No attendee line in the note", "" },
        "", "# Talk\n\n**Sprecher 1:** hallo\n" },
    { "otherLabel", "Attendees: Anna\n\n**Speaker 2:** hallo\n", "hallo", {}, "",
        "Attendees: Anna\n\n**Speaker 2:** hallo\n" },
};

INSTANTIATE_TEST_SUITE_P(Rows, SpeakerMenu, ::testing::ValuesIn(speakerMenuRows),
    [](const auto &row) { return std::string(row.param.name); });

// ---- links and wikilinks ------------------------------------------------------------------------

TEST(EditorClick, LinksOpenOnlyWhatIsAllowed)
{
    ClickRig rig;
    QDir(rig.folder.path()).mkpath("docs");
    // The blank in the file's name is written as `%20` in the link, so the click finds the file
    // just when the target is percent-decoded first.
    mirvo::test::writeFile(rig.folder.filePath("docs/plan b.pdf"), "pdf");
    const QString tool = rig.folder.filePath("docs/tool.sh");
    mirvo::test::writeFile(tool, "#!/bin/sh\n");
    // The script exists and is executable, so its refusal below can't be put down to a missing
    // file.
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    rig.load("# Links\n[site](https://example.org/a) and [mail](mailto:a@b.de)\n"
             "[script](javascript:void) [plan](docs/plan%20b.pdf) [tool](docs/tool.sh) [gone](docs/x.pdf)\n");

    rig.click(rig.at("site"));
    rig.click(rig.at("mail"));
    rig.click(rig.at("plan"));
    EXPECT_EQ(rig.opened,
        (QList<QUrl> { QUrl("https://example.org/a"), QUrl("mailto:a@b.de"),
            QUrl::fromLocalFile(rig.folder.filePath("docs/plan b.pdf")) }));
    // Three different reasons to refuse: a scheme that isn't allowed, an executable file, and a
    // file that doesn't exist. The message quotes the target as the link writes it, hence the
    // relative `docs/` start.
    for (const char *refused : { "script", "tool", "gone" }) {
        rig.click(rig.at(refused));
        EXPECT_TRUE(rig.status.text().startsWith("Link target not found or not allowed: docs/")
            || rig.status.text() == "Link target not found or not allowed: javascript:void")
            << refused << ": " << rig.status.text().toStdString();
    }
    // Still the three targets from before, so a refused click shows its message instead of
    // opening, not in addition to it.
    EXPECT_EQ(rig.opened.size(), 3);
    // Nothing of the text changed.
    EXPECT_FALSE(rig.view.canUndo());
}

TEST(EditorClick, WikilinksOpenTheirNoteOrSaySoWhenItIsMissing)
{
    ClickRig rig;
    NoteMeta other;
    other.url = "/v/Other.md";
    other.name = "Other";
    // The link says `other` and the note is called `Other`: the name is matched without regard to
    // letter case, and what gets opened is the note's path.
    rig.notes = { other };
    rig.load("# Links\nsee [[other]] and [[Missing|the missing one]]\n");
    rig.click(rig.at("other"));
    EXPECT_EQ(rig.openedNotes, QStringList { "/v/Other.md" });
    rig.click(rig.at("the missing one"));
    // The click is on the alias, but the message names the link's target, since that is what was
    // looked up.
    EXPECT_EQ(rig.status.text(), "Note \"Missing\" doesn't exist.");
}

} // namespace
