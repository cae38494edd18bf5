// The line loop, first line by line in-process, then through the real binary.
#include "mcp/MCPStdio.h"
#include "McpProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <ostream>
#include <unistd.h>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// Replies are compared byte for byte, so the alphabetical key order and the closing newline belong
// to the expectation. The raw string stops one brace early; the second literal adds it together
// with the newline.
const QByteArray kPingReply = R"({"id":1,"jsonrpc":"2.0","result":{})"
                              "}\n";
// The id is null because a line that does not parse yields no id to echo, even when a readable one
// stands in it.
const QByteArray kNotJson
    = R"({"error":{"code":-32700,"message":"Ungültiges JSON."},"id":null,"jsonrpc":"2.0"})"
      "\n";
// Same code as above but another message, so a row can tell a line refused for its encoding from
// one refused for its syntax.
const QByteArray kNotUtf8
    = R"({"error":{"code":-32700,"message":"Zeile ist kein gültiges UTF-8."},"id":null,"jsonrpc":"2.0"})"
      "\n";
// These two lines frame what a served run writes to standard error: the first before any input is
// answered, the second once the input has ended.
const QByteArray kReady = "[quorvel mcp] bereit (stdio) — warte auf Nachrichten\n";
const QByteArray kClosed = "[quorvel mcp] stdin geschlossen — beende\n";

} // namespace

struct LineRow
{
    // Becomes the suffix of the test name through the generator of the suite, so it must be unique
    // in the table and made of letters, digits or underscores.
    const char *name;
    // GoogleTest finds this through argument-dependent lookup and prints the row's name instead of
    // its raw bytes when a row fails.
    friend void PrintTo(const LineRow &row, std::ostream *os) { *os << row.name; }
    QByteArray line;
    QByteArray reply; // empty for none
};

class MCPStdioLine : public testing::TestWithParam<LineRow>
{
};

// Calls replyLine directly with the line as the loop would hand it over, without its newline. A
// missing reply and an empty one both become an empty byte array here, so rows expecting "" cannot
// tell the two apart.
TEST_P(MCPStdioLine, AnswersOneLine)
{
    // A new session for each row keeps state from one line out of the next. The registry may stay
    // empty because no row calls a tool, and the log callback drops its text.
    MCPSession session(MCPToolRegistry(), [](const QString &) {});
    EXPECT_EQ(MCPStdio::replyLine(session, GetParam().line).value_or(QByteArray()), GetParam().reply);
}

// The rows sit on the edges of the line format. A CRLF line still carries its \r, and \xc2\xa0 is
// a no-break space, which JSON itself does not accept as blank, so it has to be trimmed before
// parsing. In tooDeep the 257 brackets are balanced, leaving only the depth as a reason to refuse.
// In truncatedUtf8 the byte \xc3 opens a two-byte sequence that the quote breaks off. In
// nulAfterTheRequest the text before the NUL is a valid ping, so a parser stopping there would
// answer it; the expected error proves that the whole length is read.
INSTANTIATE_TEST_SUITE_P(Rows, MCPStdioLine,
    testing::Values(LineRow { "empty", "", "" }, LineRow { "blanks", " \t ", "" },
        LineRow { "carriageReturn", "\r", "" }, LineRow { "ping", R"({"id":1,"method":"ping"})", kPingReply },
        LineRow { "crlf", "{\"id\":1,\"method\":\"ping\"}\r", kPingReply },
        LineRow { "surroundingBlanks", "  \xc2\xa0{\"id\":1,\"method\":\"ping\"}\t ", kPingReply },
        LineRow { "openingBrace", "{", kNotJson }, LineRow { "twoValues", "{} {}", kNotJson },
        LineRow { "tooDeep", QByteArray(257, '[') + QByteArray(257, ']'), kNotJson },
        LineRow { "invalidUtf8", "{\"id\":1,\"method\":\"p\xffng\"}", kNotUtf8 },
        LineRow { "truncatedUtf8", "\"\xc3\"", kNotUtf8 },
        LineRow { "notification", R"({"method":"notifications/initialized"})", "" },
        LineRow { "nulAfterTheRequest", QByteArray(R"({"id":1,"method":"ping"})") + '\0' + R"({"id":2})",
            kNotJson },
        LineRow { "nulInAString", QByteArray(R"({"id":1,"method":"pi)") + '\0' + R"(ng"})", kNotJson }),
    [](const auto &row) { return std::string(row.param.name); });

// Idle work waits until every reply so far is out and nothing more is waiting: requests that
// arrive together are answered together first.
TEST(MCPStdio, IdleWorkRunsOnlyWhenNoRequestWaits)
{
    // Index 0 of a pipe is its read end and index 1 its write end. The loop gets in[0] and out[1];
    // the test plays the client with in[1] and out[0].
    int in[2];
    int out[2];
    ASSERT_EQ(::pipe(in), 0);
    // Non-blocking, because the idle callback reads from this pipe inside run(): if no reply had
    // been written yet, a blocking read would hang the test instead of failing it.
    ASSERT_EQ(::pipe2(out, O_NONBLOCK), 0);
    const QByteArray ping = R"({"id":1,"method":"ping"})"
                            "\n";
    // Both requests go in with one write before the loop starts, 2 * 25 = 50 bytes, so the second
    // is already waiting when the first is answered.
    ASSERT_EQ(::write(in[1], (ping + ping).constData(), size_t(2 * ping.size())), 2 * ping.size());

    MCPSession session(MCPToolRegistry(), [](const QString &) {});
    // Gets one entry per idle call, which lets the final comparison check both how often idle work
    // ran and what had been written by then.
    QList<QByteArray> seenWhenIdle;
    // The callback closes the only write end of the input, so the loop next sees end of file and
    // returns. Without that it would go on waiting for a line and the test would not end.
    MCPStdio::run(
        session,
        [&] {
            char buffer[4096];
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            // A failed read gives -1 and is stored as an empty entry, so an idle call that came
            // before any reply shows up in the comparison.
            seenWhenIdle << QByteArray(buffer, n > 0 ? n : 0);
            // The client ends the conversation.
            ::close(in[1]);
        },
        in[0], out[1]);
    ::close(in[0]);
    ::close(out[0]);
    ::close(out[1]);
    // Exactly one entry with both replies. Had idle work run between the two requests, the first
    // entry would hold a single reply.
    EXPECT_EQ(seenWhenIdle, QList<QByteArray> { kPingReply + kPingReply });
}

// Nine input lines give five replies: the blank lines, the lone \r and the notification are passed
// over in silence, while the broken line and the unknown method are answered in their place. The
// last request has no newline and must still be answered when the input ends.
TEST(MCPProcess, AnswersEachRequestLineInOrder)
{
    McpFixture f;
    // The vault folder has to exist, otherwise a "nicht gefunden" line would come before kReady
    // and the comparison of standard error would fail.
    f.writeConfigFor(f.makeVault(QStringLiteral("Vault")));
    const McpRun run = f.run("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}\n"
                             "\n"
                             "   \n"
                             "{\"id\":\"zwei\",\"method\":\"ping\"}\r\n"
                             "\r\n"
                             "{\n"
                             "{\"method\":\"notifications/initialized\"}\n"
                             "{\"id\":3,\"method\":\"nope/x\"}\n"
                             "{\"id\":4,\"method\":\"ping\"}");
    // Ids come back with their type: "zwei" stays a string and 3 a number, also inside an error
    // object.
    EXPECT_EQ(run.out,
        kPingReply
            + R"({"id":"zwei","jsonrpc":"2.0","result":{})"
              "}\n"
            + kNotJson
            + R"({"error":{"code":-32601,"message":"Unbekannte Methode: nope/x"},"id":3,"jsonrpc":"2.0"})"
              "\n"
            + R"({"id":4,"jsonrpc":"2.0","result":{})"
              "}\n");
    // Neither the broken line nor the unknown method is logged; the client learns of them through
    // the replies alone.
    EXPECT_EQ(run.err, kReady + kClosed);
    EXPECT_EQ(run.exitCode, 0);
}

TEST(MCPProcess, InitializeIsAnsweredAndLoggedOnStandardErrorOnly)
{
    McpFixture f;
    f.writeConfigFor(f.makeVault(QStringLiteral("Vault")));
    // The id is 0 on purpose of the comparison below: it must be echoed as an ordinary id and not
    // be taken for a missing one.
    const McpRun run = f.run(R"({"id":0,"method":"initialize","params":{"protocolVersion":"2024-11-05",)"
                             R"("clientInfo":{"name":"Claude Desktop"}}})"
                             "\n");
    // The server version is asked from the code, so raising it does not break this test;
    // everything else in the reply is fixed text.
    EXPECT_EQ(run.out,
        R"({"id":0,"jsonrpc":"2.0","result":{"capabilities":{"tools":{"listChanged":false}},)"
        R"("protocolVersion":"2024-11-05","serverInfo":{"name":"mirvo-quorvel","version":")"
            + MCPSession::serverVersion().toUtf8() + "\"}}}\n");
    // The client's name and the protocol come from the request's params, and the line stands
    // between ready and closed.
    EXPECT_EQ(
        run.err, kReady + "[quorvel mcp] verbunden mit Claude Desktop (Protokoll 2024-11-05)\n" + kClosed);
}

TEST(MCPProcess, LargeReplyLeavesAsOneWholeLine)
{
    McpFixture f;
    f.writeConfigFor(f.makeVault(QStringLiteral("Vault")));
    // 200 * 1024 = 204800 bytes is more than a Linux pipe holds by default (65536), so the reply
    // cannot go out in one piece and partly written data has to be continued.
    const QByteArray big(200 * 1024, 'x');
    // A ping echoes its id, which makes a huge id the simplest way to a huge reply. The slash at
    // its end must come back unescaped, and the second ping shows that the line was closed
    // properly.
    const McpRun run
        = f.run("{\"id\":\"" + big + "/\",\"method\":\"ping\"}\n{\"id\":2,\"method\":\"ping\"}\n");
    EXPECT_EQ(run.out,
        "{\"id\":\"" + big + "/\",\"jsonrpc\":\"2.0\",\"result\":{}}\n"
            + R"({"id":2,"jsonrpc":"2.0","result":{})"
              "}\n");
    EXPECT_EQ(run.exitCode, 0);
}

// A list of megabytes leaves the first time as it is written, in many blocks through the pipe; the
// same list again is written whole first. Both arrive as the same single line, and the next reply
// follows it intact.
TEST(MCPProcess, StreamedTaskListArrivesWholeAndFramed)
{
    McpFixture f;
    // 700 * 5 = 3500 tasks. The size check below needs about 300 bytes of reply per task to pass 1
    // MiB, so lower numbers may make it fail.
    constexpr int kNotes = 700;
    constexpr int kTasksPerNote = 5;
    for (int n = 0; n < kNotes; ++n) {
        QByteArray note;
        // Quotes, backslash, umlauts and the control character \x01 all have to survive two rounds
        // of JSON escaping, since the list is JSON text inside a JSON string. The day is 10 + (n +
        // t) % 20, always two digits from 10 to 29: n = 18, t = 1 gives 29, n = 19, t = 1 gives
        // 10.
        for (int t = 0; t < kTasksPerNote; ++t)
            note += "- [ ] Aufgabe \"" + QByteArray::number(n) + "\" \\ Grüße\x01 " + QByteArray::number(t)
                + " >2026-07-" + QByteArray::number(10 + (n + t) % 20) + '\n';
        // The notes spread over seven folders by n % 7, so note 10 lies in "Ordner 3"; the running
        // number keeps the file names unique.
        f.home().write(QStringLiteral("Vault/Ordner %1/Notiz %2.md").arg(n % 7).arg(n), note);
    }
    // No makeVault here: writing the notes has already created the folder.
    f.writeConfigFor(f.home().filePath(QStringLiteral("Vault")));
    const QByteArray list
        = R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"tasks_list","arguments":{"filter":"all"}}})"
          "\n";
    const McpRun run = f.run(list + list + R"({"id":2,"method":"ping"})" + "\n");
    EXPECT_EQ(run.exitCode, 0);

    // Three replies, each ended by a newline, split into four parts with an empty last one. A raw
    // newline inside a reply would give more. The check is an ASSERT because the lines are indexed
    // afterwards.
    const QList<QByteArray> lines = run.out.split('\n');
    ASSERT_EQ(lines.size(), 4) << run.err.constData();
    EXPECT_GT(lines[0].size(), 1024 * 1024);
    // Both requests carry the same id, which is what allows the two replies to be compared as
    // whole lines.
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_EQ(lines[2] + '\n',
        R"({"id":2,"jsonrpc":"2.0","result":{})"
        "}\n");
    EXPECT_TRUE(lines[3].isEmpty());
    const auto reply = JSONValue::parse(lines[0]);
    ASSERT_TRUE(reply);
    // The tool's answer is a string holding JSON, hence the second parse. The pointer leads into
    // reply, which must stay alive while it is used.
    const JSONValue *text = reply->member(u"result")->member(u"content")->asArray()->first().member(u"text");
    const auto answer = JSONValue::parse(text->asString()->toUtf8());
    ASSERT_TRUE(answer);
    // The count and the array are checked separately: a list cut short could still announce the
    // full number.
    EXPECT_EQ(answer->member(u"count")->asInt(), kNotes * kTasksPerNote);
    EXPECT_EQ(answer->member(u"tasks")->asArray()->size(), kNotes * kTasksPerNote);
}

TEST(MCPProcess, InvalidUtf8LineIsAnsweredAndServingGoesOn)
{
    McpFixture f;
    f.writeConfigFor(f.makeVault(QStringLiteral("Vault")));
    // The byte \xfe occurs nowhere in UTF-8. The line's id 1 is not echoed, as the error reply
    // carries null, and the valid ping after it is still served.
    const McpRun run = f.run("{\"id\":1,\"method\":\"\xfe\"}\n{\"id\":1,\"method\":\"ping\"}\n");
    EXPECT_EQ(run.out, kNotUtf8 + kPingReply);
}

TEST(MCPProcess, EndOfInputAtOnceEndsQuietly)
{
    McpFixture f;
    f.writeConfigFor(f.makeVault(QStringLiteral("Vault")));
    // Empty input means that standard input is closed right after the start, so the loop meets end
    // of file before any line.
    const McpRun run = f.run(QByteArray());
    EXPECT_EQ(run.out, QByteArray());
    EXPECT_EQ(run.err, kReady + kClosed);
    EXPECT_EQ(run.exitCode, 0);
}

TEST(MCPProcess, UnreachableVaultIsLoggedAndServingGoesOn)
{
    McpFixture f;
    // Only the path is formed here; no folder is created under it.
    const QString missing = f.home().filePath(QStringLiteral("Weg"));
    const QString file = f.home().write(QStringLiteral("Datei"), "kein Ordner");
    const QString present = f.makeVault(QStringLiteral("Da"));
    // The extra text continues the JSON object after its last value, so it has to begin with a
    // comma. The list holds a missing folder, an existing one and a regular file.
    f.writeConfigFor(present,
        ",\"vaults\":[{\"id\":\"A0000000-0000-0000-0000-000000000001\",\"path\":\"" + missing.toUtf8()
            + "\",\"name\":\"Weg\",\"manualShared\":false},"
              "{\"id\":\"A0000000-0000-0000-0000-000000000002\",\"path\":\""
            + present.toUtf8()
            + "\",\"name\":\"Da\",\"manualShared\":false},"
              "{\"id\":\"A0000000-0000-0000-0000-000000000003\",\"path\":\""
            + file.toUtf8() + "\",\"name\":\"Datei\",\"manualShared\":false}]");
    const McpRun run = f.run(R"({"id":1,"method":"ping"})"
                             "\n");
    EXPECT_EQ(run.out, kPingReply);
    // The file counts as not found just like the missing folder. Both lines follow the order of
    // the list and come before the ready line; the existing vault gets none.
    EXPECT_EQ(run.err,
        "[quorvel mcp] Vault „Weg“ nicht gefunden: " + missing.toUtf8() + "\n"
            + "[quorvel mcp] Vault „Datei“ nicht gefunden: " + file.toUtf8() + "\n" + kReady + kClosed);
    EXPECT_EQ(run.exitCode, 0);
}

TEST(MCPProcess, MissingVaultPathWithoutListIsLoggedToo)
{
    McpFixture f;
    const QString missing = f.home().filePath(QStringLiteral("Nirgends"));
    f.writeConfigFor(missing);
    const McpRun run = f.run(R"({"id":1,"method":"ping"})"
                             "\n");
    EXPECT_EQ(run.out, kPingReply);
    // Without a list the vault has no configured name, so the message shows the last part of its
    // path, "Nirgends". Only the beginning of standard error is compared.
    EXPECT_TRUE(
        run.err.startsWith("[quorvel mcp] Vault „Nirgends“ nicht gefunden: " + missing.toUtf8() + "\n"))
        << run.err.constData();
}

struct BadConfigRow
{
    const char *name;
    friend void PrintTo(const BadConfigRow &row, std::ostream *os) { *os << row.name; }
    const char *content; // nullptr: no file at all
};

class MCPProcessConfig : public testing::TestWithParam<BadConfigRow>
{
};

TEST_P(MCPProcessConfig, WithoutUsableConfigurationTheCommandFails)
{
    McpFixture f;
    // A null content writes nothing, which leaves the configuration folder without its file; a
    // string is written as it is, valid or not.
    if (GetParam().content)
        f.writeConfig(GetParam().content);
    const McpRun run = f.run(R"({"id":1,"method":"ping"})"
                             "\n");
    // The waiting request gets no reply at all, not even an error object: the command gives up
    // before it serves.
    EXPECT_EQ(run.out, QByteArray());
    // A missing, a broken and an incomplete file end in the same message, and the ready line does
    // not appear.
    EXPECT_EQ(run.err,
        "❌ Keine Konfiguration in " + f.configFile().toUtf8()
            + " gefunden. Bitte zuerst Mirvo starten und die Einrichtung durchlaufen "
              "(oder `quorvel setup` ausführen).\n");
    EXPECT_EQ(run.exitCode, 1);
}

// The last row is valid JSON with the two other keys that the fixture normally writes, so only the
// missing vault path can be the cause.
INSTANTIATE_TEST_SUITE_P(Rows, MCPProcessConfig,
    testing::Values(BadConfigRow { "missing", nullptr }, BadConfigRow { "notJson", "{" },
        BadConfigRow { "noVaultPath", R"({"targetCalendarName":"A","defaultDurationMinutes":60})" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(MCPProcess, ReaderGoingAwayEndsTheServerQuietly)
{
    McpFixture f;
    f.writeConfigFor(f.makeVault(QStringLiteral("Vault")));
    // An endless stream of requests whose reader stops after the first reply: the server must
    // notice the closed pipe and end with status 0 instead of dying of SIGPIPE.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // This test starts bash instead of using f.run, so it has to point the binary to the fixture's
    // configuration folder itself.
    env.insert(QStringLiteral("MIRVO_CONFIG_DIR"), QFileInfo(f.configFile()).absolutePath());
    // Handed over as a variable and quoted in the script, so a path with blanks stays one word.
    env.insert(QStringLiteral("MIRVO"), QStringLiteral(MIRVO_BINARY));
    p.setProcessEnvironment(env);
    // PIPESTATUS exists in bash but not in plain sh. Index 1 is the server, between yes (0) and
    // head (2). Death by SIGPIPE would show there as 128 + 13 = 141.
    p.start(QStringLiteral("bash"),
        { QStringLiteral("-c"),
            QStringLiteral("yes '{\"id\":1,\"method\":\"ping\"}' | \"$MIRVO\" mcp 2>/dev/null | head -n 1; "
                           "echo \"status ${PIPESTATUS[1]}\"") });
    // The time limit turns a server that keeps running after its reader has gone into a failure.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.readAllStandardOutput(), kPingReply + "status 0\n");
}
