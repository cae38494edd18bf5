// What the registration writes really starts the server: the official MCP SDK client (run by
// Node) takes `command` and `args` from Claude Desktop's file and lists the tools, also when the
// program's path holds characters that JSON escapes.
#include "ClientConfigFixture.h"
#include "InteropClient.h"
#include "McpProcess.h"
#include "mcp/JSONValue.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace mirvo;
using namespace mirvo::test;
using nlohmann::json;

TEST(MCPRegistrationInterop, TheSdkClientStartsTheRegisteredServer)
{
    if (const auto missing = interopMissing())
        GTEST_SKIP() << missing->toStdString();
    McpFixture f;
    const QString vault = f.makeVault(QStringLiteral("Notizen"));
    f.writeConfigFor(vault);
    // The binary reached through a folder whose name needs escaping in JSON.
    const QString folder = f.home().filePath(QStringLiteral("Mirvo \"neu\" \\ test"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/mirvo");
    ASSERT_TRUE(QFile::link(QStringLiteral(MIRVO_BINARY), program));
    ClientConfigFixture client(program);
    EXPECT_TRUE(MCPClientConfig::registerInClaudeDesktop().ok());

    const QByteArray written = readFile(ClientConfigFixture::desktopFile());
    const json entry = json::parse(written.constBegin(), written.constEnd())["mcpServers"]["mirvo"];
    ASSERT_EQ(QString::fromStdString(entry["command"].get<std::string>()), program);
    const JSONValue plan = JSONValue::Object {
        { QStringLiteral("command"), QString::fromStdString(entry["command"].get<std::string>()) },
        { QStringLiteral("args"), *JSONValue::parse(QByteArray::fromStdString(entry["args"].dump())) },
        { QStringLiteral("env"),
            JSONValue::Object { { QStringLiteral("MIRVO_CONFIG_DIR"), QFileInfo(f.configFile()).path() } } },
        { QStringLiteral("calls"), JSONValue::Array {} },
    };
    const QString planFile = f.home().write(QStringLiteral("plan.json"), *plan.compact());

    QProcess sdk;
    sdk.setWorkingDirectory(interopDir());
    sdk.start(interopNode(), { QStringLiteral("client.mjs"), planFile });
    ASSERT_TRUE(sdk.waitForStarted(10000));
    sdk.closeWriteChannel();
    ASSERT_TRUE(sdk.waitForFinished(120000));
    const QByteArray err = sdk.readAllStandardError();
    ASSERT_EQ(sdk.exitCode(), 0) << err.constData();
    const auto outcome = JSONValue::parse(sdk.readAllStandardOutput().trimmed());
    ASSERT_TRUE(outcome) << err.constData();
    QStringList listed;
    for (const JSONValue &name : *outcome->member(u"tools")->asArray())
        listed << *name.asString();
    EXPECT_EQ(listed,
        QStringList({ "vault_info", "vault_structure", "vault_search", "note_read", "tasks_list",
            "task_details", "events_today" }));
}
