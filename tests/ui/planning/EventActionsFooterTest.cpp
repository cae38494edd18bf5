#include "UrlCatcher.h"
#include "ui/UiRig.h"

#include "core/appstate/OpenNote.h"
#include "core/appstate/StatusModel.h"
#include "core/calendar/CalendarService.h"
#include "ui/kit/QuietButton.h"
#include "ui/planning/EventActionsFooter.h"
#include "ui/shell/PlanningPortsOf.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace mirvo;
using mirvo::test::UiRig;

namespace {

// A stand-in store whose target calendar is "Lokal/mirvo": events there are time blocks.
class TargetCalendar : public CalendarSource
{
public:
    bool hasAccess() override { return true; }
    // The answer ignores the configuration, so an event counts as a time block just when its
    // calendarIdentifier is this string. "Work/team" is not, and its footer has no quiet action.
    std::optional<QString> targetCalendarIdentifier(const Config &) override
    {
        return QStringLiteral("Lokal/mirvo");
    }
    // No day holds events here: a footer learns of its event through its constructor alone.
    QList<platform::CalendarEvent> events(const QDate &) override { return {}; }
};

// A vault with a task line linked to "uid-t" and meeting notes of "uid-t" and "uid-n".
struct FooterRig
{
    UiRig ui;
    TargetCalendar calendar;
    // Declared last, so it is destroyed first, while the calendar and the vault it was built from
    // still exist.
    std::unique_ptr<AppState> state;

    FooterRig()
    {
        // "uid-t" has both a task line and a meeting note, which shows that the task wins the main
        // button. "uid-n" has just a note, and "uid-p", used by the tests, stands in no file.
        ui.put("Tasks.md", "- [ ] Sync >2026-12-13 09:00-09:45 <!-- evt:uid-t -->\n");
        ui.put("Task meeting.md", "# Sync\n<!-- evtnote:uid-t -->\n");
        ui.put("Meeting.md", "# Sync\n<!-- evtnote:uid-n -->\n");
        AppState::Options options;
        // With the vault unwatched, a test that changes notes asks for a new index itself with
        // refreshPlanning() and then settle().
        options.watchVault = false;
        state = std::make_unique<AppState>(ui.config(), calendar, options);
        settle();
    }
    // Waits for the planning run to end. A timeout is recorded as a failure but does not stop the
    // test, and a finished run does not yet prove that a footer has redrawn its buttons.
    void settle() const
    {
        EXPECT_TRUE(mirvo::test::waitFor([this] { return !state->planning().isRunning(); }));
    }
};

// The times match the task line in Tasks.md, 09:00 to 09:45. The local identifier is built like a
// path, such as "Lokal/mirvo/uid-p.ics".
platform::CalendarEvent event(const QString &uid, const QString &calendar = QStringLiteral("Lokal/mirvo"))
{
    platform::CalendarEvent e;
    e.calendarIdentifier = calendar;
    e.externalIdentifier = uid;
    e.localIdentifier = calendar + u'/' + uid + QStringLiteral(".ics");
    e.title = QStringLiteral("Sync");
    e.start = QDateTime(QDate(2026, 12, 13), QTime(9, 0));
    e.end = QDateTime(QDate(2026, 12, 13), QTime(9, 45));
    return e;
}

// The record and main buttons from left to right; the one that answers Return marked with "*".
QStringList trailing(const EventActionsFooter &footer)
{
    QList<QPushButton *> buttons = footer.findChildren<QPushButton *>();
    // Buttons that don't apply may exist as hidden children. isVisibleTo() asks about the button
    // relative to the footer, so the answer does not depend on the footer itself being on screen.
    buttons.removeIf([&](QPushButton *b) { return !b->isVisibleTo(&footer); });
    // findChildren() does not promise the order on screen, so the buttons are sorted by x. The
    // footer must have been sized and shown first, or the positions mean nothing.
    std::sort(buttons.begin(), buttons.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    QStringList texts;
    for (const QPushButton *b : buttons)
        texts.append((b->isDefault() ? QStringLiteral("*") : QString()) + b->text());
    return texts;
}

// The one visible quiet button, Delete or Unschedule, or null when the event offers neither. It is
// not among the buttons of trailing(), whose expected lists leave it out.
QuietButton *quiet(const EventActionsFooter &footer)
{
    for (QuietButton *b : footer.findChildren<QuietButton *>())
        if (b->isVisibleTo(&footer))
            return b;
    return nullptr;
}

// Matches the whole text of a visible button; null means the footer does not offer that action,
// which the cases use to tell whether Join is there.
QPushButton *button(const EventActionsFooter &footer, const QString &text)
{
    for (QPushButton *b : footer.findChildren<QPushButton *>())
        if (b->isVisibleTo(&footer) && b->text() == text)
            return b;
    return nullptr;
}

struct FooterCase
{
    // Becomes the end of the test's name, so it has to be unique and made of characters the test
    // framework accepts.
    const char *name;
    const char *uid;
    const char *calendar;
    const char *url;
    const char *notes;
    const char *location;
    const char *quiet; // "" for none
    // In the form trailing() returns: { "Record", "*Join" } means Record on the left and Join as
    // the default button.
    QStringList trailing;
    const char *joins; // the link Join opens; "" without Join
};

class FooterCases : public testing::TestWithParam<FooterCase>
{
};

TEST_P(FooterCases, ShowsTheActionsThatFitTheEvent)
{
    const FooterCase &c = GetParam();
    FooterRig rig;
    platform::CalendarEvent e = event(QString::fromUtf8(c.uid), QString::fromUtf8(c.calendar));
    e.url = QString::fromUtf8(c.url);
    e.notes = QString::fromUtf8(c.notes);
    e.location = QString::fromUtf8(c.location);
    EventActionsFooter footer(eventPortsOf(*rig.state), e);
    footer.resize(640, footer.sizeHint().height());
    footer.show();

    EXPECT_EQ(trailing(footer), c.trailing);
    QuietButton *q = quiet(footer);
    // A missing quiet button reads as a null string, which compares equal to the "" of a row that
    // expects none.
    EXPECT_EQ(q ? q->text() : QString(), QString::fromUtf8(c.quiet));
    if (q) {
        EXPECT_EQ(q->symbol(), q->text() == u"Delete" ? "trash" : "calendar.badge.minus");
    }

    // Has to exist before the click, since the opened link is read from its list.
    mirvo::test::UrlCatcher catcher;
    if (QPushButton *join = button(footer, QStringLiteral("Join"))) {
        QTest::mouseClick(join, Qt::LeftButton);
        ASSERT_EQ(catcher.opened.size(), 1);
        EXPECT_EQ(catcher.opened.first(), QUrl(QString::fromUtf8(c.joins)));
        // The path keeps its letters as written.
        EXPECT_EQ(catcher.opened.first().path(), QUrl(QString::fromUtf8(c.joins)).path());
    } else {
        // Without this a row that expects a link would pass when Join is missing.
        EXPECT_STREQ(c.joins, "");
    }
}

// Among links in the notes Teams beats Zoom even when Zoom is named first, and a closing ">" or a
// following quote is not part of the link. A link in the location alone gives no Join, nor does a
// file address. Join takes over Return and pushes "Open note" behind it, while "Create note" is
// dropped beside Join.
INSTANTIATE_TEST_SUITE_P(Events, FooterCases,
    testing::Values(FooterCase { "LinkInTheUrlField", "uid-p", "Lokal/mirvo", "https://example.org/room", "",
                        "", "Delete", { "Record", "*Join" }, "https://example.org/room" },
        FooterCase { "ZoomFirstTeamsLater", "uid-p", "Lokal/mirvo", "",
            "Zoom: https://us02web.zoom.us/j/123 (backup)\nTeams: "
            "https://teams.microsoft.com/l/meetup-join/19%3aabc>\n",
            "", "Delete", { "Record", "*Join" }, "https://teams.microsoft.com/l/meetup-join/19%3aabc" },
        FooterCase { "CapitalsKept", "uid-p", "Lokal/mirvo", "", "Dial in: HTTPS://ACME.Zoom.US/j/AbC9 'now'",
            "", "Delete", { "Record", "*Join" }, "HTTPS://ACME.Zoom.US/j/AbC9" },
        FooterCase { "LinkOnlyInTheLocation", "uid-p", "Lokal/mirvo", "", "",
            "https://teams.microsoft.com/l/x", "Delete", { "Record", "*Create note" }, "" },
        FooterCase { "LinkedTaskAndNote", "uid-t", "Lokal/mirvo", "", "", "", "Unschedule",
            { "Record", "*Go to task" }, "" },
        FooterCase {
            "MeetingNote", "uid-n", "Lokal/mirvo", "", "", "", "Delete", { "Record", "*Open note" }, "" },
        FooterCase { "LinkAndMeetingNote", "uid-n", "Lokal/mirvo", "https://meet.google.com/abc-defg", "", "",
            "Delete", { "Record", "*Join", "Open note" }, "https://meet.google.com/abc-defg" },
        FooterCase {
            "Nothing", "uid-p", "Lokal/mirvo", "", "", "", "Delete", { "Record", "*Create note" }, "" },
        FooterCase { "OtherCalendar", "uid-t", "Work/team", "", "", "", "", { "Record", "*Go to task" }, "" },
        FooterCase { "NotAWebLink", "uid-p", "Lokal/mirvo", "file:///etc/passwd", "", "", "Delete",
            { "Record", "*Create note" }, "" }),
    [](const testing::TestParamInfo<FooterCase> &row) { return std::string(row.param.name); });

TEST(EventActionsFooter, TheQuietActionsAskThePreviewFirst)
{
    FooterRig rig;
    EventActionsFooter plain(eventPortsOf(*rig.state), event(QStringLiteral("uid-p")));
    EventActionsFooter linked(eventPortsOf(*rig.state), event(QStringLiteral("uid-t")));
    int deletes = 0;
    int unschedules = 0;
    // Both signals are connected on both footers, so the totals of one each show that a click
    // emits its own signal and not the other.
    for (EventActionsFooter *f : { &plain, &linked }) {
        QObject::connect(f, &EventActionsFooter::deleteRequested, f, [&deletes] { ++deletes; });
        QObject::connect(f, &EventActionsFooter::unscheduleRequested, f, [&unschedules] { ++unschedules; });
        f->resize(640, f->sizeHint().height());
        f->show();
        QTest::mouseClick(quiet(*f), Qt::LeftButton);
    }
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(unschedules, 1);
}

TEST(EventActionsFooter, TheQuietActionGoesBelowWhenTheRowDoesNotFit)
{
    FooterRig rig;
    EventActionsFooter footer(eventPortsOf(*rig.state), event(QStringLiteral("uid-p")));
    footer.show();
    // The preferred width is the narrowest that still holds one row, so one pixel less must break
    // it.
    const int row = footer.sizeHint().width();
    footer.resize(row, footer.heightForWidth(row));
    // Lets pending layout events run before positions are read.
    QApplication::processEvents();
    ASSERT_TRUE(footer.isOneRow());
    QPushButton *create = button(footer, QStringLiteral("Create note"));
    ASSERT_TRUE(create && quiet(footer));
    EXPECT_EQ(quiet(footer)->geometry().center().y(), create->geometry().center().y());
    EXPECT_LT(quiet(footer)->x(), button(footer, QStringLiteral("Record"))->x());
    // QRect::right() is left + width - 1, so a button flush with the edge of a 300 pixel footer
    // ends at 299.
    EXPECT_EQ(create->geometry().right(), footer.width() - 1);

    footer.resize(row - 1, footer.heightForWidth(row - 1));
    QApplication::processEvents();
    EXPECT_FALSE(footer.isOneRow());
    EXPECT_GT(footer.heightForWidth(row - 1), footer.heightForWidth(row));
    EXPECT_GT(quiet(footer)->y(), create->geometry().bottom());
    EXPECT_EQ(quiet(footer)->x(), 0);
    // Record and the main button stay at the trailing edge.
    EXPECT_EQ(create->geometry().right(), footer.width() - 1);
    EXPECT_LT(button(footer, QStringLiteral("Record"))->x(), create->x());
}

TEST(EventActionsFooter, CreateNoteMakesTheMeetingNoteAndTheFooterThenOffersToOpenIt)
{
    FooterRig rig;
    // The locale shapes the date in the note's name, here 13.12.2026. It is set through a static
    // call, so it is put back right after the click to leave other tests alone.
    CalendarService::setDisplayLocale(QStringLiteral("de_DE"));
    EventActionsFooter footer(eventPortsOf(*rig.state), event(QStringLiteral("uid-p")));
    footer.resize(640, footer.sizeHint().height());
    footer.show();
    QTest::mouseClick(button(footer, QStringLiteral("Create note")), Qt::LeftButton);
    CalendarService::setDisplayLocale(QString());
    const QString note = rig.ui.vault + QStringLiteral("/Meetings/2026-12/Sync — 13.12.2026.md");
    EXPECT_TRUE(QFileInfo::exists(note));
    EXPECT_EQ(rig.state->note().selectedFile(), note);
    EXPECT_EQ(rig.state->status().text(), QStringLiteral("Meeting note created: Sync — 13.12.2026.md"));

    // Once the index knows the note, the footer offers it.
    rig.state->refreshPlanning();
    rig.settle();
    // The end of indexing and the footer's update are separate steps, so the button is waited for
    // as well.
    ASSERT_TRUE(
        mirvo::test::waitFor([&] { return trailing(footer).contains(QStringLiteral("*Open note")); }));
    EXPECT_EQ(trailing(footer), QStringList({ "Record", "*Open note" }));
}

TEST(EventActionsFooter, RecordCreatesTheNoteAndSaysRecordingIsNotAvailable)
{
    FooterRig rig;
    EventActionsFooter footer(eventPortsOf(*rig.state), event(QStringLiteral("uid-n")));
    footer.resize(640, footer.sizeHint().height());
    footer.show();
    QTest::mouseClick(button(footer, QStringLiteral("Record")), Qt::LeftButton);
    // "uid-n" already has Meeting.md, so Record selects that note.
    EXPECT_EQ(rig.state->note().selectedFile(), rig.ui.vault + QStringLiteral("/Meeting.md"));
    EXPECT_EQ(rig.state->status().text(), QStringLiteral("Recording is not available here."));
}

} // namespace
