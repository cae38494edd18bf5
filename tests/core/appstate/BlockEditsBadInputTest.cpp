/*
 * Three parameterised suites call updateEventDetails under awkward conditions: a repetition beyond
 * the simple choices, an event file rewritten after the caller took its copy, and a calendar
 * folder that cannot take a write. A row seeds .ics files in a fresh TaskRig, makes one edit, then
 * checks what the store reads back, what lies on disk or what the status says. The helpers turn
 * events, file trees and rules into sorted string lists, so that a comparison does not hang on
 * order. In the last two suites the event must be fetched before the disk is changed, because the
 * edit has to start from that older copy.
 */
#include "TaskRig.h"

#include "core/appstate/BlockEdits.h"
#include "core/appstate/StatusModel.h"
#include "support/Khal.h"

#include <QDirIterator>
#include <QFile>

#include <unistd.h>

using namespace mirvo;
using mirvo::test::local;
using mirvo::test::TaskRig;
using Span = platform::CalendarSpan;

namespace {

// One line per event of the store: "yyyy-MM-dd HH:mm-HH:mm title", as khal lists them too.
QStringList listed(const TaskRig &rig, const QString &from, int days)
{
    QStringList lines;
    // The window runs from midnight for whole days: 31 days from 13 July end at 13 August 00:00,
    // so an occurrence on 12 August at 09:00 is still listed.
    const QDateTime start = local(from + " 00:00");
    for (const platform::CalendarEvent &e : rig.service->store().events(start, start.addDays(days)))
        lines.append(e.start.toString("yyyy-MM-dd HH:mm") + e.end.toString("-HH:mm ") + e.title);
    // The date comes first and is zero-padded, so sorting the text also sorts by time.
    lines.sort();
    return lines;
}

// Every file below a folder, relative to it: a write must leave no temporary file behind.
QStringList filesBelow(const QString &folder)
{
    QStringList list;
    // Hidden and system entries are included, since a leftover temporary file may well have a dot
    // name.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        list.append(QDir(folder).relativeFilePath(it.next()));
    list.sort();
    return list;
}

// The parts of an RRULE value and their lists in a fixed order, without the end a split gives the earlier
// part.
QStringList ruleParts(const QString &rule)
{
    QStringList parts;
    for (const QString &part : rule.split(u';')) {
        if (part.startsWith(u"UNTIL="))
            continue;
        // A list's order does not matter (libical writes the days from the week's start on).
        QStringList values = part.section(u'=', 1).split(u',');
        // BYDAY=WE,MO and BYDAY=MO,WE both become BYDAY=MO,WE, while a lost or added day still
        // makes the lists differ.
        values.sort();
        parts.append(part.section(u'=', 0, 0) + u'=' + values.join(u','));
    }
    parts.sort();
    return parts;
}

// A repetition the preview cannot show as one of its simple choices, edited from one occurrence
// (its title and time only).
struct RuleCase
{
    // Becomes the last part of the test's name, so it must be unique in the suite and made of
    // letters and digits.
    const char *name;
    const char *rule;
    Span span;
    // Must be a day on which the rule really has an occurrence, or the lookup stops the test
    // before the edit.
    QDate occurrence;
    int days; // listed from 13 July 2026
    // Written in sorted order, because it is compared with sorted lists.
    QStringList expected;
};

class CustomRuleEdits : public testing::TestWithParam<RuleCase>
{
};

// The edit passes no recurrence change, so whatever the span does to the series, the rule text
// must survive apart from UNTIL. The result is checked three ways: through the store, through khal
// if it is installed, and in the raw files, where a part lost on rewriting would show even if the
// listed dates happened to agree.
TEST_P(CustomRuleEdits, KeepTheRuleAsItWas)
{
    const RuleCase &c = GetParam();
    TaskRig rig;
    rig.home.item("r.ics", "uid-r", "Standup", "2026-07-13 09:00", "2026-07-13 09:30",
        QStringLiteral("RRULE:") + QString::fromLatin1(c.rule));
    const auto occurrence = rig.service->occurrence("uid-r", c.occurrence);
    ASSERT_TRUE(occurrence);
    // The edited block starts one hour after the seeded 09:00 and keeps its 30 minutes, so changed
    // and unchanged occurrences are easy to tell apart.
    const QDateTime start(c.occurrence, QTime(10, 0));
    rig.state->blockEdits().updateEventDetails(
        *occurrence, "Late", start, start.addSecs(1800), std::nullopt, c.span, std::nullopt);
    EXPECT_EQ(rig.state->status().text(), "Late updated.");

    EXPECT_EQ(listed(rig, "2026-07-13", c.days), c.expected);
    const mirvo::test::Khal khal(rig.home.home, rig.home.root + "/Lokal/mirvo");
    if (khal.installed()) {
        // The same number of days as for the store, so both readers answer for the same window.
        QStringList fromKhal = khal.list("2026-07-13", QString::number(c.days) + "d");
        fromKhal.sort();
        EXPECT_EQ(fromKhal, c.expected);
    }
    // Every series in the folder still carries the whole rule (a split one ends with UNTIL).
    for (const QString &file : filesBelow(rig.home.root + "/Lokal/mirvo")) {
        if (!file.endsWith(".ics"))
            continue;
        const QString text = QString::fromUtf8(mirvo::test::readFile(rig.home.root + "/Lokal/mirvo/" + file));
        bool inEvent = false;
        for (const QString &line : text.split(QRegularExpression("\r?\n"))) {
            // Only lines between BEGIN:VEVENT and END:VEVENT count. A VTIMEZONE block can hold
            // RRULE lines of its own for daylight saving, and those must not be compared with the
            // event's rule.
            inEvent = line == u"BEGIN:VEVENT" || (inEvent && line != u"END:VEVENT");
            if (inEvent && line.startsWith("RRULE:")) {
                EXPECT_EQ(ruleParts(line.mid(6)), ruleParts(QString::fromLatin1(c.rule)))
                    << file.toStdString() << ": " << line.toStdString();
            }
        }
    }
    rig.settle();
}

const QStringList kEveryOtherWeekAt9 { "2026-07-13 09:00-09:30 Standup", "2026-07-15 09:00-09:30 Standup",
    "2026-07-27 09:00-09:30 Standup", "2026-07-29 09:00-09:30 Standup", "2026-08-10 09:00-09:30 Standup",
    "2026-08-12 09:00-09:30 Standup" };

// The seed, 13 July 2026, is a Monday. With INTERVAL=2 the week of the 20th is skipped, which
// gives 13, 15, 27 and 29 July, then 10 and 12 August. The last row shows why WKST matters: with
// weeks from Sunday, 26 and 27 July share a week and 9 August follows. If WKST were lost, weeks
// would start on Monday and the Sundays would fall on 19 July and 2 August instead.
INSTANTIATE_TEST_SUITE_P(Rules, CustomRuleEdits,
    testing::Values(RuleCase { "EveryOtherWeekOneOccurrence", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE",
                        Span::ThisEvent, QDate(2026, 7, 15), 31,
                        { "2026-07-13 09:00-09:30 Standup", "2026-07-15 10:00-10:30 Late",
                            "2026-07-27 09:00-09:30 Standup", "2026-07-29 09:00-09:30 Standup",
                            "2026-08-10 09:00-09:30 Standup", "2026-08-12 09:00-09:30 Standup" } },
        RuleCase { "EveryOtherWeekWholeSeries", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE", Span::FutureEvents,
            QDate(2026, 7, 13), 31,
            { "2026-07-13 10:00-10:30 Late", "2026-07-15 10:00-10:30 Late", "2026-07-27 10:00-10:30 Late",
                "2026-07-29 10:00-10:30 Late", "2026-08-10 10:00-10:30 Late",
                "2026-08-12 10:00-10:30 Late" } },
        RuleCase { "EveryOtherWeekFromTheThird", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE", Span::FutureEvents,
            QDate(2026, 7, 27), 31,
            { "2026-07-13 09:00-09:30 Standup", "2026-07-15 09:00-09:30 Standup",
                "2026-07-27 10:00-10:30 Late", "2026-07-29 10:00-10:30 Late", "2026-08-10 10:00-10:30 Late",
                "2026-08-12 10:00-10:30 Late" } },
        RuleCase { "SecondMondayFromSeptember", "FREQ=MONTHLY;BYDAY=2MO", Span::FutureEvents,
            QDate(2026, 9, 14), 120,
            { "2026-07-13 09:00-09:30 Standup", "2026-08-10 09:00-09:30 Standup",
                "2026-09-14 10:00-10:30 Late", "2026-10-12 10:00-10:30 Late",
                "2026-11-09 10:00-10:30 Late" } },
        RuleCase { "WeekStartsOnSundayFromTheThird", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,SU;WKST=SU",
            Span::FutureEvents, QDate(2026, 7, 27), 28,
            { "2026-07-13 09:00-09:30 Standup", "2026-07-26 09:00-09:30 Standup",
                "2026-07-27 10:00-10:30 Late", "2026-08-09 10:00-10:30 Late" } }),
    [](const testing::TestParamInfo<RuleCase> &row) { return std::string(row.param.name); });

// Another program changed the event's file after the preview took its copy; the preview then saves
// a title or time change made on that copy.
struct OutsideChangeCase
{
    const char *name;
    const char *outsideTitle;
    const char *outsideStart;
    // Replaces the seeded extra lines rather than adding to them, so a row that keeps the note has
    // to repeat DESCRIPTION:Agenda.
    const char *outsideExtra; // the other program's lines in the event
    // Always passed to the edit; a value equal to the seeded "Review" stands for a title the
    // preview left alone.
    const char *previewTitle;
    const char *previewStart; // a 30-minute block
    const char *expectedTitle;
    const char *expectedStart;
    const char *expectedNotes;
    // Seconds relative to the start: TRIGGER:-PT15M is read as -900.
    QList<qint64> expectedAlarms;
};

class OutsideChangeCases : public testing::TestWithParam<OutsideChangeCase>
{
};

// The edit must be judged against the held copy, not against the file. In TitleThenTime the
// preview sends the old title "Review" with 15:00; the title equals the held one, so the other
// program's "Review in room 4" stays and only the time changes.
TEST_P(OutsideChangeCases, ThePreviewsEditKeepsTheOtherProgramsChange)
{
    const OutsideChangeCase &c = GetParam();
    TaskRig rig;
    rig.home.item("c.ics", "uid-c", "Review", "2026-07-13 11:00", "2026-07-13 11:30", "DESCRIPTION:Agenda");
    // Taken before the file is rewritten; fetched later, it would already hold the other program's
    // change and the rows would prove nothing.
    const platform::CalendarEvent held = *rig.service->findEvent("uid-c");
    const QString start = QString::fromLatin1(c.outsideStart);
    // The same file name and uid, so this replaces the event instead of adding a second one.
    rig.home.item("c.ics", "uid-c", QString::fromUtf8(c.outsideTitle), start,
        local(start).addSecs(1800).toString("yyyy-MM-dd HH:mm"), QString::fromUtf8(c.outsideExtra));

    const QDateTime previewStart = local(QString::fromLatin1(c.previewStart));
    rig.state->blockEdits().updateEventDetails(held, QString::fromUtf8(c.previewTitle), previewStart,
        previewStart.addSecs(1800), std::nullopt, Span::ThisEvent, std::nullopt);

    const auto after = rig.service->findEvent("uid-c");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->title, QString::fromUtf8(c.expectedTitle));
    EXPECT_EQ(after->start, local(QString::fromLatin1(c.expectedStart)));
    EXPECT_EQ(after->notes, QString::fromUtf8(c.expectedNotes));
    EXPECT_EQ(after->alarmOffsets, c.expectedAlarms);
    rig.settle();
}

INSTANTIATE_TEST_SUITE_P(Changes, OutsideChangeCases,
    testing::Values(
        OutsideChangeCase { "DescriptionThenTitle", "Review", "2026-07-13 11:00", "DESCRIPTION:New agenda",
            "Review 2", "2026-07-13 11:00", "Review 2", "2026-07-13 11:00", "New agenda", {} },
        OutsideChangeCase { "AlarmThenTime", "Review", "2026-07-13 11:00",
            "DESCRIPTION:Agenda\nBEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:Review\nTRIGGER:-PT15M\nEND:"
            "VALARM",
            "Review", "2026-07-13 15:00", "Review", "2026-07-13 15:00", "Agenda", { -900 } },
        OutsideChangeCase { "TitleThenTime", "Review in room 4", "2026-07-13 11:00", "DESCRIPTION:Agenda",
            "Review", "2026-07-13 15:00", "Review in room 4", "2026-07-13 15:00", "Agenda", {} },
        OutsideChangeCase { "TimeThenTitle", "Review", "2026-07-13 14:00", "DESCRIPTION:Agenda", "Review 2",
            "2026-07-13 11:00", "Review 2", "2026-07-13 14:00", "Agenda", {} }),
    [](const testing::TestParamInfo<OutsideChangeCase> &row) { return std::string(row.param.name); });

// The calendar folder cannot take the change: the status says so, the event's file stays as it
// was and no temporary file is left in the store.
struct ReadOnlyCase
{
    const char *name;
    // Runs after the event was fetched and before the files are listed.
    std::function<void(const TaskRig &rig)> spoil;
    bool needsPermissions; // chmod means nothing to root
    // The whole status text, compared exactly.
    const char *status;
};

class ReadOnlyCalendarCases : public testing::TestWithParam<ReadOnlyCase>
{
};

TEST_P(ReadOnlyCalendarCases, SayWhyAndLeaveTheStoreAlone)
{
    const ReadOnlyCase &c = GetParam();
    if (c.needsPermissions && ::geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold for root";
    TaskRig rig;
    rig.home.item("b.ics", "uid-b", "Block", "2026-07-13 11:00", "2026-07-13 11:30");
    rig.home.item("o.ics", "uid-o", "Other", "2026-07-13 09:00", "2026-07-13 10:00", {}, "Work/team");
    const platform::CalendarEvent held = *rig.service->findEvent("uid-b");
    const QString file = rig.home.root + "/Lokal/mirvo/b.ics";
    const QByteArray before = QFile::exists(file) ? mirvo::test::readFile(file) : QByteArray();
    c.spoil(rig);
    // Listed after the spoiling, so the marker file or the missing folder belongs to the starting
    // state and any difference comes from the edit. The listing covers the whole root, the other
    // calendar included.
    const QStringList files = filesBelow(rig.home.root);

    rig.state->blockEdits().updateEventDetails(held, "Moved", local("2026-07-13 15:00"),
        local("2026-07-13 15:30"), std::nullopt, Span::ThisEvent, std::nullopt);

    const QString status = rig.state->status().text();
    EXPECT_EQ(status, QString::fromUtf8(c.status)) << status.toStdString();
    EXPECT_EQ(filesBelow(rig.home.root), files);
    // In the two rows that remove the folder there is no b.ics left to compare.
    if (QFileInfo(file).isFile()) {
        EXPECT_EQ(mirvo::test::readFile(file), before);
    }
    // Without write permission on the folder its entries could not be deleted afterwards.
    QFile(rig.home.root + "/Lokal/mirvo")
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    rig.settle();
}

// Two kinds of failure are told apart: a folder that is there but refuses writes is reported as
// read-only, while a folder that is gone or replaced reports that the event was not found.
INSTANTIATE_TEST_SUITE_P(Folders, ReadOnlyCalendarCases,
    testing::Values(
        ReadOnlyCase { "MarkedReadOnly",
            [](const TaskRig &rig) { mirvo::test::writeFile(rig.home.root + "/Lokal/mirvo/.readonly", ""); },
            false, "Calendar update failed: Kalender ist schreibgeschützt: Mirvo" },
        ReadOnlyCase { "NoWritePermission",
            [](const TaskRig &rig) {
                // Reading and entering stay allowed, so the event can still be found and only the
                // write fails.
                QFile(rig.home.root + "/Lokal/mirvo")
                    .setPermissions(QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
            },
            true, "Calendar update failed: Kalender ist schreibgeschützt: Mirvo" },
        ReadOnlyCase { "FolderGone",
            [](const TaskRig &rig) { QDir(rig.home.root + "/Lokal/mirvo").removeRecursively(); }, false,
            "Calendar update failed: Termin nicht gefunden: Lokal/mirvo/b.ics" },
        ReadOnlyCase { "FolderIsAFile",
            [](const TaskRig &rig) {
                // The directory has to go first, as a plain file cannot take its name while it
                // exists.
                QDir(rig.home.root + "/Lokal/mirvo").removeRecursively();
                mirvo::test::writeFile(rig.home.root + "/Lokal/mirvo", "not a folder\n");
            },
            false, "Calendar update failed: Termin nicht gefunden: Lokal/mirvo/b.ics" }),
    [](const testing::TestParamInfo<ReadOnlyCase> &row) { return std::string(row.param.name); });

} // namespace
