// The tools through the real binary, as an assistant client reaches them.
#include "McpProcess.h"
#include "mcp/JSONValue.h"

#include <gtest/gtest.h>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// Parses one reply line. A line that does not parse is recorded as a failure with its first 200
// bytes, and an empty value is returned so the caller can go on; an ASSERT is not possible in a
// function that returns a value.
JSONValue replyOf(const QByteArray &line)
{
    const auto v = JSONValue::parse(line);
    EXPECT_TRUE(v.has_value()) << line.left(200).constData();
    return v.value_or(JSONValue());
}

// Starts the binary anew on each call, so it sees the configuration written just before. The names
// keep the order of the reply.
QStringList listedTools(const McpFixture &f)
{
    const McpRun run = f.run(R"({"id":1,"method":"tools/list"})"
                             "\n");
    const QList<QByteArray> lines = run.out.split('\n');
    // One reply line and the empty rest after its newline.
    EXPECT_EQ(lines.size(), 2);
    const JSONValue reply = replyOf(lines[0]);
    const JSONValue *result = reply.member(u"result");
    const JSONValue::Array *tools = result ? result->member(u"tools")->asArray() : nullptr;
    // A reply without a tool list gives an empty list of names, which then fails the caller's
    // comparison.
    if (!tools)
        return {};
    QStringList names;
    for (const JSONValue &tool : *tools) {
        // Compares the complete key list, so an additional key fails as much as a missing one.
        EXPECT_EQ(tool.asObject()->keys(), QStringList({ "description", "inputSchema", "name" }));
        EXPECT_EQ(*tool.member(u"inputSchema")->member(u"type"), JSONValue("object"));
        names << *tool.member(u"name")->asString();
    }
    return names;
}

} // namespace

TEST(MCPToolsProcess, ListsTheToolsInTheirOrder)
{
    McpFixture f;
    const QString vault = f.makeVault(QStringLiteral("Vault"));
    // Compared as a list, so the order counts and not just the set of names.
    const QStringList readers { "vault_info", "vault_structure", "vault_search", "note_read", "tasks_list",
        "task_details", "events_today" };
    f.writeConfigFor(vault);
    EXPECT_EQ(listedTools(f), readers);
    // An absent mcpTaskCreate and an explicit false give the same list; only true adds the writing
    // tool, and it comes last.
    f.writeConfigFor(vault, ",\"mcpTaskCreate\":false");
    EXPECT_EQ(listedTools(f), readers);
    f.writeConfigFor(vault, ",\"mcpTaskCreate\":true");
    EXPECT_EQ(listedTools(f), readers + QStringList { "task_create" });
}

TEST(MCPToolsProcess, LargeNoteComesBackAsOneLine)
{
    McpFixture f;
    const QString vault = f.makeVault(QStringLiteral("Vault"));
    QByteArray note;
    // The size ends the loop, not the counter: lines are added until the note reaches 204800
    // bytes. They contain slashes and multi-byte quotation marks, which both have to pass the wire
    // unharmed.
    for (int i = 0; note.size() < 200 * 1024; ++i)
        note += "- [ ] Zeile " + QByteArray::number(i) + " mit Pfad a/b/c und „Anführung“\n";
    f.home().write(QStringLiteral("Vault/Groß.md"), note);
    f.writeConfigFor(vault);

    // The first request ends in \r\n and the second in \n, so both line endings are met in one
    // run. The note is asked for without its extension.
    const McpRun run
        = f.run(R"({"id":1,"method":"tools/call","params":{"name":"note_read","arguments":{"path":"Groß"}}})"
                "\r\n"
                R"({"id":2,"method":"tools/call","params":{"name":"note_read","arguments":{"path":"../x"}}})"
                "\n");
    const QList<QByteArray> lines = run.out.split('\n');
    // Two replies and the empty rest. The newlines inside the note must therefore have been
    // escaped.
    ASSERT_EQ(lines.size(), 3) << run.err.constData();
    EXPECT_TRUE(lines[0].contains("a/b/c")); // slashes stay unescaped on the wire
    const JSONValue first = replyOf(lines[0]);
    const JSONValue *result = first.member(u"result");
    ASSERT_TRUE(result);
    EXPECT_EQ(*result->member(u"isError"), JSONValue(false));
    const QString text = *result->member(u"content")->asArray()->first().member(u"text")->asString();
    // Compares parsed values, so the escaping does not matter here. The answer names the note with
    // the extension that the request left out.
    EXPECT_EQ(replyOf(text.toUtf8()),
        JSONValue(JSONValue::Object {
            { "content", QString::fromUtf8(note) }, { "note", "Groß.md" }, { "vault", "Vault" } }));

    // A tool that fails still gives a JSON-RPC result, marked by isError and with the message as
    // its text, not an error object.
    EXPECT_EQ(lines[1],
        R"({"id":2,"jsonrpc":"2.0","result":{"content":[{"text":"Fehler: Pfad liegt außerhalb des )"
        R"(Vaults und wird nicht gelesen: ../x","type":"text"}],"isError":true}})");
    EXPECT_EQ(run.exitCode, 0);
}

TEST(MCPToolsProcess, VaultInfoShowsTheConfiguredVault)
{
    McpFixture f;
    f.makeVault(QStringLiteral("Notizen"));
    f.home().write(QStringLiteral("Notizen/a.md"), "- [ ] eins\n");
    // The configuration holds the path with a tilde, while the answer must show the full path
    // below the temporary HOME.
    f.writeConfigFor(QStringLiteral("~/Notizen"));
    // The call has no "arguments" key at all and must still work.
    const McpRun run = f.run(R"({"id":7,"method":"tools/call","params":{"name":"vault_info"}})"
                             "\n");
    // All of the output is parsed as one value, so a second line would make it fail.
    const JSONValue reply = replyOf(run.out.trimmed());
    const QString text
        = *reply.member(u"result")->member(u"content")->asArray()->first().member(u"text")->asString();
    const JSONValue info = replyOf(text.toUtf8());
    const JSONValue &vault = info.member(u"vaults")->asArray()->first();
    EXPECT_EQ(*vault.member(u"path"), JSONValue(f.home().filePath(QStringLiteral("Notizen"))));
    // Just a.md counts as a note; the .keep file from makeVault does not.
    EXPECT_EQ(*vault.member(u"notes"), JSONValue(1));
    EXPECT_EQ(*vault.member(u"tasks")->member(u"total"), JSONValue(1));
}

TEST(MCPToolsProcess, CalendarToolLeavesOnlyPrefixedLinesOnStandardError)
{
    McpFixture f;
    f.writeConfigFor(f.makeVault(QStringLiteral("Vault")));
    const McpRun run = f.run(R"({"id":1,"method":"tools/call","params":{"name":"events_today"}})"
                             "\n");
    const JSONValue reply = replyOf(run.out.trimmed());
    EXPECT_EQ(*reply.member(u"result")->member(u"isError"), JSONValue(false)) << run.out.constData();
    // Whatever else the process or a library prints there would lack the prefix and fail. Empty
    // pieces are allowed because the split leaves one after the last newline.
    for (const QByteArray &line : run.err.split('\n')) {
        EXPECT_TRUE(line.isEmpty() || line.startsWith("[quorvel mcp] ")) << line.constData();
    }
    EXPECT_EQ(run.exitCode, 0);
}
