// The server self-test: the real binary over a fixture vault and calendar, and small stand-in
// servers for the answers a broken or stuck server gives.
#include "core/assistant/MCPSelfTest.h"
#include "ClientConfigFixture.h"
#include "McpProcess.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// One line for the whole outcome, so that a row compares it at once.
QString describe(const MCPSelfTest::Outcome &o)
{
    QStringList tools;
    for (const MCPSelfTest::Tool &t : o.tools)
        tools << t.name + u'=' + t.summary;
    QString calendar;
    // Only ok prints the count and only denied prints the text, so a row cannot notice a stray
    // value in the other kinds.
    switch (o.calendar.kind) {
    case MCPSelfTest::Calendar::Kind::ok:
        calendar = QStringLiteral("ok ") + QString::number(o.calendar.count);
        break;
    case MCPSelfTest::Calendar::Kind::denied:
        calendar = QStringLiteral("denied ") + o.calendar.text;
        break;
    case MCPSelfTest::Calendar::Kind::unknown:
        calendar = QStringLiteral("unknown");
        break;
    }
    // The parts are joined with bars, and the error is added only when there is one. A healthy
    // server without tools whose calendar has four events gives "serverOK |  | ok 4", with two
    // spaces where the tools would be.
    return (o.serverOK ? QStringLiteral("serverOK") : QStringLiteral("down")) + QStringLiteral(" | ")
        + tools.join(u';') + QStringLiteral(" | ") + calendar
        + (o.error ? QStringLiteral(" | error ") + *o.error : QString());
}

// MCPSelfTest::run takes only a timeout. The program comes from the ClientConfigFixture, and the
// vault and calendar reach the server through environment variables, which therefore have to be
// set before the run.
TEST(MCPSelfTest, TheRealServerAnswersWithItsToolsAndTodaysEvents)
{
    McpFixture f;
    // Its own HOME resets the environment: the server's folders are named after it.
    ClientConfigFixture client(QStringLiteral(MIRVO_BINARY));
    const QString vault = f.makeVault(QStringLiteral("Notizen"));
    f.writeConfigFor(vault);
    ScopedEnv config("MIRVO_CONFIG_DIR", QFileInfo(f.configFile()).path().toUtf8());
    // The events must carry the current date, because the self-test asks for today's events and a
    // fixed date would give a count of 0.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // Each uid gets its own file with one event from 12:00 to 12:15, which makes the expected
    // calendar count 2.
    for (const char *uid : { "eins", "zwei" }) {
        f.home().write(QStringLiteral("kalender/Arbeit/") + uid + QStringLiteral(".ics"),
            "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:test\nBEGIN:VEVENT\nUID:" + QByteArray(uid)
                + "\nSUMMARY:Termin\nDTSTART:" + today.toUtf8() + "T120000\nDTEND:" + today.toUtf8()
                + "T121500\nEND:VEVENT\nEND:VCALENDAR\n");
    }
    ScopedEnv calendar("MIRVO_CALENDAR_DIR", f.home().filePath(QStringLiteral("kalender")).toUtf8());

    const MCPSelfTest::Outcome outcome = MCPSelfTest::run(60);
    EXPECT_TRUE(outcome.serverOK) << describe(outcome).toStdString();
    EXPECT_EQ(outcome.error, std::nullopt);
    EXPECT_EQ(outcome.calendar, (MCPSelfTest::Calendar { MCPSelfTest::Calendar::Kind::ok, 2, {} }));
    QStringList names;
    for (const MCPSelfTest::Tool &tool : outcome.tools) {
        names << tool.name;
        // A summary has to be one sentence on one line: it ends with a full stop, that stop is its
        // only one, and it holds no line feed.
        EXPECT_TRUE(
            tool.summary.endsWith(u'.') && tool.summary.count(u'.') == 1 && !tool.summary.contains(u'\n'))
            << tool.name.toStdString() << ": " << tool.summary.toStdString();
    }
    // The config does not turn on mcpTaskCreate, so task_create is missing from the list.
    EXPECT_EQ(names,
        QStringList({ "vault_info", "vault_structure", "vault_search", "note_read", "tasks_list",
            "task_details", "events_today" }));
    // This is asserted because the next line reads index 1.
    ASSERT_GE(outcome.tools.size(), 2);
    EXPECT_EQ(outcome.tools[1].summary, "Liefert die Ordnerstruktur mit den enthaltenen Notizen als Baum.");
}

// A stand-in server: reads its input to the end, then prints the replies and the complaint.
struct StandInCase
{
    // The name becomes part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char *name;
    QByteArray replies; // lines on standard output
    QByteArray complaint; // standard error, without a line feed
    QString expected;
};

// Four cases in one list: "a" is cut after its first sentence, "b" has no full stop and gets its
// line feed turned into a space, "c" has no description and gives an empty summary, and the entry
// without a name is left out. Within the raw string \n stays two characters, the JSON escape.
const char *kTools
    = R"({"jsonrpc":"2.0","id":2,"result":{"tools":[{"name":"a","description":"Erst.\nZweit."},{"name":"b","description":"ohne\nPunkt"},{"name":"c"},{"description":"namenlos."}]}})";
const char *kHello = R"({"jsonrpc":"2.0","id":1,"result":{"protocolVersion":"2025-06-18"}})";

QString standIn(const TempHome &home, const StandInCase &row)
{
    // The first cat returns only when the input is closed, so the replies come after all requests
    // were sent. The quoted REPLIES mark stops the shell from expanding anything, which keeps
    // backslashes and dollar signs in the JSON as they are.
    QByteArray script = "#!/bin/sh\ncat >/dev/null\ncat <<'REPLIES'\n" + row.replies + "\nREPLIES\n";
    // The complaint is placed between single quotes, so it must not contain one itself.
    if (!row.complaint.isEmpty())
        script += "printf '%s' '" + row.complaint + "' >&2\n";
    const QString program = home.write(QStringLiteral("bin/server"), script);
    // The script is started directly as a program through its #! line, and for that its owner
    // needs the execute permission.
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    return program;
}

class SelfTestOutcome : public testing::TestWithParam<StandInCase>
{
};

TEST_P(SelfTestOutcome, FollowsTheReplies)
{
    TempHome home;
    // The home is declared first so that it outlives the fixture, whose program lies in it.
    ClientConfigFixture client(standIn(home, GetParam()));
    EXPECT_EQ(describe(MCPSelfTest::run(30)), GetParam().expected);
}

// The text expected whenever initialize was answered but no reply with id 3 came, whether the
// server ended by itself or was stopped.
const QString kNoCalendarReply = QStringLiteral(
    "denied No response to events_today (timeout — is the calendar folder on a drive that does not answer?)");

// Replies are matched by id: 1 is initialize, 2 the tool list, 3 events_today. Of a 1000-character
// complaint the last 400 are kept, here exactly the b's. An error reply to initialize still counts
// as serverOK. A calendar reply with neither result nor error is unknown, while a missing one is
// denied. Lines that are no JSON or no object are skipped, 1.0 matches id 1, and the later of two
// replies with id 2 wins. A single element that is not an object, the 7, discards the whole tool
// list, "a" included.
INSTANTIATE_TEST_SUITE_P(StandIns, SelfTestOutcome,
    testing::Values(
        StandInCase { "NoReplyButAComplaint", "", QByteArray(600, 'a') + QByteArray(400, 'b'),
            QStringLiteral("down |  | unknown | error No response to initialize.\n") + QString(400, u'b') },
        StandInCase { "NoReplyAtAll", "", {}, "down |  | unknown | error No response to initialize." },
        StandInCase { "InitializeErrorStillAnswers",
            R"({"jsonrpc":"2.0","id":1,"error":{"code":-32602,"message":"nein"}}
{"jsonrpc":"2.0","id":3,"result":{"content":[{"type":"text","text":"{\"count\": 4}"}]}})",
            {}, "serverOK |  | ok 4" },
        StandInCase { "CalendarToolError",
            R"({"jsonrpc":"2.0","id":1,"result":{}}
{"jsonrpc":"2.0","id":3,"result":{"content":[{"type":"text","text":"Fehler: Kein Zugriff auf den Kalender"}],"isError":true}})",
            {}, "serverOK |  | denied Fehler: Kein Zugriff auf den Kalender" },
        StandInCase { "CalendarNotJson",
            R"({"jsonrpc":"2.0","id":1,"result":{}}
{"jsonrpc":"2.0","id":3,"result":{"content":[{"type":"text","text":"Heute frei"}]}})",
            {}, "serverOK |  | denied Unexpected response: Heute frei" },
        StandInCase { "CalendarCountNotWhole",
            R"({"jsonrpc":"2.0","id":1,"result":{}}
{"jsonrpc":"2.0","id":3,"result":{"content":[{"type":"text","text":"{\"count\": 1.5}"}]}})",
            {}, "serverOK |  | denied Unexpected response: {\"count\": 1.5}" },
        StandInCase { "CalendarReplyWithoutResult",
            "{\"jsonrpc\":\"2.0\",\"id\":1,\"result\":{}}\n{\"jsonrpc\":\"2.0\",\"id\":3}", {},
            "serverOK |  | unknown" },
        StandInCase { "CalendarErrorWithoutText",
            "{\"jsonrpc\":\"2.0\",\"id\":1,\"result\":{}}\n{\"jsonrpc\":\"2.0\",\"id\":3,\"error\":{\"code\":"
            "1}}",
            {}, "serverOK |  | denied Error without text" },
        StandInCase { "ToolSummariesAndTheLaterReply",
            "not json\n[1]\n{\"id\":null}\n{\"jsonrpc\":\"2.0\",\"id\":2,\"result\":{\"tools\":[]}}\n"
            "{\"jsonrpc\":\"2.0\",\"id\":1.0,\"result\":{}}\n"
                + QByteArray(kTools),
            {}, QStringLiteral("serverOK | a=Erst.;b=ohne Punkt;c= | ") + kNoCalendarReply },
        StandInCase { "ToolsWithANonObjectElement",
            "{\"jsonrpc\":\"2.0\",\"id\":1,\"result\":{}}\n{\"jsonrpc\":\"2.0\",\"id\":2,\"result\":{"
            "\"tools\":[{\"name\":\"a\"},7]}}",
            {}, QStringLiteral("serverOK |  | ") + kNoCalendarReply }),
    [](const testing::TestParamInfo<StandInCase> &row) { return std::string(row.param.name); });

// A server stuck before the calendar's answer is ended after the timeout; what it answered until
// then still counts.
TEST(MCPSelfTest, AServerThatNeverEndsIsStoppedAfterTheTimeout)
{
    TempHome home;
    // With exec the sleep takes the place of the shell, so ending the process ends the sleep too.
    // As a child of the shell it could live on and hold the output pipe open.
    const QString program = home.write(QStringLiteral("bin/server"),
        "#!/bin/sh\ncat <<'REPLIES'\n" + QByteArray(kHello) + "\n" + kTools + "\nREPLIES\nexec sleep 600\n");
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    ClientConfigFixture client(program);
    QElapsedTimer clock;
    clock.start();
    const MCPSelfTest::Outcome outcome = MCPSelfTest::run(0.5);
    // The bound is generous for slow machines, yet far below the 600 seconds of the sleep, so
    // passing it means the server was stopped and not waited for.
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(describe(outcome), QStringLiteral("serverOK | a=Erst.;b=ohne Punkt;c= | ") + kNoCalendarReply);
}

TEST(MCPSelfTest, AProgramThatCannotStartIsReported)
{
    TempHome home;
    // The folder fehlt is never created, so there is no program to start at this path.
    ClientConfigFixture client(home.filePath(QStringLiteral("fehlt/mirvo")));
    const MCPSelfTest::Outcome outcome = MCPSelfTest::run(5);
    EXPECT_FALSE(outcome.serverOK);
    // Only the beginning is compared, as the reason after it is left open. The check of error
    // itself comes first so that an empty optional is not dereferenced.
    EXPECT_TRUE(outcome.error && outcome.error->startsWith(QStringLiteral("Server failed to start: ")))
        << describe(outcome).toStdString();
}

} // namespace
