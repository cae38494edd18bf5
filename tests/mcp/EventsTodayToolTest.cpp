/*
 * Runs the tool that lists a day's events against a calendar folder written to disk, and compares
 * its replies with one-line summaries. CalendarFixture writes the .ics files, points the
 * environment at them and hands out tools whose current day is fixed; summary() then flattens a
 * reply, or its error, into one string. The tests cover the choice of day, the limit to visible
 * calendars, the fields left out of a reply, a calendar root that cannot be used, and warnings
 * about repetitions that were not expanded.
 */
#include "mcp/tools/EventsTodayTool.h"
#include "VaultFixture.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// A calendar folder with two calendars and a day full of events, the day before and after
// included; "today" is 2026-07-13.
class CalendarFixture : public VaultFixture
{
public:
    CalendarFixture()
        : m_root(path(QStringLiteral("kalender")))
        , m_env("MIRVO_CALENDAR_DIR", m_root.toUtf8())
    {
        // The displayname file gives the name shown in replies, while the folder path below the
        // root identifies the calendar: "Arbeit" is filtered by that path but shown as "Büro".
        write(QStringLiteral("kalender/Arbeit/displayname"), "Büro");
        write(QStringLiteral("kalender/privat/familie/displayname"), "Familie");
        item("Arbeit/standup.ics",
            "UID:standup\nSUMMARY:Standup\nDTSTART:20260713T090000\nDTEND:20260713T091500\n"
            "LOCATION:Raum 4\nDESCRIPTION:Einwahl 1234\n"
            "ATTENDEE;CN=Eva:mailto:eva@example.org\n");
        // Has no SUMMARY, so its title is empty. That is why kWholeDay has two blanks before
        // 10:00-11:00.
        item("Arbeit/ohne.ics", "UID:ohne\nDTSTART:20260713T100000\nDTEND:20260713T110000\n");
        // Begins the evening before and ends at 01:00 on the 13th, so it belongs to the 13th by
        // overlap, not by its start.
        item("Arbeit/nacht.ics",
            "UID:nacht\nSUMMARY:Nachtschicht\nDTSTART:20260712T230000\nDTEND:20260713T010000\n");
        item("Arbeit/morgen.ics",
            "UID:morgen\nSUMMARY:Morgen\nDTSTART:20260714T090000\nDTEND:20260714T100000\n");
        item("privat/familie/fruehstueck.ics",
            "UID:fr\nSUMMARY:Frühstück\nDTSTART:20260713T073000\nDTEND:20260713T080000\n");
        // The end date of an all-day event is exclusive in iCalendar: this one covers the 13th
        // only and must not turn up on the 14th.
        item("privat/familie/urlaub.ics",
            "UID:urlaub\nSUMMARY:Urlaub\nDTSTART;VALUE=DATE:20260713\nDTEND;VALUE=DATE:20260714\n");
    }

    EventsTodayTool tool(const std::optional<QStringList> &visible = std::nullopt) const
    {
        Config c = config({});
        c.visibleCalendarIDs = visible;
        // A fixed day in place of the system date keeps the expected texts valid whenever the
        // tests run.
        return EventsTodayTool(c, [] { return QDate(2026, 7, 13); });
    }

private:
    void item(const char *file, const char *event) const
    {
        // The closing lines are appended directly, so the event text must end with a line break of
        // its own.
        write(QStringLiteral("kalender/") + QString::fromUtf8(file),
            QByteArray("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:test\nBEGIN:VEVENT\n") + event
                + "END:VEVENT\nEND:VCALENDAR\n");
    }

    // Must stay declared before m_env, whose initialiser reads it: members are initialised in the
    // order of declaration.
    QString m_root;
    ScopedEnv m_env;
};

// "date count: title start-end [calendar]" per event, or the error text.
QString summary(const Outcome &outcome)
{
    // A failed call carries its message as a QString, which lets a row expect an error in the same
    // column as a listing.
    if (const QString *error = std::get_if<QString>(&outcome))
        return *error;
    const JSONValue &reply = std::get<JSONValue>(outcome);
    QStringList events;
    for (const JSONValue &e : *reply.member(u"events")->asArray()) {
        events << *e.member(u"title")->asString() + u' ' + *e.member(u"start")->asString() + u'-'
                + *e.member(u"end")->asString()
                + (*e.member(u"allDay")->asBool() ? QStringLiteral(" ganztägig") : QString())
                + QStringLiteral(" [") + *e.member(u"calendar")->asString() + u']';
    }
    return *reply.member(u"date")->asString() + u' ' + QString::number(*reply.member(u"count")->asInt())
        + QStringLiteral(": ") + events.join(QStringLiteral(", "));
}

// Ordered by the full start time, not by the time of day: 23:00 on the 12th comes before 00:00 on
// the 13th. Morgen is missing because it starts on the 14th.
const char *kWholeDay
    = "2026-07-13 5: Nachtschicht 23:00-01:00 [Büro], Urlaub 00:00-00:00 ganztägig [Familie], "
      "Frühstück 07:30-08:00 [Familie], Standup 09:00-09:15 [Büro],  10:00-11:00 [Büro]";

} // namespace

struct EventsRow
{
    const char *name;
    friend void PrintTo(const EventsRow &row, std::ostream *os) { *os << row.name; }
    const char *arguments;
    const char *summary;
};

class EventsToday : public testing::TestWithParam<EventsRow>
{
};

TEST_P(EventsToday, ListsTheDaysEventsByStart)
{
    CalendarFixture f;
    EventsTodayTool tool = f.tool();
    EXPECT_EQ(summary(callTool(tool, GetParam().arguments)), QString::fromUtf8(GetParam().summary));
}

// A missing, empty or non-string date means today: the number 20260714 still gives the 13th. A
// string that is there but is no real day is an error instead, whether its format is wrong or,
// like 30 February, only the day does not exist.
INSTANTIATE_TEST_SUITE_P(Rows, EventsToday,
    testing::Values(EventsRow { "noDate", "{}", kWholeDay },
        EventsRow { "emptyDate", R"({"date":""})", kWholeDay },
        EventsRow { "dateOfAnotherType", R"({"date":20260714})", kWholeDay },
        EventsRow { "givenDay", R"({"date":"2026-07-14"})", "2026-07-14 1: Morgen 09:00-10:00 [Büro]" },
        EventsRow { "dayWithoutEvents", R"({"date":"2026-07-20"})", "2026-07-20 0: " },
        EventsRow { "germanDate", R"({"date":"13.07.2026"})",
            "Datum „13.07.2026“ nicht lesbar — erwartet yyyy-MM-dd." },
        EventsRow { "noSuchDay", R"({"date":"2026-02-30"})",
            "Datum „2026-02-30“ nicht lesbar — erwartet yyyy-MM-dd." }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(EventsTodayTool, KeepsToTheVisibleCalendars)
{
    CalendarFixture f;
    EventsTodayTool family = f.tool(QStringList { QStringLiteral("privat/familie") });
    EXPECT_EQ(summary(callTool(family)),
        QStringLiteral(
            "2026-07-13 2: Urlaub 00:00-00:00 ganztägig [Familie], Frühstück 07:30-08:00 [Familie]"));
    // An empty list does not hide everything; it gives the same result as no list at all.
    EventsTodayTool all = f.tool(QStringList {});
    EXPECT_EQ(summary(callTool(all)), QString::fromUtf8(kWholeDay));
}

TEST(EventsTodayTool, ShowsNoAttendeesPlaceOrNotes)
{
    CalendarFixture f;
    EventsTodayTool tool = f.tool(QStringList { QStringLiteral("Arbeit") });
    const Outcome outcome = callTool(tool, R"({"date":"2026-07-13"})");
    ASSERT_TRUE(std::holds_alternative<JSONValue>(outcome)) << show(outcome);
    // Index 1 because Nachtschicht, which began the day before, comes first. Comparing the whole
    // object rather than single members makes any extra field fail the test, such as the place,
    // description or attendee that standup.ics contains.
    EXPECT_EQ(std::get<JSONValue>(outcome).member(u"events")->asArray()->at(1),
        json(R"({"allDay":false,"calendar":"Büro","end":"09:15","start":"09:00","title":"Standup"})"));
}

TEST(EventsTodayTool, FailsWithoutCalendarAccess)
{
    VaultFixture f;
    // The root names a plain file instead of a folder, so there is no calendar folder to read.
    ScopedEnv root("MIRVO_CALENDAR_DIR", f.write(QStringLiteral("keinOrdner"), "x").toUtf8());
    EventsTodayTool tool(Config {});
    const Outcome outcome = callTool(tool);
    ASSERT_TRUE(std::holds_alternative<QString>(outcome)) << show(outcome);
    EXPECT_TRUE(std::get<QString>(outcome).startsWith(u"Kein Kalenderzugriff.")) << show(outcome);
}

TEST(EventsTodayTool, NamesRepetitionsLeftUnexpandedInTheVisibleCalendars)
{
    CalendarFixture f;
    // 6 July 2026 is a Monday, so a weekly repetition would fall on the 13th as well. The
    // unchanged kWholeDay below therefore shows that the rule was not expanded, and that the first
    // date alone adds nothing to today.
    const QByteArray wild
        = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:test\nBEGIN:VEVENT\nUID:wild\nSUMMARY:Wild\n"
          "DTSTART:20260706T090000\nDTEND:20260706T093000\nRRULE:FREQ=WEEKLY;BYDAY=2MO\n"
          "END:VEVENT\nEND:VCALENDAR\n";
    f.write(QStringLiteral("kalender/Arbeit/wild.ics"), wild);
    const QString expected = QStringLiteral("Arbeit/wild.ics: Wiederholung „FREQ=WEEKLY;BYDAY=2MO“ nicht "
                                            "ausgewertet: BYDAY mit Zahl gibt es nur bei FREQ=MONTHLY und "
                                            "FREQ=YEARLY; gezeigt wird nur der erste Termin.");

    EventsTodayTool all = f.tool();
    const Outcome outcome = callTool(all);
    EXPECT_EQ(summary(outcome), QString::fromUtf8(kWholeDay));
    ASSERT_TRUE(std::holds_alternative<JSONValue>(outcome)) << show(outcome);
    const JSONValue *warnings = std::get<JSONValue>(outcome).member(u"warnings");
    ASSERT_TRUE(warnings) << show(outcome);
    // Exactly one warning, naming the file relative to the calendar root and quoting the rule.
    EXPECT_EQ(*warnings, JSONValue(JSONValue::Array { expected }));

    // A calendar the assistant does not see is none of its business, its faults included.
    EventsTodayTool family = f.tool(QStringList { QStringLiteral("privat/familie") });
    const Outcome familyOutcome = callTool(family);
    ASSERT_TRUE(std::holds_alternative<JSONValue>(familyOutcome)) << show(familyOutcome);
    // With nothing to warn about the member is absent, not an empty array.
    EXPECT_EQ(std::get<JSONValue>(familyOutcome).member(u"warnings"), nullptr) << show(familyOutcome);
}
