/*
 * Checks how events and notes are tied together. eventKey() derives a key from the event, marker()
 * wraps it in an HTML comment, and noteForEvent() finds the note whose text carries it; an older
 * marker holds the bare identifier and is rewritten to the key when the note is opened through its
 * event. The remaining tests cover the list of templates, the choice of the daily note's template
 * and the removal of backlink lines from an event. Files written straight into the vault are
 * looked up after reindex(), since lookups and the template list work on the last published index
 * run.
 */
#include "MeetingNoteRig.h"

#include "core/appstate/IndexResults.h"
#include "core/appstate/TaskCapture.h"

using namespace mirvo;
using mirvo::test::local;
using mirvo::test::MeetingNoteRig;
using mirvo::test::writeFile;

namespace {

// The key of an event, built by hand: the identifiers and whether it belongs to a series.
struct KeyCase
{
    const char *name;
    const char *externalIdentifier;
    const char *localIdentifier;
    bool repeats;
    // An occurrence changed on its own: it has no rule in these cases but still needs its day in
    // the key.
    bool detached;
    const char *locale;
    const char *expected;
};

class EventKeyCases : public testing::TestWithParam<KeyCase>
{
};

TEST_P(EventKeyCases, IsTheIdentifierWithTheDayOfAnOccurrence)
{
    const KeyCase &c = GetParam();
    // Zone and locale are pinned so that the day in the key does not depend on the machine running
    // the test.
    mirvo::test::ScopedZone zone("Europe/Berlin");
    mirvo::test::ScopedDisplayLocale locale(QString::fromLatin1(c.locale));
    platform::CalendarEvent event = mirvo::test::block("Standup", "2026-07-13 09:00", "2026-07-13 09:30");
    event.externalIdentifier = QString::fromLatin1(c.externalIdentifier);
    event.localIdentifier = QString::fromLatin1(c.localIdentifier);
    // A default rule is enough, because the key depends on there being a rule and not on its
    // content.
    if (c.repeats)
        event.recurrence = platform::RecurrenceRule {};
    event.detached = c.detached;
    EXPECT_EQ(MeetingNotes::eventKey(event), QString::fromLatin1(c.expected));
    // With an empty key this expects a marker without a key. noteForEvent() has to reject such an
    // event itself, which the lookup test checks.
    EXPECT_EQ(MeetingNotes::marker(MeetingNotes::eventKey(event)),
        "<!-- evtnote:" + QString::fromLatin1(c.expected) + " -->");
}

// The external identifier wins over the local one, which is used only when the other is empty. A
// series or a detached occurrence gets "@" and the day, as in "uid-1@2026-07-13", written the same
// under the German and the American locale; otherwise a note would be lost after a change of
// locale. Without any identifier the key stays empty, even for a series.
INSTANTIATE_TEST_SUITE_P(Keys, EventKeyCases,
    testing::Values(KeyCase { "Single", "uid-1", "Lokal/mirvo/a.ics", false, false, "de_DE", "uid-1" },
        KeyCase { "SeriesGerman", "uid-1", "Lokal/mirvo/a.ics", true, false, "de_DE", "uid-1@2026-07-13" },
        KeyCase { "SeriesAmerican", "uid-1", "", true, false, "en_US", "uid-1@2026-07-13" },
        KeyCase { "Detached", "uid-1", "", false, true, "de_DE", "uid-1@2026-07-13" },
        KeyCase { "LocalOnly", "", "Lokal/mirvo/a.ics", false, false, "de_DE", "Lokal/mirvo/a.ics" },
        KeyCase { "Neither", "", "", true, false, "de_DE", "" }),
    [](const testing::TestParamInfo<KeyCase> &row) { return std::string(row.param.name); });

// A series, and notes that carry the key of one occurrence, or the bare identifier (older notes).
class MeetingNoteLookupTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Five days from 13 to 17 July share one uid, so the uid alone cannot tell which
        // occurrence a note belongs to.
        rig.home.item(
            "r.ics", "uid-r", "Standup", "2026-07-13 09:00", "2026-07-13 09:30", "RRULE:FREQ=DAILY;COUNT=5");
        // A single event, whose key is the bare uid: its marker is current, not an older one.
        rig.home.item("s.ics", "uid-s", "Review", "2026-07-13 11:00", "2026-07-13 12:00");
    }
    MeetingNoteRig rig;
};

TEST_F(MeetingNoteLookupTest, FindsTheNoteOfTheKeyOrAnOlderMarkerOfThatDay)
{
    const QString keyed
        = rig.write("Meetings/2026-07/Standup — 14.07.2026.md", "<!-- evtnote:uid-r@2026-07-14 -->\n");
    const QString legacy
        = rig.write("Meetings/2026-07/Standup — 15.07.2026.md", "x <!-- evtnote:uid-r -->\n");
    // No day in the name and not in a month folder: for a single event the marker alone decides.
    const QString single = rig.write("Review.md", "<!-- evtnote:uid-s -->\n");
    rig.reindex();
    auto &meetings = rig.meetings();
    EXPECT_EQ(meetings.noteForEvent(rig.occurrence("uid-r", QDate(2026, 7, 14))), keyed);
    // The bare identifier is the older marker: it counts for the occurrence its file name names.
    EXPECT_EQ(meetings.noteForEvent(rig.occurrence("uid-r", QDate(2026, 7, 15))), legacy);
    // The bare uid in the note of 15 July must not make it the note of every other day of the
    // series.
    EXPECT_EQ(meetings.noteForEvent(rig.occurrence("uid-r", QDate(2026, 7, 16))), std::nullopt);
    EXPECT_EQ(meetings.noteForEvent(rig.event("uid-s")), single);
    // With both identifiers gone the key is empty, and the lookup must give up rather than match
    // some note by chance.
    platform::CalendarEvent nameless = rig.event("uid-s");
    nameless.externalIdentifier.clear();
    nameless.localIdentifier.clear();
    EXPECT_EQ(meetings.noteForEvent(nameless), std::nullopt);
    rig.settle();
}

TEST_F(MeetingNoteLookupTest, AnOlderMarkerBecomesTheKeyWhenItsNoteIsOpenedThroughTheEvent)
{
    // The marker stands twice, since each occurrence in the text has to be replaced, not just the
    // first.
    const QString legacy = rig.write("Meetings/2026-07/Standup — 15.07.2026.md",
        "# Standup\n**Event:** Standup <!-- evtnote:uid-r -->\nAgain <!-- evtnote:uid-r -->\n");
    rig.reindex();
    const QStringList before = rig.files();

    // Returns the older note instead of creating a second one beside it, and upgrades the marker
    // on the way.
    EXPECT_EQ(
        rig.meetings().createMeetingNote(rig.occurrence("uid-r", QDate(2026, 7, 15)), std::nullopt), legacy);
    EXPECT_EQ(mirvo::test::readFile(legacy),
        "# Standup\n**Event:** Standup <!-- evtnote:uid-r@2026-07-15 -->\n"
        "Again <!-- evtnote:uid-r@2026-07-15 -->\n");
    EXPECT_EQ(rig.state->note().selectedFile(), legacy);
    // The editor must hold the upgraded text. With the old text in it, the next save would put the
    // bare marker back.
    EXPECT_EQ(rig.state->note().fileContent(), QString::fromUtf8(mirvo::test::readFile(legacy)));
    EXPECT_EQ(rig.files(), before);

    // A counter in the name: not the note of that day.
    const QString counted
        = rig.write("Meetings/2026-07/Standup — 16.07.2026 (2).md", "<!-- evtnote:uid-r -->\n");
    rig.reindex();
    EXPECT_EQ(rig.meetings().noteForEvent(rig.occurrence("uid-r", QDate(2026, 7, 16))), std::nullopt);
    // Called directly, the upgrade follows the same rule as the lookup: a note that does not count
    // for the day is left untouched.
    rig.meetings().upgradeLegacyMarker(rig.occurrence("uid-r", QDate(2026, 7, 16)));
    EXPECT_EQ(mirvo::test::readFile(counted), "<!-- evtnote:uid-r -->\n");
    rig.settle();
}

TEST(MeetingNoteTemplates, ListsTheMarkdownTemplatesByNameWithoutTheDailyNote)
{
    MeetingNoteRig rig;
    // Both daily note names, the hidden file and the text file must drop out, while the upper-case
    // suffix of gamma.MD still counts as Markdown.
    for (const char *name :
        { "beta.md", "Alpha.md", "gamma.MD", "Daily Note.md", "tagesnotiz.md", ".hidden.md", "notes.txt" })
        rig.write(QStringLiteral("Templates/") + QString::fromUtf8(name), "x\n");
    // A folder whose name looks like a template must not be listed.
    QDir().mkpath(rig.note("Templates/folder.md"));
    // Asks templateFiles() anew on each call, so the comparisons below show when the list changes.
    const auto names = [&] {
        QStringList list;
        for (const QString &path : rig.meetings().templateFiles())
            list.append(QFileInfo(path).fileName());
        return list;
    };
    EXPECT_EQ(names(), QStringList({ "Alpha.md", "beta.md", "gamma.MD" }));
    // Kept until the next index run publishes.
    rig.write("Templates/Agenda.md", "x\n");
    EXPECT_EQ(names(), QStringList({ "Alpha.md", "beta.md", "gamma.MD" }));
    rig.reindex();
    EXPECT_EQ(names(), QStringList({ "Agenda.md", "Alpha.md", "beta.md", "gamma.MD" }));
    rig.settle();
}

struct DailyTemplateCase
{
    const char *name;
    QStringList files;
    const char *expected; // empty: none
};

class DailyTemplateCases : public testing::TestWithParam<DailyTemplateCase>
{
};

TEST_P(DailyTemplateCases, TakesTheFirstNameThatExists)
{
    MeetingNoteRig rig;
    // Each file names itself in its text, so the daily note made later reveals its template.
    for (const QString &file : GetParam().files)
        rig.write("Templates/" + file, "# {{date}} from " + file.toUtf8() + "\n");
    const QString expected = QString::fromUtf8(GetParam().expected);
    const auto found = rig.meetings().dailyNoteTemplateURL();
    if (expected.isEmpty()) {
        EXPECT_EQ(found, std::nullopt);
    } else {
        EXPECT_EQ(found, rig.note("Templates/" + expected));
        // The daily note is made from the same template.
        const QString daily = rig.state->capture().ensureDailyNote(QDate(2026, 7, 13));
        // {{date}} gives 2026-07-13 here although the rig sets German day texts; a meeting note
        // would write 13.07.2026.
        EXPECT_EQ(mirvo::test::readFile(daily), "# 2026-07-13 from " + expected.toUtf8() + "\n");
    }
    rig.settle();
}

// The files are given in reverse order of preference: "Daily Note.md" comes before
// "Tagesnotiz.md", and that before "Tagesnotizen.md". A meeting template is no substitute, so the
// last case finds none.
INSTANTIATE_TEST_SUITE_P(Names, DailyTemplateCases,
    testing::Values(
        DailyTemplateCase { "All", { "Tagesnotizen.md", "Tagesnotiz.md", "Daily Note.md" }, "Daily Note.md" },
        DailyTemplateCase { "German", { "Tagesnotizen.md", "Tagesnotiz.md" }, "Tagesnotiz.md" },
        DailyTemplateCase { "Plural", { "Tagesnotizen.md", "Meeting.md" }, "Tagesnotizen.md" },
        DailyTemplateCase { "None", { "Meeting.md" }, "" }),
    [](const testing::TestParamInfo<DailyTemplateCase> &row) { return std::string(row.param.name); });

struct BacklinkCase
{
    const char *name;
    const char *notes; // the DESCRIPTION value, escaped as iCalendar writes it
    bool readOnly;
    // Whether there is a backlink that can be removed, so it is false for a read-only calendar
    // even when the line is there.
    bool has;
    const char *notesAfter;
    const char *status;
};

class BacklinkCases : public testing::TestWithParam<BacklinkCase>
{
};

TEST_P(BacklinkCases, RemovesTheBacklinkLinesOfAWritableCalendarsEvent)
{
    const BacklinkCase &c = GetParam();
    MeetingNoteRig rig;
    rig.home.item("b.ics", "uid-b", "Planning", "2026-07-13 09:00", "2026-07-13 10:00",
        QStringLiteral("DESCRIPTION:") + QString::fromUtf8(c.notes));
    // An empty .readonly file in the calendar's folder is what marks the calendar as read-only.
    if (c.readOnly)
        writeFile(rig.home.root + "/Lokal/mirvo/.readonly", "");
    // Clears earlier messages, so the cases that expect no text show that the removal itself
    // reported nothing.
    rig.state->status().setText("");
    EXPECT_EQ(rig.meetings().hasEventBacklink(rig.event("uid-b")), c.has);
    // Called even when the check above is false: it must then change neither the event nor the
    // status.
    rig.meetings().removeEventBacklink(rig.event("uid-b"));
    // Fetches the event again, because the copy passed in above would not show the change.
    EXPECT_EQ(rig.event("uid-b").notes, QString::fromUtf8(c.notesAfter));
    EXPECT_EQ(rig.state->status().text(), QString::fromUtf8(c.status));
    rig.settle();
}

// The first case drops the middle line and the trailing line break too, leaving "Agenda\nDial in".
// Notes made up of backlinks alone become empty.
INSTANTIATE_TEST_SUITE_P(Events, BacklinkCases,
    testing::Values(BacklinkCase { "AmongOtherLines", "Agenda\\n📝 quorvel-Notiz: [[x]]\\nDial in\\n", false,
                        true, "Agenda\nDial in", "Backlink removed from event: Planning" },
        BacklinkCase { "OnlyBacklinks", "📝 quorvel-Notiz: a\\n📝 quorvel-Notiz: b", false, true, "",
            "Backlink removed from event: Planning" },
        BacklinkCase { "None", "Agenda", false, false, "Agenda", "" },
        BacklinkCase { "ReadOnlyCalendar", "Agenda\\n📝 quorvel-Notiz: a", true, false,
            "Agenda\n📝 quorvel-Notiz: a", "" }),
    [](const testing::TestParamInfo<BacklinkCase> &row) { return std::string(row.param.name); });

} // namespace
