/*
 * Feeds JSON-RPC messages straight into an MCPSession, without a process or pipe, and compares the
 * replies byte for byte. The session answers from a registry of fake tools that echo their
 * arguments or throw. One table of exchanges runs through both reply paths, handle() followed by
 * compact(), and handleCompact(), which must give the same bytes. Further tests cover the protocol
 * version, the log line for a client, calls without an id, tools of the same name and large
 * answers. Each test builds its own session, so no state passes from one row to the next.
 */
#include "mcp/MCPSession.h"
#include "core/config/QuorvelError.h"

#include <gtest/gtest.h>

#include <ostream>

#include <stdexcept>

using namespace mirvo;

namespace {

// Answers with its arguments in compact form, or fails the way its name says.
class FakeTool : public MCPTool
{
public:
    // The counter is optional and not owned; it has to outlive the tool.
    explicit FakeTool(QString name, int *calls = nullptr)
        : m_name(std::move(name))
        , m_calls(calls)
    { }
    QString name() const override { return m_name; }
    QString description() const override { return QStringLiteral("Beschreibung von ") + m_name; }
    JSONValue inputSchema() const override { return JSONValue::Object { { "type", "object" } }; }
    QString call(const JSONValue::Object &arguments) override
    {
        // Counting comes before the throws, so a failing call is counted as well.
        if (m_calls)
            ++*m_calls;
        if (m_name == u"fail")
            throw QuorvelError(QStringLiteral("Notiz „x“ fehlt."));
        // An exception that is not thrown as a QuorvelError must also end as a tool error in the
        // reply and not leave the session.
        if (m_name == u"crash")
            throw std::runtime_error("Datei nicht schreibbar");
        // Echoing the arguments shows in the reply what the session passed on, for example {} when
        // the request gave a string instead of an object.
        return QString::fromUtf8(JSONValue(arguments).compact().value_or("?"));
    }

private:
    QString m_name;
    int *m_calls;
};

// The order of adding is the order in which tools/list names the tools, and the toolsList row
// expects echo, fail, crash.
MCPToolRegistry fakeRegistry(int *calls = nullptr)
{
    MCPToolRegistry r;
    r.add(std::make_shared<FakeTool>(QStringLiteral("echo"), calls));
    r.add(std::make_shared<FakeTool>(QStringLiteral("fail"), calls));
    r.add(std::make_shared<FakeTool>(QStringLiteral("crash"), calls));
    return r;
}

// The reply as the wire shows it, or "" when there is none.
QByteArray replyTo(MCPSession &session, const QByteArray &request)
{
    // A request that does not parse marks the test as failed but does not stop it; the session
    // then gets a default value, so that an empty optional is never dereferenced.
    const auto message = JSONValue::parse(request);
    EXPECT_TRUE(message.has_value()) << request.constData();
    const auto reply = session.handle(message.value_or(JSONValue()));
    // An empty result means that the session gave no reply. One that cannot be written as JSON
    // gives a text of its own, so the two cannot be confused.
    return reply ? reply->compact().value_or("<unwritable>") : QByteArray();
}

} // namespace

struct Exchange
{
    // Used as the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char *name;
    // GoogleTest finds this function through the argument's type and prints the row's name in its
    // messages, where it would otherwise dump the bytes of the struct.
    friend void PrintTo(const Exchange &row, std::ostream *os) { *os << row.name; }
    const char *request;
    const char *reply; // "" for no reply at all
};

class MCPSessionExchange : public testing::TestWithParam<Exchange>
{
};

TEST_P(MCPSessionExchange, RepliesExactly)
{
    MCPSession session(fakeRegistry(), [](const QString &) {});
    EXPECT_EQ(replyTo(session, GetParam().request), QByteArray(GetParam().reply));
}

// The stdio loop writes tool results straight into the reply line; the bytes are the same.
TEST_P(MCPSessionExchange, TheDirectlyWrittenReplyIsTheSame)
{
    // The same rows as above go through the other path, so a new row checks both. A missing reply
    // becomes an empty array here too and matches the "" of the row.
    MCPSession session(fakeRegistry(), [](const QString &) {});
    const auto message = JSONValue::parse(GetParam().request);
    ASSERT_TRUE(message.has_value());
    // The flag starts as false and must stay so, since every reply in the table can be written as
    // JSON.
    bool unwritable = false;
    EXPECT_EQ(
        session.handleCompact(*message, &unwritable).value_or(QByteArray()), QByteArray(GetParam().reply));
    EXPECT_FALSE(unwritable);
}

// Replies have their keys in alphabetical order, even inside an id: {"b":1,"a":[2]} returns as
// {"a":[2],"b":1}. A missing or null id means no reply, not even for an error, but a message that
// is no object is answered with a null id. Notifications get no reply even with an id. Code -32600
// stands for a malformed message, -32601 for an unknown method and -32602 for a missing or unknown
// tool name. A tool that throws gives a normal result with isError true.
INSTANTIATE_TEST_SUITE_P(Rows, MCPSessionExchange,
    testing::Values(Exchange { "ping", R"({"jsonrpc":"2.0","id":1,"method":"ping"})",
                        R"({"id":1,"jsonrpc":"2.0","result":{}})" },
        Exchange {
            "stringId", R"({"id":"abc","method":"ping"})", R"({"id":"abc","jsonrpc":"2.0","result":{}})" },
        Exchange { "objectId", R"({"id":{"b":1,"a":[2]},"method":"ping"})",
            R"({"id":{"a":[2],"b":1},"jsonrpc":"2.0","result":{}})" },
        Exchange {
            "fractionId", R"({"id":1.5,"method":"ping"})", R"({"id":1.5,"jsonrpc":"2.0","result":{}})" },
        Exchange { "oldJsonrpc", R"({"jsonrpc":"1.0","id":2,"method":"ping"})",
            R"({"id":2,"jsonrpc":"2.0","result":{}})" },
        Exchange { "pingWithoutId", R"({"method":"ping"})", "" },
        Exchange { "pingWithNullId", R"({"id":null,"method":"ping"})", "" },
        Exchange { "array", R"([{"id":1,"method":"ping"}])",
            R"({"error":{"code":-32600,"message":"Nachricht ist kein JSON-Objekt."},"id":null,"jsonrpc":"2.0"})" },
        Exchange { "bareNumber", "3",
            R"({"error":{"code":-32600,"message":"Nachricht ist kein JSON-Objekt."},"id":null,"jsonrpc":"2.0"})" },
        Exchange { "noMethod", R"({"id":7})",
            R"({"error":{"code":-32600,"message":"Feld „method“ fehlt."},"id":7,"jsonrpc":"2.0"})" },
        Exchange { "numericMethod", R"({"id":7,"method":42})",
            R"({"error":{"code":-32600,"message":"Feld „method“ fehlt."},"id":7,"jsonrpc":"2.0"})" },
        Exchange { "noMethodNoId", R"({"params":{}})", "" },
        Exchange { "unknownMethod", R"({"id":3,"method":"resources/list"})",
            R"({"error":{"code":-32601,"message":"Unbekannte Methode: resources/list"},"id":3,"jsonrpc":"2.0"})" },
        Exchange { "methodCaseMatters", R"({"id":3,"method":"Ping"})",
            R"({"error":{"code":-32601,"message":"Unbekannte Methode: Ping"},"id":3,"jsonrpc":"2.0"})" },
        Exchange { "unknownMethodNoId", R"({"method":"resources/list"})", "" },
        Exchange { "notificationWithId", R"({"id":4,"method":"notifications/initialized"})", "" },
        Exchange { "cancelled", R"({"method":"notifications/cancelled","params":{"requestId":1}})", "" },
        Exchange { "callParamsArray", R"({"id":5,"method":"tools/call","params":["echo"]})",
            R"({"error":{"code":-32602,"message":"Feld „name“ fehlt."},"id":5,"jsonrpc":"2.0"})" },
        Exchange { "callNameNumber", R"({"id":5,"method":"tools/call","params":{"name":1}})",
            R"({"error":{"code":-32602,"message":"Feld „name“ fehlt."},"id":5,"jsonrpc":"2.0"})" },
        Exchange { "callNoNameNoId", R"({"method":"tools/call","params":{}})", "" },
        Exchange { "callUnknownTool", R"({"id":6,"method":"tools/call","params":{"name":"nope"}})",
            R"({"error":{"code":-32602,"message":"Unbekanntes Werkzeug: nope"},"id":6,"jsonrpc":"2.0"})" },
        Exchange { "callToolCaseMatters", R"({"id":6,"method":"tools/call","params":{"name":"ECHO"}})",
            R"({"error":{"code":-32602,"message":"Unbekanntes Werkzeug: ECHO"},"id":6,"jsonrpc":"2.0"})" },
        Exchange { "callUnknownToolNoId", R"({"method":"tools/call","params":{"name":"nope"}})", "" },
        Exchange { "callEcho",
            R"({"id":8,"method":"tools/call","params":{"name":"echo","arguments":{"a":"b/c"}}})",
            R"({"id":8,"jsonrpc":"2.0","result":{"content":[{"text":"{\"a\":\"b/c\"}","type":"text"}],"isError":false}})" },
        Exchange { "argumentsString",
            R"({"id":8,"method":"tools/call","params":{"name":"echo","arguments":"x"}})",
            R"({"id":8,"jsonrpc":"2.0","result":{"content":[{"text":"{}","type":"text"}],"isError":false}})" },
        Exchange { "toolThrows", R"({"id":9,"method":"tools/call","params":{"name":"fail"}})",
            R"({"id":9,"jsonrpc":"2.0","result":{"content":[{"text":"Fehler: Notiz „x“ fehlt.","type":"text"}],"isError":true}})" },
        Exchange { "platformError", R"({"id":9,"method":"tools/call","params":{"name":"crash"}})",
            R"({"id":9,"jsonrpc":"2.0","result":{"content":[{"text":"Fehler: Datei nicht schreibbar","type":"text"}],"isError":true}})" },
        Exchange { "toolsList", R"({"id":10,"method":"tools/list","params":"ignored"})",
            R"({"id":10,"jsonrpc":"2.0","result":{"tools":[)"
            R"({"description":"Beschreibung von echo","inputSchema":{"type":"object"},"name":"echo"},)"
            R"({"description":"Beschreibung von fail","inputSchema":{"type":"object"},"name":"fail"},)"
            R"({"description":"Beschreibung von crash","inputSchema":{"type":"object"},"name":"crash"}]}})" }),
    [](const auto &row) { return std::string(row.param.name); });

struct Negotiation
{
    const char *name;
    friend void PrintTo(const Negotiation &row, std::ostream *os) { *os << row.name; }
    // JSON text that is pasted unquoted into the request, so it may be any JSON value, such as the
    // array in paramsNotObject.
    const char *params;
    // The version the reply must name, which is not always the one requested.
    const char *version;
};

class MCPSessionInitialize : public testing::TestWithParam<Negotiation>
{
};

TEST_P(MCPSessionInitialize, NegotiatesTheVersion)
{
    MCPSession session(fakeRegistry(), [](const QString &) {});
    const QByteArray request
        = QByteArray(R"({"id":1,"method":"initialize","params":)") + GetParam().params + "}";
    // The server version is taken from the session class, so a new release does not break the
    // rows; the rest of the reply is fixed text.
    EXPECT_EQ(replyTo(session, request),
        QByteArray(R"({"id":1,"jsonrpc":"2.0","result":{"capabilities":{"tools":{"listChanged":false}},)")
            + R"("protocolVersion":")" + GetParam().version
            + R"(","serverInfo":{"name":"mirvo-quorvel","version":")" + MCPSession::serverVersion().toUtf8()
            + R"("}}})");
}

// The two older versions listed here are accepted and returned unchanged. An unknown, non-string
// or absent version gets 2025-06-18, so "2099-01-01" is answered with that and not with an error.
INSTANTIATE_TEST_SUITE_P(Rows, MCPSessionInitialize,
    testing::Values(Negotiation { "oldest", R"({"protocolVersion":"2024-11-05"})", "2024-11-05" },
        Negotiation { "middle", R"({"protocolVersion":"2025-03-26"})", "2025-03-26" },
        Negotiation { "future", R"({"protocolVersion":"2099-01-01"})", "2025-06-18" },
        Negotiation { "number", R"({"protocolVersion":3})", "2025-06-18" },
        Negotiation { "absent", R"({})", "2025-06-18" },
        Negotiation { "paramsNotObject", R"([1])", "2025-06-18" }),
    [](const auto &row) { return std::string(row.param.name); });

// Four initialize requests go to one session, and just the first two give a line.
TEST(MCPSession, InitializeLogsTheClientOnlyWhenItIsNamed)
{
    QStringList log;
    // The session writes through this reference, so the log is declared before it.
    MCPSession session(fakeRegistry(), [&](const QString &line) { log << line; });
    // No version is asked for, so the log names the one the session falls back to, 2025-06-18.
    replyTo(session, R"({"id":1,"method":"initialize","params":{"clientInfo":{"name":"Claude Desktop"}}})");
    replyTo(session,
        R"({"id":2,"method":"initialize","params":{"protocolVersion":"2024-11-05","clientInfo":{"name":"x"}}})");
    // A name that is a number counts as no name, and so do absent params in the request after it.
    replyTo(session, R"({"id":3,"method":"initialize","params":{"clientInfo":{"name":5}}})");
    replyTo(session, R"({"id":4,"method":"initialize"})");
    EXPECT_EQ(log,
        QStringList({ QStringLiteral("verbunden mit Claude Desktop (Protokoll 2025-06-18)"),
            QStringLiteral("verbunden mit x (Protokoll 2024-11-05)") }));
}

// Without an id there is nothing to answer, so the counter is the only proof that the tool ran.
TEST(MCPSession, ToolCallWithoutIdStillRuns)
{
    int calls = 0;
    MCPSession session(fakeRegistry(&calls), [](const QString &) {});
    EXPECT_EQ(replyTo(session, R"({"method":"tools/call","params":{"name":"echo"}})"), QByteArray());
    EXPECT_EQ(
        replyTo(session, R"({"id":null,"method":"tools/call","params":{"name":"fail"}})"), QByteArray());
    // One call is from echo and one from fail, whose exception must stay as silent as the result
    // of the first.
    EXPECT_EQ(calls, 2);
}

TEST(MCPToolRegistry, RefusesASecondToolOfTheSameName)
{
    MCPToolRegistry r = fakeRegistry();
    // The second echo is refused and the three tools already there remain.
    EXPECT_FALSE(r.add(std::make_shared<FakeTool>(QStringLiteral("echo"))));
    EXPECT_EQ(r.tools().size(), 3);
    // An empty registry has to list an empty array, not a null.
    EXPECT_EQ(MCPToolRegistry().listing(), JSONValue(JSONValue::Array {}));
}

namespace {
// Hands back the same buffer until told to change it, as tasks_list does while nothing changed.
class LargeAnswerTool : public MCPTool
{
public:
    QString name() const override { return QStringLiteral("large"); }
    QString description() const override { return QStringLiteral("Große Antwort"); }
    JSONValue inputSchema() const override { return JSONValue::Object { { "type", "object" } }; }
    QString call(const JSONValue::Object &) override { return QString::fromUtf8(text); }
    // Copies of a QByteArray share their data until one is changed, so repeated calls hand out the
    // very same buffer. This is what lets the test repeat an answer without a new allocation.
    QByteArray callUtf8(const JSONValue::Object &) override { return text; }

    // Public, so that the test can exchange the answer between two calls.
    QByteArray text;
};
} // namespace

// A large answer, the same answer again and a new one of the same size, one of megabytes escaped
// by several threads straight into the reply line: each line is the one the reply value gives.
TEST(MCPSession, RepeatedLargeAnswersGiveTheSameLinesAsTheReplyValue)
{
    // The test keeps its own pointer because the registry is moved into the session, and the text
    // has to be changed after that.
    auto tool = std::make_shared<LargeAnswerTool>();
    MCPToolRegistry registry;
    registry.add(tool);
    MCPSession session(std::move(registry), [](const QString &) {});
    const auto message
        = JSONValue::parse(R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"large"}})");
    ASSERT_TRUE(message);

    // One piece of 38 bytes that mixes what escaping must handle: quotes, a backslash, line feeds,
    // a tab, another control character, and UTF-8 characters of two, three and four bytes.
    // Repeated, these also fall on changing positions, where a split between threads could cut
    // them.
    const QByteArray mixed = QStringLiteral("{\n  \"title\": \"„a\\\"b\" ä € \U0001F600\t\x01\r\n").toUtf8();
    // The first three answers have the same size, 100 * 1024 + 2 = 102402 bytes, but different
    // content, so a result kept from the last answer must not be reused on size alone. The a's
    // need no escaping, while each quote or line feed doubles. The mixed ones come to 1,520,000
    // and 4,560,000 bytes.
    const QByteArray answers[] = { QByteArray(100 * 1024, 'a') + "ü", QByteArray(100 * 1024, '"') + "ü",
        QByteArray(100 * 1024, '\n') + "ü", mixed.repeated(40'000), mixed.repeated(120'000) };
    for (const QByteArray &answer : answers) {
        tool->text = answer;
        // The second round sends the unchanged buffer again, so a line built from remembered work
        // is compared as well.
        for (const char *time : { "first", "again" }) {
            bool unwritable = false;
            const QByteArray direct = session.handleCompact(*message, &unwritable).value_or(QByteArray());
            // The reference is built anew from the reply value each time. The request has an id,
            // so there is a reply to dereference.
            EXPECT_EQ(direct, session.handle(*message)->compact().value_or("?"))
                << time << ' ' << answer.size() << " bytes";
            EXPECT_FALSE(unwritable);
        }
    }
}
