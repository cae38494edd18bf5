/*
 * Exercises the path from a calendar event to its meeting note: an event is written into a
 * calendar file through rig.home, fetched by its uid and handed to the note creation. The tests
 * then compare the returned path, the files of the vault, the open note and the status text. Two
 * tables cover the file name and the choice of template, the single tests the built-in text, a
 * repeated request, a failed write and recording. Where a test asks for an existing note again,
 * reindex() has to run in between. Each test ends with settle().
 */
#include "MeetingNoteRig.h"

using namespace mirvo;
using mirvo::test::MeetingNoteRig;
using mirvo::test::readFile;

namespace {

// Where the note of an event lands: the title and the day as the user's locale writes it, with
// everything that could name another folder replaced.
struct PlaceCase
{
    // Becomes the suffix of the test name, so GoogleTest needs it unique and made of letters,
    // digits or underscores.
    const char *name;
    const char *title;
    const char *locale;
    const char *expected; // relative to the vault
};

class MeetingNotePlaceCases : public testing::TestWithParam<PlaceCase>
{
};

TEST_P(MeetingNotePlaceCases, LiesDirectlyInTheMonthFolder)
{
    const PlaceCase &c = GetParam();
    MeetingNoteRig rig;
    // Takes over from the German locale the rig sets. Declared after the rig, it is destroyed
    // first, so the two scopes end in reverse order.
    mirvo::test::ScopedDisplayLocale locale(QString::fromLatin1(c.locale));
    rig.home.item("m.ics", "uid-m", QString::fromUtf8(c.title), "2026-12-13 09:00", "2026-12-13 09:45");
    const auto created = rig.meetings().createMeetingNote(rig.event("uid-m"), std::nullopt);
    const QString expected = rig.note(QString::fromUtf8(c.expected));
    EXPECT_EQ(created, expected);
    // files() walks the whole vault, so an extra folder level or a stray second file fails here
    // even when the returned path is right.
    EXPECT_EQ(rig.files(), QStringList { QString::fromUtf8(c.expected) });
    EXPECT_EQ(rig.state->note().selectedFile(), expected);
    EXPECT_EQ(rig.state->status().text(), "Meeting note created: " + QFileInfo(expected).fileName());
    rig.settle();
}

// A colon turns into " -" and a slash into "-": "Sync: Team/Plan" gives "Sync - Team-Plan". The
// American day brings slashes of its own, so 12/13/2026 is treated the same way and ends as
// 12-13-2026. The dots of "../../x" may stay, because without separators "..-..-x" is one plain
// file name. An empty title falls back to "Event".
INSTANTIATE_TEST_SUITE_P(Titles, MeetingNotePlaceCases,
    testing::Values(PlaceCase { "ColonAndSlash", "Sync: Team/Plan", "de_DE",
                        "Meetings/2026-12/Sync - Team-Plan — 13.12.2026.md" },
        PlaceCase {
            "AmericanDay", "Sync: Team/Plan", "en_US", "Meetings/2026-12/Sync - Team-Plan — 12-13-2026.md" },
        PlaceCase { "ParentFolder", "../../x", "de_DE", "Meetings/2026-12/..-..-x — 13.12.2026.md" },
        PlaceCase { "Root", "/", "de_DE", "Meetings/2026-12/- — 13.12.2026.md" },
        PlaceCase { "AbsolutePath", "/etc/passwd", "de_DE", "Meetings/2026-12/-etc-passwd — 13.12.2026.md" },
        PlaceCase { "Untitled", "", "de_DE", "Meetings/2026-12/Event — 13.12.2026.md" }),
    [](const testing::TestParamInfo<PlaceCase> &row) { return std::string(row.param.name); });

TEST(MeetingNoteCreation, TheBuiltInTextCarriesTheEventWithoutItsBacklinkLines)
{
    MeetingNoteRig rig;
    // The attendee without a CN must not show up in the note, which leaves "Anna, Ben". In
    // DESCRIPTION the doubled backslash reaches the calendar file as the iCalendar line break, so
    // the invitation has three lines and the middle one is the backlink to drop.
    rig.home.item("m.ics", "uid-m", "Planning", "2026-12-13 09:00", "2026-12-13 09:45",
        "LOCATION:Room 4\nATTENDEE;CN=Anna:mailto:anna@example.org\nATTENDEE:mailto:nobody@example.org\n"
        "ATTENDEE;CN=Ben:mailto:ben@example.org\n"
        "DESCRIPTION:Please join\\n📝 quorvel-Notiz: [[Old]]\\nBring the plan");
    const auto created = rig.meetings().createMeetingNote(rig.event("uid-m"), std::nullopt);
    // Stops the test here, as the path is dereferenced below.
    ASSERT_TRUE(created);
    const QString expected = "# Planning — 13.12.2026\n\n"
                             "**Event:** Planning (Mirvo) <!-- evtnote:uid-m -->\n"
                             "**Time:** 09:00–09:45\n**Location:** Room 4\n**Attendees:** Anna, Ben\n\n"
                             "**Invitation text:**\n> Please join\nBring the plan\n\n---\n\n## Agenda\n-\n\n"
                             "## Minutes\n\n\n## Tasks\n- [ ]\n";
    EXPECT_EQ(QString::fromUtf8(readFile(*created)), expected);
    // The editor shows the text without the backlink line too.
    EXPECT_EQ(rig.state->note().fileContent(), expected);
    rig.settle();
}

TEST(MeetingNoteCreation, ASecondEventOfTheSameTitleAndDayGetsACounterAndTheFirstIsOpenedAgain)
{
    MeetingNoteRig rig;
    rig.home.item("a.ics", "uid-a", "Sync", "2026-12-13 09:00", "2026-12-13 09:45");
    rig.home.item("b.ics", "uid-b", "Sync", "2026-12-13 15:00", "2026-12-13 15:45");
    const auto first = rig.meetings().createMeetingNote(rig.event("uid-a"), std::nullopt);
    // Same title and same day give the same file name as the first event, though the uid and the
    // hour differ. The name is taken, so " (2)" is added before the suffix instead of overwriting
    // or reusing the first note.
    const auto second = rig.meetings().createMeetingNote(rig.event("uid-b"), std::nullopt);
    EXPECT_EQ(first, rig.note("Meetings/2026-12/Sync — 13.12.2026.md"));
    EXPECT_EQ(second, rig.note("Meetings/2026-12/Sync — 13.12.2026 (2).md"));
    rig.reindex();
    // The event has its note now: opened, nothing new.
    const QStringList before = rig.files();
    // The lookup by event comes before any naming: without it this call would produce a third file
    // with a counter.
    EXPECT_EQ(rig.meetings().createMeetingNote(rig.event("uid-a"), std::nullopt), first);
    EXPECT_EQ(rig.state->note().selectedFile(), first);
    EXPECT_EQ(rig.files(), before);
    rig.settle();
}

TEST(MeetingNoteCreation, AFailedWriteSaysSoAndOpensNothing)
{
    MeetingNoteRig rig;
    rig.home.item("a.ics", "uid-a", "Sync", "2026-12-13 09:00", "2026-12-13 09:45");
    // "Meetings" is a file: the month folder cannot be made inside it.
    rig.write("Meetings", "not a folder\n");
    // The failure is reported through an empty result and the status text, not by an exception.
    EXPECT_EQ(rig.meetings().createMeetingNote(rig.event("uid-a"), std::nullopt), std::nullopt);
    // Only the start is compared, since the reason that follows depends on the system.
    EXPECT_TRUE(rig.state->status().text().startsWith("Create note failed: "))
        << rig.state->status().text().toStdString();
    EXPECT_EQ(rig.state->note().selectedFile(), std::nullopt);
    EXPECT_EQ(rig.files(), QStringList { "Meetings" });
    rig.settle();
}

TEST(MeetingNoteCreation, RecordingIntoTheNoteCreatesItAndSaysRecordingIsNotAvailable)
{
    MeetingNoteRig rig;
    rig.home.item("a.ics", "uid-a", "Sync", "2026-12-13 09:00", "2026-12-13 09:45");
    // Goes through the application state rather than meetings(), and returns nothing, so the note
    // is checked by its expected path.
    rig.state->createMeetingNoteAndRecord(rig.event("uid-a"));
    const QString note = rig.note("Meetings/2026-12/Sync — 13.12.2026.md");
    EXPECT_TRUE(QFileInfo::exists(note));
    EXPECT_EQ(rig.state->note().selectedFile(), note);
    // The refusal is the text left standing, not "Meeting note created: ...", and the note stays
    // created and open despite it.
    EXPECT_EQ(rig.state->status().text(), "Recording is not available here.");
    EXPECT_EQ(rig.state->recordingNote(), std::nullopt);
    rig.settle();
}

// Which template a note is made from when none is named, and what it makes of the placeholders.
struct TemplateCase
{
    const char *name;
    QStringList templates; // each written as "<name>: {{title}}\n"
    const char *firstLine; // of the created note
};

class MeetingNoteTemplateCases : public testing::TestWithParam<TemplateCase>
{
};

TEST_P(MeetingNoteTemplateCases, TakesMeetingThenAnyButTheTaskTemplate)
{
    MeetingNoteRig rig;
    // Each template begins with its own base name, so the first line of the note tells which one
    // was used: Team.md holds "Team: {{title}}" and yields "Team: Sync".
    for (const QString &file : GetParam().templates)
        rig.write("Templates/" + file, QFileInfo(file).completeBaseName().toUtf8() + ": {{title}}\n");
    rig.home.item("a.ics", "uid-a", "Sync", "2026-12-13 09:00", "2026-12-13 09:45");
    const auto created = rig.meetings().createMeetingNote(rig.event("uid-a"), std::nullopt);
    ASSERT_TRUE(created);
    // Just the first line is compared, because a marker line is appended to a template that has
    // none.
    EXPECT_EQ(
        QString::fromUtf8(readFile(*created)).section(u'\n', 0, 0), QString::fromUtf8(GetParam().firstLine));
    rig.settle();
}

// Aufgabe.md comes first by name but is passed over while another template exists. When Task.md is
// the only one it is still preferred to the built-in text, which is used for an empty list.
INSTANTIATE_TEST_SUITE_P(Choices, MeetingNoteTemplateCases,
    testing::Values(
        TemplateCase { "MeetingFirst", { "Aufgabe.md", "meeting.md", "Team.md" }, "meeting: Sync" },
        TemplateCase { "NotTheTaskTemplate", { "Aufgabe.md", "Team.md" }, "Team: Sync" },
        TemplateCase { "OnlyTheTaskTemplate", { "Task.md" }, "Task: Sync" },
        TemplateCase { "NoneBuiltIn", {}, "# Sync — 13.12.2026" }),
    [](const testing::TestParamInfo<TemplateCase> &row) { return std::string(row.param.name); });

TEST(MeetingNoteCreation, AGivenTemplateFillsEveryPlaceholderAndGetsTheMarkerUnlessItHasOne)
{
    MeetingNoteRig rig;
    // {{notes}} stands twice to show that repeats are filled too, and {{Title}} stays as it is
    // because names are case-sensitive. The event has no location, so that place becomes empty.
    // The text lacks a final line break, yet the marker must start on a line of its own.
    const QString full = rig.write("Templates/Full.md",
        "{{title}}|{{date}}|{{time}}|{{location}}|{{attendees}}|{{calendar}}|{{notes}}|{{notes}}|{{Title}}");
    // A marker with any key counts as present, even one that is not the event's, so nothing is
    // appended to this note.
    const QString marked = rig.write("Templates/Marked.md", "# {{title}}\n<!-- evtnote:by hand -->\n");
    rig.home.item("a.ics", "uid-a", "Sync", "2026-12-13 09:00", "2026-12-13 09:45",
        "DESCRIPTION:Hi\nATTENDEE;CN=Anna:mailto:anna@example.org");
    rig.home.item("b.ics", "uid-b", "Other", "2026-12-14 09:00", "2026-12-14 09:45");
    // Naming a template bypasses the choice by file name.
    const auto a = rig.meetings().createMeetingNote(rig.event("uid-a"), full);
    const auto b = rig.meetings().createMeetingNote(rig.event("uid-b"), marked);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(QString::fromUtf8(readFile(*a)),
        "Sync|13.12.2026|09:00–09:45||Anna|Mirvo|Hi|Hi|{{Title}}\n<!-- evtnote:uid-a -->\n");
    EXPECT_EQ(QString::fromUtf8(readFile(*b)), "# Other\n<!-- evtnote:by hand -->\n");
    rig.settle();
}

} // namespace
