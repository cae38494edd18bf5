/*
 * Drives the editor's completion list with real key, mouse and input method events and checks its
 * rows, the kind of trigger in force and the text left behind. `CompletionRig` wires the
 * completion to a list of notes, a fixed day and a status label, then shows the editor and puts
 * the caret at the end of the text. Tests that need notes fill them in before typing, because the
 * rows are made as the keys arrive. A closed list means two things together: a hidden popup and no
 * kind.
 */
#include "EditorRig.h"

#include "core/calendar/CalendarService.h"
#include "ui/editor/SlashItem.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::EditorRig;

namespace {

using Kind = EditorCompletion::Kind;

// A Monday.
const QDate kToday(2026, 7, 13);

// No file has to exist: the name is cut from the path alone, so "/v/a/Pröjekt.md" becomes
// "Pröjekt", the title its row shows.
NoteMeta noteAt(const QString &path)
{
    NoteMeta n;
    n.url = path;
    n.name = QFileInfo(path).completeBaseName();
    return n;
}

// The editor in a shown, active window, with a vault's notes and a fixed today.
struct CompletionRig
{
    EditorRig rig;
    QList<NoteMeta> notes;
    QStringList opened;

    // The sources set here capture `this`, so a rig has to stay where it was built and can't be
    // copied or moved.
    explicit CompletionRig(const QString &text = QString())
    {
        EditorCompletion::Sources sources;
        // Hands out the address of the member, not a copy, so notes assigned after construction
        // are found by the next lookup.
        sources.notes = [this] { return &notes; };
        sources.open = [this](const QString &path) { opened << path; };
        sources.status = [this](const QString &s) { rig.status.setText(s); };
        completion().setSources(std::move(sources));
        completion().setToday([] { return kToday; });
        rig.load(text);
        rig.view.show();
        rig.view.activateWindow();
        // The editor gets the keyboard focus just in an active window, so the wait comes before
        // the focus checks in the tests. A fatal assertion returns from its function, which a
        // constructor doesn't allow, hence `EXPECT_TRUE`.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&rig.view));
        rig.view.setFocus();
        // Typed keys continue the given text, which lets a test set up the start of a line and
        // type only the trigger.
        rig.caretAt(text.size());
    }
    EditorCompletion &completion() { return rig.view.completion(); }
    CompletionPopup &popup() { return completion().popup(); }
    QStringList titles() const
    {
        QStringList out;
        // `popup()` has no const form because it hands out a changeable popup; the cast is for
        // reading the rows and alters nothing.
        for (const auto &item : const_cast<CompletionRig *>(this)->popup().items())
            out << item.title;
        return out;
    }
    void type(const QString &keys) { QTest::keyClicks(&rig.view, keys); }
    QString text() const { return rig.view.currentText(); }
};

TEST(EditorCompletion, SlashAloneAtALineStartOpensTheCommands)
{
    CompletionRig c("first\n");
    // The blanks in front don't count as text: the slash is still the first thing on its line.
    c.type("  /");
    ASSERT_EQ(c.completion().kind(), Kind::slash);
    ASSERT_TRUE(c.popup().isShown());
    const auto &items = c.popup().items();
    const qsizetype commands = SlashItem::all().size();
    ASSERT_EQ(items.size(), commands + 1 + 5) << "every command, the header and five hints";
    for (qsizetype i = 0; i < commands; ++i)
        EXPECT_TRUE(items[i].selectable) << i;
    EXPECT_EQ(items[commands].id, "__header");
    EXPECT_EQ(items[commands].title, "Shortcuts while typing");
    // Begins at the header's index, so the header and the hints are both covered: they are there
    // to be read and can't be chosen.
    for (qsizetype i = commands; i < items.size(); ++i)
        EXPECT_FALSE(items[i].selectable) << i;
    EXPECT_EQ(items.last().id, "__hint->2026-07-30 9:00-10:00");
    EXPECT_EQ(c.popup().selectedRow(), 0);
    EXPECT_EQ(QApplication::focusWidget(), &c.rig.view) << "the editor keeps the focus";
}

TEST(EditorCompletion, SlashAfterTextOpensNothing)
{
    CompletionRig c;
    c.type("a /");
    EXPECT_FALSE(c.completion().kind().has_value());
    EXPECT_FALSE(c.popup().isShown());
}

struct QueryRow
{
    const char *name;
    const char *typed;
    // The titles must match in number and order, since they are joined and compared as one string.
    const char *titles; // "|"-separated; empty when the list closed
};

class EditorCompletionQuery : public ::testing::TestWithParam<QueryRow>
{
};

TEST_P(EditorCompletionQuery, FiltersTheRowsByWhatFollowsTheTrigger)
{
    const QueryRow row = GetParam();
    CompletionRig c;
    // Has to come before the typing; the rows for `[[` are drawn from this list while the keys
    // come in.
    c.notes = { noteAt("/v/Inbox.md"), noteAt("/v/a/Pröjekt.md"), noteAt("/v/Projects.md"),
        noteAt("/v/b/Weekly.md") };
    c.type(QString::fromUtf8(row.typed));
    const QString expected = QString::fromUtf8(row.titles);
    // Covers two ways to close: a blank or bracket that ends the query, and a query nothing
    // matches. Both must clear the kind as well, not just hide the popup.
    if (expected.isEmpty()) {
        EXPECT_FALSE(c.popup().isShown());
        EXPECT_FALSE(c.completion().kind().has_value());
    } else {
        EXPECT_TRUE(c.popup().isShown());
        EXPECT_EQ(c.titles().join(u'|'), expected);
    }
    EXPECT_EQ(c.text(), QString::fromUtf8(row.typed)) << "filtering never changes the text";
}

// Rows are found by more than the start of their titles: "/---" finds Divider and "@FREI" finds
// Friday, though neither title contains what was typed, and "@mo" also matches inside "Tomorrow".
// For notes, letter case and diacritics are ignored on both sides: "proj" finds "Pröjekt", and
// "PRÖ" finds "Projects".
INSTANTIATE_TEST_SUITE_P(Rows, EditorCompletionQuery,
    ::testing::Values(QueryRow { "slashHead", "/head", "Heading 1|Heading 2|Heading 3" },
        QueryRow { "slashHintDashes", "/---", "Divider" }, QueryRow { "slashBlankCloses", "/h ", "" },
        QueryRow { "slashNoMatchCloses", "/zzz", "" },
        QueryRow { "dateMo", "@mo", "Tomorrow|The day after tomorrow|Monday" },
        QueryRow { "dateWordInCapitals", "@FREI", "Friday" }, QueryRow { "dateBlankCloses", "@ ", "" },
        QueryRow { "noteFolded", "[[proj", "Pröjekt|Projects" },
        QueryRow { "noteDiacritic", "[[PRÖ", "Pröjekt|Projects" },
        QueryRow { "noteAll", "[[", "Inbox|Pröjekt|Projects|Weekly" },
        QueryRow { "noteBracketCloses", "[[proj]", "" }, QueryRow { "noteBlankStays", "[[we", "Weekly" }),
    [](const ::testing::TestParamInfo<QueryRow> &row) { return std::string(row.param.name); });

TEST(EditorCompletion, DateRowsShowTheirDayAndBecomeTheDate)
{
    // A date may be called up behind other text on the line, unlike a command, whose slash has to
    // come first.
    CompletionRig c("- [ ] Call ");
    c.type("@mo");
    const auto items = c.popup().items();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].id, "morgen");
    EXPECT_EQ(items[0].symbol, "calendar");
    EXPECT_EQ(items[0].hint, CalendarService::displayShortDay(kToday.addDays(1).startOfDay()));
    // A weekday that falls on today means today, not the same day next week.
    EXPECT_EQ(items[2].hint, CalendarService::displayShortDay(kToday.startOfDay())) << "Monday is today";
    QTest::keyClick(&c.rig.view, Qt::Key_Return);
    // The row replaces the trigger along with the query: "@mo" goes, and the day after July 13
    // comes in with its `>` and a blank, so typing can go on.
    EXPECT_EQ(c.text(), "- [ ] Call >2026-07-14 ") << "Return chose the row and inserted no line break";
    EXPECT_EQ(c.rig.view.textCursor().position(), c.text().size());
    EXPECT_FALSE(c.popup().isShown());
    EXPECT_FALSE(c.completion().kind().has_value());
    c.rig.view.undo();
    EXPECT_EQ(c.text(), "- [ ] Call @mo") << "one undo takes back just the chosen row";
}

TEST(EditorCompletion, KeysWorkTheListWhileItIsUp)
{
    CompletionRig c;
    c.type("@");
    EXPECT_EQ(c.popup().selectedRow(), 0);
    QTest::keyClick(&c.rig.view, Qt::Key_Down);
    QTest::keyClick(&c.rig.view, Qt::Key_Down);
    // From row 0 two steps down reach row 2, and one up leaves row 1. That row is tomorrow, which
    // the text after Tab confirms with July 14.
    EXPECT_EQ(c.popup().selectedRow(), 2);
    QTest::keyClick(&c.rig.view, Qt::Key_Up);
    EXPECT_EQ(c.popup().selectedRow(), 1);
    EXPECT_EQ(c.text(), "@") << "the arrows moved no caret";
    QTest::keyClick(&c.rig.view, Qt::Key_Tab);
    EXPECT_EQ(c.text(), ">2026-07-14 ") << "Tab chose the highlighted row";

    // A second trigger behind the date just inserted, to show that a finished choice doesn't keep
    // the list from opening again.
    c.type("@heu");
    QTest::keyClick(&c.rig.view, Qt::Key_Escape);
    EXPECT_FALSE(c.popup().isShown());
    EXPECT_FALSE(c.completion().kind().has_value());
    EXPECT_EQ(c.text(), ">2026-07-14 @heu") << "Escape leaves the typed text";
    QTest::keyClick(&c.rig.view, Qt::Key_Return);
    EXPECT_EQ(c.text(), ">2026-07-14 @heu\n") << "with the list gone Return is a line break again";
}

TEST(EditorCompletion, ChosenNoteBecomesAWikilink)
{
    CompletionRig c("See ");
    c.notes = { noteAt("/v/a/Pröjekt.md"), noteAt("/v/Projects.md") };
    c.type("[[proj");
    ASSERT_EQ(c.popup().items().size(), 2);
    EXPECT_EQ(c.popup().items()[0].hint, "a") << "the hint names the note's folder";
    EXPECT_EQ(c.popup().items()[0].symbol, "doc.text");
    // Moves off the preselected first row, so the result tells a real choice from a default one.
    QTest::keyClick(&c.rig.view, Qt::Key_Down);
    QTest::keyClick(&c.rig.view, Qt::Key_Return);
    // The typed `[[proj` is replaced as a whole, and the closing brackets are added, with the
    // caret behind them.
    EXPECT_EQ(c.text(), "See [[Projects]]");
    EXPECT_EQ(c.rig.view.textCursor().position(), c.text().size());
}

TEST(EditorCompletion, AClickOnARowChoosesIt)
{
    CompletionRig c;
    c.notes = { noteAt("/v/Alpha.md"), noteAt("/v/Beta.md") };
    c.type("[[");
    QListWidget *list = c.popup().list();
    // The row's rectangle is in the viewport's coordinates, so the click goes to the viewport and
    // not to the list widget around it.
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(c.text(), "[[Beta]]");
    EXPECT_EQ(QApplication::focusWidget(), &c.rig.view);
}

TEST(EditorCompletion, NoteRowsStopAtThirty)
{
    CompletionRig c;
    for (int i = 0; i < 10000; ++i)
        c.notes.append(noteAt(QStringLiteral("/v/Note %1.md").arg(i, 5, 10, QLatin1Char('0'))));
    // The numbers are padded to five digits, so this matches a hundred notes, 00100 to 00199, of
    // which thirty are shown. The blank in the query doesn't end it, as it would after `/` or `@`.
    c.type("[[note 001");
    const auto items = c.popup().items();
    ASSERT_EQ(items.size(), 30);
    EXPECT_EQ(items.first().title, "Note 00100");
    EXPECT_EQ(items.last().title, "Note 00129") << "in name order, the first thirty that match";
}

struct CloseRow
{
    const char *name;
    // A plain function pointer; the lambdas in the table convert to it because they capture
    // nothing.
    void (*act)(CompletionRig &);
};

class EditorCompletionCloses : public ::testing::TestWithParam<CloseRow>
{
};

TEST_P(EditorCompletionCloses, EndsTheList)
{
    CompletionRig c("line\n");
    c.type("@mo");
    ASSERT_TRUE(c.popup().isShown());
    // The list is known to be open by now, so finding it closed afterwards is the work of this
    // action.
    GetParam().act(c);
    EXPECT_FALSE(c.popup().isShown());
    EXPECT_FALSE(c.completion().kind().has_value());
    // Letters typed later open nothing until a trigger is typed again.
    c.type("x");
    EXPECT_FALSE(c.popup().isShown());
}

INSTANTIATE_TEST_SUITE_P(Ways, EditorCompletionCloses,
    ::testing::Values(CloseRow { "backspaceOverTheTrigger",
                          [](CompletionRig &c) {
                              // "@mo" is three characters, so the third Backspace takes the
                              // trigger itself; the first two merely shorten the query.
                              for (int i = 0; i < 3; ++i)
                                  QTest::keyClick(&c.rig.view, Qt::Key_Backspace);
                          } },
        CloseRow { "clickIntoTheText",
            [](CompletionRig &c) {
                // A fresh cursor stands at position 0, so the click lands at the start of the
                // first line, away from the caret on the second.
                const QRect r = c.rig.view.cursorRect(QTextCursor(c.rig.view.document()));
                QTest::mouseClick(c.rig.view.viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
            } },
        CloseRow { "anotherTextLoaded", [](CompletionRig &c) { c.rig.load("other note\n"); } },
        CloseRow { "focusElsewhere",
            [](CompletionRig &c) {
                // As a child of the editor it takes the focus without making another window
                // active. It is destroyed when the lambda ends, before the checks, so the list has
                // to stay closed after that too.
                QWidget other(&c.rig.view);
                other.setFocusPolicy(Qt::StrongFocus);
                other.show();
                other.setFocus(Qt::OtherFocusReason);
            } }),
    [](const ::testing::TestParamInfo<CloseRow> &row) { return std::string(row.param.name); });

TEST(EditorCompletion, AnEmptyVaultOffersNoNotes)
{
    CompletionRig c;
    c.type("[[");
    // With no notes there is no row to show, so the popup stays down from the start instead of
    // coming up empty.
    EXPECT_FALSE(c.popup().isShown());
    c.type("ab");
    EXPECT_FALSE(c.popup().isShown());
    EXPECT_FALSE(c.completion().kind().has_value()) << "the next refresh ended it";
    EXPECT_EQ(c.text(), "[[ab");
}

TEST(EditorCompletion, ComposedTextOpensTheListToo)
{
    CompletionRig c;
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("@"));
    // The text arrives without any key press, so opening the list can't depend on key events
    // alone.
    QCoreApplication::sendEvent(&c.rig.view, &commit);
    EXPECT_EQ(c.completion().kind(), Kind::date);
    EXPECT_TRUE(c.popup().isShown());
}

TEST(EditorCompletion, WikilinkCommandHandsOverToTheNoteNames)
{
    CompletionRig c;
    c.notes = { noteAt("/v/Alpha.md") };
    c.type("/wiki");
    ASSERT_EQ(c.titles(), QStringList { "Link to note" });
    QTest::keyClick(&c.rig.view, Qt::Key_Return);
    // Running the command writes the `[[` that is itself a trigger, so the list goes from commands
    // to notes without another key.
    EXPECT_EQ(c.completion().kind(), Kind::note);
    EXPECT_TRUE(c.text().startsWith("[[")) << c.text().toStdString();
    EXPECT_FALSE(c.text().contains(u'/'));
    EXPECT_EQ(c.titles(), QStringList { "Alpha" });
}

TEST(EditorCompletion, ChosenCommandRunsOnTheLineWithoutItsSlash)
{
    CompletionRig c;
    c.type("/head");
    QTest::keyClick(&c.rig.view, Qt::Key_Down);
    QTest::keyClick(&c.rig.view, Qt::Key_Return);
    // "/head" leaves three headings and Down moves to the second. The typed command is gone before
    // the prefix is set, so an otherwise empty line holds just the two marks and a blank.
    EXPECT_EQ(c.text(), "## ");
}

TEST(EditorCompletion, OpensANoteByItsNameOrSaysItIsMissing)
{
    CompletionRig c;
    c.notes = { noteAt("/v/Alpha.md"), noteAt("/v/b/alpha.md") };
    // Called directly, without the list. Both notes match once letter case is ignored, and the one
    // earlier in `notes` is opened.
    c.completion().openWikilink("ALPHA");
    EXPECT_EQ(c.opened, QStringList { "/v/Alpha.md" }) << "the first match, letter case aside";
    c.completion().openWikilink("Gone");
    // The count stays at 1: a missing name is reported and nothing is opened in its place.
    EXPECT_EQ(c.opened.size(), 1);
    EXPECT_EQ(c.rig.status.text(), "Note \"Gone\" doesn't exist.");
}

} // namespace
