// How `mirvo mcp` ends: a client that writes its requests and closes the input at once still gets
// every reply, whole and in order, and what a call wrote to the vault is there when it has ended.
#include "McpProcess.h"

#include <gtest/gtest.h>

using namespace mirvo::test;

namespace {

const QByteArray kInitialize = R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{)"
                               R"("protocolVersion":"2025-06-18","capabilities":{},)"
                               R"("clientInfo":{"name":"test","version":"1"}}})";

QByteArray call(int id, const QByteArray &tool, const QByteArray &arguments)
{
    return R"({"jsonrpc":"2.0","id":)" + QByteArray::number(id)
        + R"(,"method":"tools/call","params":{"name":")" + tool + R"(","arguments":)" + arguments + "}}";
}

} // namespace

// Replies of megabytes each, more than the pipe holds, for requests that were all waiting before the
// first was read; the last request has no line end.
TEST(MCPProcessEnd, EveryReplyArrivesThoughTheInputClosedAtOnce)
{
    McpFixture f;
    QByteArray note;
    for (int i = 0; i < 20000; ++i)
        note += "- [ ] Aufgabe " + QByteArray::number(i) + " >2026-07-" + QByteArray::number(10 + i % 20)
            + "\n";
    f.home().write(QStringLiteral("Vault/Plan.md"), note);
    f.writeConfigFor(f.home().filePath(QStringLiteral("Vault")));

    const QByteArray list = call(2, "tasks_list", R"({"filter":"all"})");
    const McpRun run = f.run(kInitialize + "\n" + R"({"jsonrpc":"2.0","method":"notifications/initialized"})"
        + "\n" + list + "\n" + call(3, "tasks_list", R"({"filter":"all"})") + "\n"
        + call(4, "tasks_list", R"({"filter":"all"})") + "\n"
        + R"({"jsonrpc":"2.0","id":5,"method":"tools/list"})");

    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    QList<QByteArray> lines = run.out.split('\n');
    ASSERT_EQ(lines.size(), 6) << run.out.left(300).constData();
    EXPECT_EQ(lines.takeLast(), QByteArray());
    for (int id = 1; id <= 5; ++id)
        EXPECT_TRUE(lines[id - 1].startsWith(R"({"id":)" + QByteArray::number(id) + R"(,"jsonrpc":"2.0",)"))
            << lines[id - 1].left(80).constData();
    EXPECT_GT(lines[1].size(), 2 * 1024 * 1024);
    EXPECT_EQ(lines[2].mid(lines[2].indexOf(',')), lines[1].mid(lines[1].indexOf(',')));
    EXPECT_EQ(lines[3].mid(lines[3].indexOf(',')), lines[1].mid(lines[1].indexOf(',')));
    EXPECT_TRUE(lines[4].contains(R"("tools":)"));
    EXPECT_TRUE(run.err.endsWith("[quorvel mcp] stdin geschlossen — beende\n")) << run.err.constData();
}

// The created task is in its note when the process is gone, though the input closed right after the
// call.
TEST(MCPProcessEnd, CreatedTaskIsInTheNoteAfterTheEnd)
{
    McpFixture f;
    const QString vault = f.makeVault(QStringLiteral("Vault"));
    f.writeConfigFor(vault, R"(,"mcpTaskCreate":true,"taskFolder":"Aufgaben")");

    const McpRun run = f.run(kInitialize + "\n" + call(2, "task_create", R"({"title":"Anrufen"})") + "\n");

    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.out.count('\n'), 2);
    EXPECT_TRUE(run.out.contains(R"(- [ ] Anrufen)")) << run.out.constData();
    EXPECT_EQ(readFile(vault + QStringLiteral("/Aufgaben/Assistant Inbox.md")),
        "# Assistant Inbox\n\n- [ ] Anrufen\n");
}
