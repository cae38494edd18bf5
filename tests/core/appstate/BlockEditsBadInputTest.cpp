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
    const QDateTime start = local(from + " 00:00");
    for (const platform::CalendarEvent &e : rig.service->store().events(start, start.addDays(days)))
        lines.append(e.start.toString("yyyy-MM-dd HH:mm") + e.end.toString("-HH:mm ") + e.title);
    lines.sort();
    return lines;
}

// Every file below a folder, relative to it: a write must leave no temporary file behind.
QStringList filesBelow(const QString &folder)
{
    QStringList list;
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
    const char *name;
    const char *rule;
    Span span;
    QDate occurrence;
    int days; // listed from 13 July 2026
    QStringList expected;
};

class CustomRuleEdits : public testing::TestWithParam<RuleCase>
{
};

TEST_P(CustomRuleEdits, KeepTheRuleAsItWas)
{
    const RuleCase &c = GetParam();
    TaskRig rig;
    rig.home.item("r.ics", "uid-r", "Standup", "2026-07-13 09:00", "2026-07-13 09:30",
        QStringLiteral("RRULE:") + QString::fromLatin1(c.rule));
    const auto occurrence = rig.service->occurrence("uid-r", c.occurrence);
    ASSERT_TRUE(occurrence);
    const QDateTime start(c.occurrence, QTime(10, 0));
    rig.state->blockEdits().updateEventDetails(
        *occurrence, "Late", start, start.addSecs(1800), std::nullopt, c.span, std::nullopt);
    EXPECT_EQ(rig.state->status().text(), "Late updated.");

    EXPECT_EQ(listed(rig, "2026-07-13", c.days), c.expected);
    const mirvo::test::Khal khal(rig.home.home, rig.home.root + "/Lokal/mirvo");
    if (khal.installed()) {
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

} // namespace
