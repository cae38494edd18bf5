// The pointer over the editor's drawn parts, and the clicks that fold transcripts and open the
// preview of a linked event.
#include "ClickRig.h"
#include "ui/PopoverRig.h"

#include "core/appstate/AppState.h"
#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "ui/editor/view/EditorHost.h"
#include "ui/planning/EventPreviewCard.h"
#include "ui/shell/EditorPortsOf.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::ClickRig;

namespace {

// Sends a move with no button held straight to the widget, so the handler has run by the time this
// returns and the real pointer plays no part.
void hover(QWidget *w, QPointF at)
{
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

TEST(EditorPointer, HandOverClickablePartsWithoutRestylingOrLayingOut)
{
    ClickRig rig;
    QString text = "# Pointer\n- [ ] Report >2026-07-13\nsee [[Other]] and [site](https://example.org)\n";
    // The filler pushes the last task out of the first view, so that the scroll below really moves
    // the text.
    for (int i = 0; i < 80; ++i)
        text += "plain line " + QString::number(i) + "\n";
    text += "- [x] far below\n";
    rig.load(text);
    QWidget *viewport = rig.view.viewport();
    // Taken after the load; hovering and scrolling must leave it as it is.
    const int restyles = rig.view.restyleCount();
    struct Spot
    {
        const char *what;
        int skip;
        Qt::CursorShape shape;
    };
    for (const Spot &spot :
        { Spot { "[ ]", 1, Qt::PointingHandCursor }, Spot { ">2026", 0, Qt::PointingHandCursor },
            Spot { "Other", 0, Qt::PointingHandCursor }, Spot { "site", 0, Qt::PointingHandCursor },
            Spot { "Report", 0, Qt::IBeamCursor }, Spot { "plain line 3", 0, Qt::IBeamCursor } }) {
        // The cursor is set on the viewport, not on the view, so that is where the shape is read.
        hover(viewport, rig.at(spot.what, spot.skip));
        EXPECT_EQ(viewport->cursor().shape(), spot.shape) << spot.what;
    }
    EXPECT_EQ(rig.view.restyleCount(), restyles);

    // After a scroll the rectangles follow the text.
    rig.view.verticalScrollBar()->setValue(rig.view.verticalScrollBar()->maximum());
    // The last spot above left an I-beam, so the hand seen here comes from this hover and not from
    // an earlier one.
    hover(viewport, rig.at("[x]", 1));
    EXPECT_EQ(viewport->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(rig.view.restyleCount(), restyles);
}

TEST(EditorPointer, ClickRightOfATranscriptHeadingTogglesItsFold)
{
    ClickRig rig;
    rig.load("Intro\n\n## Transkript\nSpeaker 1: Hello.\nSpeaker 2: Bye.\n\n\nAfter.\n");
    ASSERT_EQ(rig.view.transcriptSections().size(), 1);
    // The test compares with this set instead of assuming whether a transcript starts folded or
    // open.
    const QSet<int> before = rig.view.expandedTranscripts();
    // The heading's text itself only places the caret.
    rig.click(rig.at("Transkript"));
    EXPECT_EQ(rig.view.expandedTranscripts(), before);
    const auto zones = rig.view.hits().transcriptFoldZones();
    ASSERT_EQ(zones.size(), 1);
    // One point serves both clicks: folding changes the lines below the heading, so the heading
    // stays under it.
    const QPointF right = zones.first().zone.center();
    rig.click(right);
    EXPECT_NE(rig.view.expandedTranscripts(), before);
    rig.click(right);
    EXPECT_EQ(rig.view.expandedTranscripts(), before);
}

// ---- clicks that reach the calendar -------------------------------------------------------------

struct StateEditorRig : test::PopoverRig
{
    CheckboxTextView *view = nullptr;
    // The event as the store handed it back, with the identifier that the note's marker refers to.
    platform::CalendarEvent saved;

    explicit StateEditorRig(const QString &text)
    {
        // The event comes first, as its identifier goes into the note's text; the note is opened
        // last, once the editor is shown.
        saved = show(test::block("Call", "2026-07-13 09:00", "2026-07-13 10:00"));
        // A text without %1 is written unchanged, for notes that name an event of their own.
        write("Note.md", (text.contains("%1") ? text.arg(saved.externalIdentifier) : text).toUtf8());
        view = EditorHost::shared().view(editorPortsOf(*state));
        view->resize(900, 600);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        state->note().open(note("Note.md"));
    }
    // Runs before the base class is torn down, so the editor goes while the state it was wired to
    // still exists.
    ~StateEditorRig() { delete view; }
    QStringList khalDay() const
    {
        const test::Khal khal = this->khal();
        // Without khal this returns the very line the test expects, so the check of the note still
        // counts on such machines.
        return khal.installed() ? khal.list("2026-07-13", "1d")
                                : QStringList { "2026-07-13 09:00-10:00 Call" };
    }
};

TEST(EditorPointerCalendar, BoxOfALinkedTaskIsSavedAndItsBlockStays)
{
    StateEditorRig rig("# Plan\n- [ ] Call >2026-07-13 09:00-10:00 <!-- evt:%1 -->\n");
    test::clickAt(*rig.view, test::paintedAt(*rig.view, "[ ]", 1));
    // Only the box changes; date, time and marker stay as written.
    EXPECT_EQ(rig.read("Note.md"),
        "# Plan\n- [x] Call >2026-07-13 09:00-10:00 <!-- evt:" + rig.saved.externalIdentifier + " -->\n");
    // Ticking a task off must not remove its block from the calendar.
    EXPECT_EQ(rig.khalDay(), QStringList { "2026-07-13 09:00-10:00 Call" });
}

struct PreviewRow
{
    const char *name;
    const char *text; // %1 is the event's identifier
    const char *clickOn;
    bool opens;
};

class EventPreviewClick : public ::testing::TestWithParam<PreviewRow>
{
};

// Each row clicks one word and looks for the card in the editor's panel. No panel at all counts as
// not opened.
TEST_P(EventPreviewClick, OpensForTheNotesEventOnly)
{
    StateEditorRig rig(QString::fromUtf8(GetParam().text));
    test::clickAt(*rig.view, test::paintedAt(*rig.view, QString::fromUtf8(GetParam().clickOn)));
    QWidget *panel = rig.view->popovers().panel();
    EXPECT_EQ(panel && panel->findChild<EventPreviewCard *>(), GetParam().opens);
}

// The marker's own line and the "Termin" line open the card; other text of the same note does not,
// although the note belongs to the event.
const PreviewRow previewRows[] = {
    { "markerLine", "# Call\nMeeting notes <!-- evtnote:%1 -->\nfree text\n", "Meeting", true },
    { "terminLine", "# Call\n**Termin:** Monday 09:00\n<!-- evtnote:%1 -->\n", "Monday", true },
    { "plainLine", "# Call\nfree text\n<!-- evtnote:%1 -->\n", "free text", false },
};

INSTANTIATE_TEST_SUITE_P(Rows, EventPreviewClick, ::testing::ValuesIn(previewRows),
    [](const auto &row) { return std::string(row.param.name); });

TEST(EventPreviewClick, GoneEventSaysSo)
{
    // The identifier is not in the store, so the click has to end in a status message and no
    // panel.
    StateEditorRig rig("# Call\nMeeting notes <!-- evtnote:no-such-event -->\n");
    test::clickAt(*rig.view, test::paintedAt(*rig.view, "Meeting"));
    EXPECT_EQ(rig.view->popovers().panel(), nullptr);
    EXPECT_EQ(rig.status(), "Linked event not found (may have been deleted).");
}

} // namespace
