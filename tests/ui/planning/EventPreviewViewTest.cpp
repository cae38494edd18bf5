/*
 * Checks the body of the event preview and the changes it makes: copying and committing the title,
 * showing the invitation and attendees, laying out the footer, and deleting or unscheduling a
 * block. Each test writes its events and notes into a PreviewRig, calls rig.start(), then shows a
 * preview and works on its widgets. Questions open as message boxes that the test reads through
 * openQuestion() and answers by clicking a button. Results are read back from the calendar, the
 * note and the status text.
 */
#include "PreviewRig.h"

#include "ui/planning/EventActionsFooter.h"
#include "ui/planning/EventPreviewChips.h"
#include "ui/planning/EventPreviewHeader.h"
#include "ui/style/GroupTitle.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace mirvo;
using mirvo::test::PreviewRig;
using mirvo::test::turnUntil;

namespace {

// Times are set on the rig's current day, the same day that the note lines and occurrence ids use.
QString at(const QString &time)
{
    return PreviewRig::today() + ' ' + time;
}

// ---------------------------------------------------------------------------------------------
// The title the preview copies when it is shown.

struct TitleCase
{
    // The name ends up in the test's name, so it must be unique in its suite, with only letters,
    // digits or underscores.
    const char *name;
    QString stored;
    QString shown;
};

class PreviewTitle : public testing::TestWithParam<TitleCase>
{
};

TEST_P(PreviewTitle, IsCopiedWhenShownWithoutTheDoneMark)
{
    PreviewRig rig;
    rig.home.item("e.ics", "uid-e", GetParam().stored, at("09:00"), at("10:00"));
    rig.start();
    // Built by hand instead of with rig.show(), since the fields must be seen before the preview
    // is shown.
    EventPreviewView view(eventPortsOf(*rig.state), rig.event("uid-e"));
    EXPECT_EQ(view.fields().title, "") << "nothing is copied before the preview is shown";
    view.show();
    EXPECT_EQ(view.fields().title, GetParam().shown);
    // The copied field and the line edit must agree, as the edit is what the user changes.
    EXPECT_EQ(view.header()->titleField()->text(), GetParam().shown);
}

// The mark goes only when it stands at the very start with a blank after it, and only once: "✓ ✓
// Zweimal" keeps its second mark. An empty title stays empty.
INSTANTIATE_TEST_SUITE_P(Titles, PreviewTitle,
    testing::Values(TitleCase { "DoneMark", "✓ Einkaufen", "Einkaufen" },
        TitleCase { "MarkInside", "Plan ✓ fertig", "Plan ✓ fertig" },
        TitleCase { "MarkWithoutBlank", "✓Einkaufen", "✓Einkaufen" },
        TitleCase { "OnlyTheFirstMark", "✓ ✓ Zweimal", "✓ Zweimal" }, TitleCase { "NoTitle", "", "" }),
    [](const auto &row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------------------------
// The invitation: shown unless empty or the program's own block notes; long ones are cut.

struct InvitationCase
{
    const char *name;
    QString description; // as the .ics file writes it
    // No value means that the whole block is hidden, which differs from showing an empty text.
    std::optional<QString> shown;
    // Whether the text is long enough to be cut and to get a button that unfolds it.
    bool more;
};

class PreviewInvitation : public testing::TestWithParam<InvitationCase>
{
};

TEST_P(PreviewInvitation, ShowsTheNotesTrimmedAndCutsLongOnes)
{
    PreviewRig rig;
    rig.home.item(
        "e.ics", "uid-e", "Abstimmung", at("09:00"), at("10:00"), "DESCRIPTION:" + GetParam().description);
    rig.start();
    const auto view = rig.show("uid-e");
    // The full trimmed text is expected even for a long invitation; the cut is made by the label's
    // height and not in the string.
    EXPECT_EQ(view->invitation(), GetParam().shown);
    EXPECT_EQ(view->invitationBlock()->isVisibleTo(view.get()), GetParam().shown.has_value());
    EXPECT_EQ(view->moreButton()->isVisibleTo(view.get()), GetParam().more);
    // The rest is about folding, which a short text does not have.
    if (!GetParam().more)
        return;
    // Taken from the label's own font, so it holds on any desktop: a line spacing of 17 pixels
    // would give 68.
    const int fourLines = view->invitationText()->fontMetrics().lineSpacing() * 4;
    EXPECT_EQ(view->moreButton()->text(), "more");
    EXPECT_EQ(view->invitationText()->maximumHeight(), fourLines);
    QTest::mouseClick(view->moreButton(), Qt::LeftButton);
    EXPECT_TRUE(view->showsFullInvitation());
    EXPECT_EQ(view->moreButton()->text(), "less");
    // Unfolding only has to lift the limit; how far is left open. The second click must bring back
    // exactly four lines.
    EXPECT_GT(view->invitationText()->maximumHeight(), fourLines);
    QTest::mouseClick(view->moreButton(), Qt::LeftButton);
    EXPECT_EQ(view->invitationText()->maximumHeight(), fourLines);
}

// The doubled backslash leaves "\n" in the file, iCalendar's escape for a line break, so the first
// text is blank once trimmed. The program's own note is recognised behind leading blanks, but the
// text for a repeating block starts with another word and is shown. The limit is 220 characters:
// 220 are shown whole, 221 are cut.
INSTANTIATE_TEST_SUITE_P(Notes, PreviewInvitation,
    testing::Values(InvitationCase { "OnlyBlanks", "   \\n  ", std::nullopt, false },
        InvitationCase { "OwnBlock", "  Zeitblock aus quorvel: Plan.md", std::nullopt, false },
        InvitationCase { "OwnRepeatingBlock", "Wiederkehrender Zeitblock aus quorvel (wöchentlich)",
            QString("Wiederkehrender Zeitblock aus quorvel (wöchentlich)"), false },
        InvitationCase { "Trimmed", "\\n  Agenda: Budget  \\n", QString("Agenda: Budget"), false },
        InvitationCase { "Exactly220", QString(220, 'a'), QString(220, 'a'), false },
        InvitationCase { "Of221", QString(221, 'b'), QString(221, 'b'), true }),
    [](const auto &row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------------------------

TEST(PreviewAttendees, ByNameElseByAddressAndNoBlockWithoutThem)
{
    PreviewRig rig;
    // The first attendee has a CN parameter and is shown by that name; the second has none and
    // falls back to the address as stored, with its "mailto:".
    rig.home.item("a.ics", "uid-a", "Runde", at("09:00"), at("10:00"),
        "ATTENDEE;CN=Anna Berg:mailto:anna@example.org\nATTENDEE:mailto:bob@example.org");
    rig.home.item("b.ics", "uid-b", "Allein", at("11:00"), at("12:00"));
    rig.start();
    const auto view = rig.show("uid-a");
    EXPECT_EQ(view->attendees(), (QStringList { "Anna Berg", "mailto:bob@example.org" }));
    EXPECT_TRUE(view->attendeeBlock()->isVisibleTo(view.get()));
    EXPECT_EQ(view->attendeeText()->text(), "Anna Berg, mailto:bob@example.org");
    const auto *title = view->attendeeBlock()->findChild<GroupTitle *>();
    ASSERT_NE(title, nullptr);
    // The heading counts the attendees, here two.
    EXPECT_EQ(title->title(), "Attendees · 2");

    const auto alone = rig.show("uid-b");
    EXPECT_TRUE(alone->attendees().isEmpty());
    EXPECT_FALSE(alone->attendeeBlock()->isVisibleTo(alone.get()));
}

// ---------------------------------------------------------------------------------------------
// The actions row at the foot: laid out with room for its buttons, with and without an
// invitation above it.

TEST(PreviewFooter, ButtonsGetTheirHeightInsideThePreview)
{
    PreviewRig rig;
    // 300 characters are over the limit of 220, so this preview has a cut invitation and an
    // attendee block above the footer. The second event has neither, which covers both layouts.
    rig.home.item("a.ics", "uid-a", "Runde", at("09:00"), at("10:00"),
        "DESCRIPTION:" + QString(300, 'x') + "\nATTENDEE;CN=Anna Berg:mailto:anna@example.org");
    rig.home.item("b.ics", "uid-b", "Allein", at("11:00"), at("12:00"));
    rig.start();
    for (const QString id : { "uid-a", "uid-b" }) {
        const auto view = rig.show(id);
        // Lets pending layout work run, as the buttons' sizes are read next.
        QCoreApplication::processEvents();
        auto *footer = view->findChild<EventActionsFooter *>();
        ASSERT_NE(footer, nullptr);
        QList<QPushButton *> shown;
        // Buttons that are hidden for this event may have no proper size and are left out. At
        // least one must remain, or the checks below would pass without testing anything.
        for (QPushButton *b : footer->findChildren<QPushButton *>())
            if (b->isVisibleTo(view.get()))
                shown.append(b);
        ASSERT_FALSE(shown.isEmpty()) << id.toStdString();
        for (QPushButton *b : shown) {
            // A row squeezed by the content above it would show here as a button lower than its
            // size hint.
            EXPECT_GE(b->height(), b->sizeHint().height()) << id.toStdString() << b->text().toStdString();
            // A button's position is relative to its parent, so it is mapped into the preview
            // before the two rectangles are compared.
            const QRect inView(b->mapTo(view.get(), QPoint(0, 0)), b->size());
            EXPECT_TRUE(view->rect().contains(inView)) << id.toStdString() << b->text().toStdString();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The delete question: its buttons for a series or a single block, its message with a task.

struct DeleteCase
{
    const char *name;
    bool repeating;
    // Whether a note has a task line with the event's marker.
    bool linked;
    QString title;
    QStringList buttons; // text and role, in the order offered
    // Empty when no task is linked, as there is nothing to say about one.
    QString message;
};

class PreviewDeleteQuestion : public testing::TestWithParam<DeleteCase>
{
};

// The destructive buttons in the order offered, then the cancelling ones; where the dialog puts
// each role is the desktop's convention.
QStringList offered(QMessageBox *box)
{
    QStringList out;
    for (QAbstractButton *b : box->buttons())
        if (box->buttonRole(b) == QMessageBox::DestructiveRole)
            out << b->text() + " (destructive)";
    for (QAbstractButton *b : box->buttons())
        if (box->buttonRole(b) == QMessageBox::RejectRole)
            out << b->text() + " (cancel)";
    // A button of a third role is in neither group, so the two sizes would differ and the test
    // would fail here.
    EXPECT_EQ(out.size(), box->buttons().size()) << "no button of another role";
    return out;
}

// A missing button is recorded as a failure with its text before null is returned, so the report
// names what was looked for.
QAbstractButton *button(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *b : box->buttons())
        if (b->text() == text)
            return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

TEST_P(PreviewDeleteQuestion, OffersTheScopesAndSaysWhatHappensToTheTask)
{
    const DeleteCase &c = GetParam();
    PreviewRig rig;
    rig.home.item(
        "e.ics", "uid-e", "Fokus", at("09:00"), at("10:00"), c.repeating ? "RRULE:FREQ=WEEKLY" : QString());
    if (c.linked)
        rig.write("Plan.md",
            ("- [ ] Fokus >" + PreviewRig::today() + " 09:00-10:00 <!-- evt:uid-e -->\n").toUtf8());
    rig.start();
    // A series is shown through one occurrence, which needs the day behind the uid; a single event
    // goes by the uid alone.
    const auto view = rig.show(c.repeating ? "uid-e@" + PreviewRig::today() : "uid-e");
    // Typed, not yet committed: the question names it all the same.
    view->header()->titleField()->selectAll();
    // No Return follows, so the calendar still has "Fokus" while the question must say "Tiefe
    // Arbeit".
    QTest::keyClicks(view->header()->titleField(), "Tiefe Arbeit");
    // Returns while the question is still open, so the test can read the box and answer it itself.
    view->confirmDelete();
    QMessageBox *box = view->openQuestion();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), c.title);
    EXPECT_EQ(offered(box), c.buttons);
    EXPECT_EQ(box->informativeText(), c.message);
    // The button that the Escape key stands for, found by its function and not by its text.
    box->escapeButton()->click();
    EXPECT_TRUE(rig.service->findEvent("uid-e")) << "Cancel leaves the block";
}

const QString kStays = "The task stays in the note, only the time block disappears.";

// The repetition decides the title and the number of destructive buttons, one or two; the linked
// task decides only the message. The four rows cover each combination.
INSTANTIATE_TEST_SUITE_P(Cases, PreviewDeleteQuestion,
    testing::Values(DeleteCase { "Single", false, false, "Delete \"Tiefe Arbeit\"?",
                        { "Delete (destructive)", "Cancel (cancel)" }, "" },
        DeleteCase { "SingleWithTask", false, true, "Delete \"Tiefe Arbeit\"?",
            { "Delete (destructive)", "Cancel (cancel)" }, kStays },
        DeleteCase { "Series", true, false, "Delete series \"Tiefe Arbeit\"?",
            { "Only this occurrence (destructive)", "All future occurrences (destructive)",
                "Cancel (cancel)" },
            "" },
        DeleteCase { "SeriesWithTask", true, true, "Delete series \"Tiefe Arbeit\"?",
            { "Only this occurrence (destructive)", "All future occurrences (destructive)",
                "Cancel (cancel)" },
            kStays }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(PreviewDelete, DeleteRemovesTheBlockFromTheCalendar)
{
    PreviewRig rig;
    rig.home.item("e.ics", "uid-e", "Fokus", at("09:00"), at("10:00"));
    rig.start();
    const auto view = rig.show("uid-e");
    // Connected before the deletion, so that the signal is counted; it must come exactly once.
    QSignalSpy removed(view.get(), &EventPreviewView::removed);
    view->confirmDelete();
    // A single event has the one destructive button "Delete"; a series would have its two scopes
    // instead.
    button(view->openQuestion(), "Delete")->click();
    EXPECT_FALSE(rig.service->findEvent("uid-e"));
    EXPECT_EQ(rig.state->status().text(), "“Fokus” removed from the calendar.");
    EXPECT_EQ(removed.count(), 1);
}

// ---------------------------------------------------------------------------------------------

TEST(PreviewUnschedule, RemovesTheBlockAndKeepsTheTaskButDoesNothingWithoutOne)
{
    PreviewRig rig;
    rig.home.item("t.ics", "uid-t", "Bericht", at("09:00"), at("10:00"));
    // No note has a line for this event, so there is no task to unschedule.
    rig.home.item("u.ics", "uid-u", "Ohne Zeile", at("11:00"), at("12:00"));
    rig.write(
        "Plan.md", ("- [ ] Bericht >" + PreviewRig::today() + " 09:00-10:00 <!-- evt:uid-t -->\n").toUtf8());
    rig.start();

    // Without a task the question still opens with its usual text, but confirming it must leave
    // both the event and the status alone.
    const auto orphan = rig.show("uid-u");
    orphan->confirmUnschedule();
    QMessageBox *box = orphan->openQuestion();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Remove \"Ohne Zeile\" from the calendar?");
    EXPECT_EQ(box->informativeText(),
        "The time block will be deleted. The task stays in the note and keeps its date, only the time is "
        "removed.");
    EXPECT_EQ(offered(box), (QStringList { "Remove from calendar (destructive)", "Cancel (cancel)" }));
    // Emptied first, so that any message set by the click would show.
    rig.state->status().setText("");
    button(box, "Remove from calendar")->click();
    EXPECT_TRUE(rig.service->findEvent("uid-u"));
    EXPECT_EQ(rig.state->status().text(), "");

    const auto linked = rig.show("uid-t");
    linked->confirmUnschedule();
    button(linked->openQuestion(), "Remove from calendar")->click();
    // The times and the marker go, the date stays: the task is still planned for the day but no
    // longer tied to a block.
    EXPECT_EQ(rig.read("Plan.md"), "- [ ] Bericht >" + PreviewRig::today() + "\n");
    // The note is checked right after the click, while the event's removal is waited for, as it
    // may come later.
    EXPECT_TRUE(turnUntil([&] { return !rig.service->findEvent("uid-t"); }));
    rig.reindex();
}

// ---------------------------------------------------------------------------------------------
// Committing the title.

struct CommitCase
{
    const char *name;
    QString typed;
    // The text of the line edit after Return, which can differ from what is stored.
    QString field; // afterwards
    QString stored; // SUMMARY afterwards
};

class PreviewCommitTitle : public testing::TestWithParam<CommitCase>
{
};

TEST_P(PreviewCommitTitle, SendsOnlyANewTitleTrimmed)
{
    const CommitCase &c = GetParam();
    PreviewRig rig;
    rig.home.item("e.ics", "uid-e", "Planung", at("09:00"), at("10:00"));
    rig.start();
    // The file's exact bytes, so that any rewrite that alters them is noticed, even one that keeps
    // the title.
    const QByteArray before = rig.item("e.ics");
    const auto view = rig.show("uid-e");
    // Cleared so that the status read later can only come from the commit.
    rig.state->status().setText("");
    QLineEdit *field = view->header()->titleField();
    ASSERT_TRUE(field->isVisibleTo(view.get()));
    field->selectAll();
    QTest::keyClicks(field, c.typed);
    // Return is what commits; typing alone leaves the calendar as it was.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), c.field);
    EXPECT_EQ(view->fields().title, c.field);
    EXPECT_EQ(rig.event("uid-e").title, c.stored);
    // "Planung" is the title the event started with, so these are the cases in which nothing may
    // be sent.
    if (c.stored == "Planung") {
        EXPECT_EQ(rig.item("e.ics"), before) << "nothing was written";
        EXPECT_EQ(rig.state->status().text(), "");
    } else {
        EXPECT_TRUE(rig.item("e.ics").contains(("SUMMARY:" + c.stored).toUtf8()));
        EXPECT_EQ(rig.state->status().text(), c.stored + " updated.");
        // Blanks now put the new stored title back.
        field->selectAll();
        // The field goes back to the stored "Review" and not to the "  Review  " typed before, so
        // the preview has taken over the new title by then.
        QTest::keyClicks(field, "   ");
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(field->text(), c.stored);
    }
}

// The typed text is trimmed before it is compared: " Planung " equals the stored title, so nothing
// is sent and the field is reset. "  Review  " is new and is stored as "Review", while the field
// keeps the blanks as typed.
INSTANTIATE_TEST_SUITE_P(Cases, PreviewCommitTitle,
    testing::Values(CommitCase { "OnlyBlanks", "   ", "Planung", "Planung" },
        CommitCase { "Unchanged", "Planung", "Planung", "Planung" },
        CommitCase { "UnchangedWithBlanks", " Planung ", "Planung", "Planung" },
        CommitCase { "NewWithBlanks", "  Review  ", "  Review  ", "Review" }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
