// The official MCP TypeScript SDK client (run by Node) against the real binary: what an assistant
// client does, from the handshake to a call of every tool.
#include "InteropClient.h"
#include "McpProcess.h"
#include "mcp/JSONValue.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// One call of the plan: the tool and its arguments as JSON text.
struct PlannedCall
{
    const char *name;
    const char *arguments;
};

} // namespace

// The test writes a vault, a config and a plan of calls, lets client.mjs run that plan against the
// built binary, and then checks the JSON outcome the client prints. The expected values below all
// derive from the two notes written here.
TEST(MCPInterop, TheSdkClientListsAndCallsEveryTool)
{
    // A machine without what the interop client needs skips the test and shows the reason, so it
    // does not count as a failure.
    if (const auto missing = interopMissing())
        GTEST_SKIP() << missing->toStdString();
    const QString node = interopNode();

    McpFixture f;
    const QString vault = f.makeVault(QStringLiteral("Notizen"));
    f.home().write(QStringLiteral("Notizen/Projekt.md"),
        "# Projekt\n\n## Aufgaben\n- [ ] Angebot schreiben >2026-07-13 15:30-16:00 !hoch\n- [x] Entwurf\n");
    f.home().write(QStringLiteral("Notizen/Aufgaben/Steuer.md"),
        "---\ntyp: aufgabe\nangelegt: 2026-07-01\n---\nBelege\n");
    // The text begins with a comma because it continues the config object. Without mcpTaskCreate
    // the server lists seven tools and task_create is not among them.
    f.writeConfigFor(vault, R"(,"taskFolder":"Aufgaben","mcpTaskCreate":true)");

    // The order must be the server's own listing order, since the names are compared as a list
    // below. With task_create last, the expected 2 notes and 3 tasks leave out what it adds.
    const QList<PlannedCall> calls {
        { "vault_info", "{}" },
        { "vault_structure", R"({"vault":"notizen"})" },
        { "vault_search", R"({"query":"angebot"})" },
        { "note_read", R"({"path":"Projekt"})" },
        { "tasks_list", R"({"filter":"all"})" },
        { "task_details", R"({"note":"Projekt.md","line":4})" },
        { "events_today", R"({"date":"2026-07-13"})" },
        { "task_create", R"({"title":"Vom Assistenten","date":"2026-07-14","priority":"low"})" },
    };
    JSONValue::Array planned;
    // The parse result is dereferenced unchecked, so the arguments of each planned call must be
    // valid JSON.
    for (const PlannedCall &call : calls) {
        planned.append(JSONValue::Object { { QStringLiteral("name"), call.name },
            { QStringLiteral("arguments"), *JSONValue::parse(call.arguments) } });
    }
    const JSONValue plan = JSONValue::Object {
        { QStringLiteral("command"), QStringLiteral(MIRVO_BINARY) },
        { QStringLiteral("args"), JSONValue::Array { "mcp" } },
        { QStringLiteral("env"),
            JSONValue::Object { { QStringLiteral("MIRVO_CONFIG_DIR"), QFileInfo(f.configFile()).path() } } },
        { QStringLiteral("calls"), planned },
    };
    const QString planFile = f.home().write(QStringLiteral("plan.json"), *plan.compact());

    QProcess client;
    // The script is passed by its bare name, so it is found only from this directory.
    client.setWorkingDirectory(interopDir());
    client.start(node, { QStringLiteral("client.mjs"), planFile });
    ASSERT_TRUE(client.waitForStarted(10000));
    client.closeWriteChannel();
    // Waiting is asserted because the exit code and the output mean something only once the
    // process has ended.
    ASSERT_TRUE(client.waitForFinished(120000));
    const QByteArray err = client.readAllStandardError();
    ASSERT_EQ(client.exitCode(), 0) << err.constData();

    const auto outcome = JSONValue::parse(client.readAllStandardOutput().trimmed());
    ASSERT_TRUE(outcome) << err.constData();
    EXPECT_EQ(*outcome->member(u"server")->member(u"name"), JSONValue("mirvo-quorvel"));

    QStringList listed;
    for (const JSONValue &name : *outcome->member(u"tools")->asArray())
        listed << *name.asString();
    QStringList called;
    for (const PlannedCall &call : calls)
        called << QString::fromUtf8(call.name);
    EXPECT_EQ(listed, called) << "every listed tool is called once, in the listed order";

    // Keying by tool name works while each tool is called once; a second call of the same tool
    // would overwrite the first reply.
    QMap<QString, JSONValue> replies;
    for (const JSONValue &call : *outcome->member(u"calls")->asArray()) {
        const QString name = *call.member(u"name")->asString();
        const QString text = *call.member(u"text")->asString();
        EXPECT_EQ(*call.member(u"isError"), JSONValue(false))
            << name.toStdString() << ": " << text.toStdString();
        const auto reply = JSONValue::parse(text.toUtf8());
        EXPECT_TRUE(reply) << name.toStdString() << ": " << text.toStdString();
        replies.insert(name, reply.value_or(JSONValue()));
    }
    EXPECT_EQ(*replies[QStringLiteral("vault_info")].member(u"vaults")->asArray()->first().member(u"notes"),
        JSONValue(2));
    EXPECT_EQ(*replies[QStringLiteral("vault_search")].member(u"hits")->asArray()->first().member(u"line"),
        JSONValue(4));
    EXPECT_EQ(*replies[QStringLiteral("note_read")].member(u"note"), JSONValue("Projekt.md"));
    // Three tasks are the two checkbox lines in Projekt.md, the finished one included, and the
    // note Steuer.md with its typ: aufgabe.
    EXPECT_EQ(*replies[QStringLiteral("tasks_list")].member(u"count"), JSONValue(3));
    EXPECT_EQ(*replies[QStringLiteral("task_details")].member(u"title"), JSONValue("Angebot schreiben"));
    // The English argument "low" comes out as the German mark !niedrig.
    EXPECT_EQ(*replies[QStringLiteral("task_create")].member(u"created"),
        JSONValue("- [ ] Vom Assistenten >2026-07-14 !niedrig"));
    EXPECT_EQ(readFile(vault + QStringLiteral("/Aufgaben/Assistant Inbox.md")),
        "# Assistant Inbox\n\n- [ ] Vom Assistenten >2026-07-14 !niedrig\n");
}
