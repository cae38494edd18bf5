/*
 * Runs the vault info tool on folders laid out by VaultFixture and compares its JSON reply with
 * one written by hand. The tests share one path: create folders, name them in a Config, build the
 * tool from it and pass it to callTool, whose Outcome holds a JSONValue on success. The last test
 * also replaces the reachability probe, which is static state of Vault, and so has to clear it
 * again.
 */
#include "mcp/tools/VaultInfoTool.h"
#include "VaultFixture.h"
#include "core/vault/Vault.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <chrono>
#include <future>

using namespace mirvo;
using namespace mirvo::test;

namespace {

const char *kHint
    = "Ordner ist auf diesem Gerät nicht vorhanden oder das Laufwerk antwortet nicht (Zeitlimit 2 s).";

// Part of a vault object for an available vault without notes: zeros are spelled out for each
// status, not left out.
QString zeroCounts()
{
    return QStringLiteral(
        R"("notes":0,"tasks":{"byStatus":{"cancelled":0,"done":0,"inProgress":0,"onHold":0,"open":0},)"
        R"("scheduled":0,"total":0,"withTime":0})");
}

} // namespace

TEST(VaultInfoTool, CountsNotesAndTasksAndMarksMissingVaults)
{
    VaultFixture f;
    // Five tasks, one per status. Two carry a date, and one of these a time too. The carriage
    // return after "Post" must not hide that task.
    f.write(QStringLiteral("Arbeit/Heute.md"),
        "# Heute\n- [ ] Angebot >2026-07-13 15:30-16:00\n- [x] Post\r\n"
        "- [/] Bericht >2026-07-14\n- [>] Warten\n- [-] Abgesagt\ntext\n");
    // The note is itself an open task with a due date and holds a second open one. With Heute.md
    // that makes total 5 + 2 = 7, open 1 + 2 = 3 and scheduled 2 + 1 = 3.
    f.write(QStringLiteral("Arbeit/Aufgaben/Steuer.md"),
        "---\ntyp: aufgabe\nstatus: offen\nfaellig: 2026-08-01\n---\n"
        "- [ ] Belege\n");
    // This note and Archiv/Alt.md raise the note count to 4, but their tasks stay out of the
    // totals.
    f.write(QStringLiteral("Arbeit/Stumm.md"), "---\naufgaben: nein\n---\n- [ ] zählt nicht\n");
    f.write(QStringLiteral("Arbeit/Archiv/Alt.md"), "- [ ] zählt nicht\n");
    f.write(QStringLiteral("Arbeit/.obsidian/x.md"), "- [ ] versteckt\n");
    f.write(QStringLiteral("Arbeit/node_modules/y.md"), "- [ ] Werkzeug\n");
    f.write(QStringLiteral("Arbeit/Bild.png"), "png");
    f.folder(QStringLiteral("Leer"));

    Config config = VaultFixture::config({ { QStringLiteral("Arbeit"), QStringLiteral("~/Arbeit") },
        { QStringLiteral("Leer"), f.path(QStringLiteral("Leer")) },
        { QStringLiteral("Stick"), f.path(QStringLiteral("Stick")) } });
    (*config.vaults)[0].manualShared = true;
    VaultInfoTool tool(config);

    const auto expected
        = json(QStringLiteral(R"({"dailyNotesFolder":"Tagesnotizen","taskFolder":"","vaults":[)")
            + R"({"available":true,"name":"Arbeit","notes":4,"path":")" + f.path(QStringLiteral("Arbeit"))
            + R"(","shared":true,"tasks":{"byStatus":{"cancelled":1,"done":1,"inProgress":1,)"
              R"("onHold":1,"open":3},"scheduled":3,"total":7,"withTime":1}},)"
            + R"({"available":true,"name":"Leer",)" + zeroCounts() + R"(,"path":")"
            + f.path(QStringLiteral("Leer")) + R"(","shared":false},)" + R"({"available":false,"hint":")"
            + kHint + R"(","name":"Stick","path":")" + f.path(QStringLiteral("Stick")) + "\"}]}");
    EXPECT_EQ(callTool(tool), Outcome(expected)) << show(callTool(tool));
    // Arguments have no effect.
    EXPECT_EQ(callTool(tool, R"({"vault":"Leer","x":1})"), callTool(tool));
}

TEST(VaultInfoTool, ReportsTheConfiguredFolders)
{
    VaultFixture f;
    Config config = VaultFixture::config({ { QStringLiteral("V"), f.folder(QStringLiteral("V")) } });
    config.taskFolder = QStringLiteral("Aufgaben");
    // A null string has to arrive as "", not as a JSON null or a missing member.
    config.dailyNotesFolder = QString();
    VaultInfoTool tool(config);
    const auto outcome = callTool(tool);
    ASSERT_TRUE(std::holds_alternative<JSONValue>(outcome)) << show(outcome);
    const JSONValue &reply = std::get<JSONValue>(outcome);
    EXPECT_EQ(*reply.member(u"taskFolder"), JSONValue("Aufgaben"));
    EXPECT_EQ(*reply.member(u"dailyNotesFolder"), JSONValue(""));
}

TEST(VaultInfoTool, SchemaTakesNoArguments)
{
    VaultInfoTool tool(Config {});
    EXPECT_EQ(tool.name(), QStringLiteral("vault_info"));
    EXPECT_EQ(tool.inputSchema(), json(R"({"additionalProperties":false,"properties":{},"type":"object"})"));
}

TEST(VaultInfoTool, ADriveThatHangsIsReportedAfterTheTimeout)
{
    VaultFixture f;
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    // Blocks for Stick until the promise is kept. The folder itself exists, so the timeout alone
    // can make it unavailable.
    Vault::setReachabilityProbeForTesting([released](const QString &folder) {
        if (folder.endsWith(u"/Stick"))
            released.wait();
        return QFileInfo(folder).isDir();
    });
    VaultInfoTool tool(VaultFixture::config({ { QStringLiteral("Stick"), f.folder(QStringLiteral("Stick")) },
        { QStringLiteral("Da"), f.folder(QStringLiteral("Da")) } }));
    const auto began = std::chrono::steady_clock::now();
    const Outcome outcome = callTool(tool);
    const auto took = std::chrono::steady_clock::now() - began;
    // Lets the blocked probe return, then clears the hook. Both come before the first ASSERT,
    // whose early return would otherwise leave them undone.
    release->set_value();
    Vault::setReachabilityProbeForTesting({});

    ASSERT_TRUE(std::holds_alternative<JSONValue>(outcome)) << show(outcome);
    const JSONValue::Array &vaults = *std::get<JSONValue>(outcome).member(u"vaults")->asArray();
    EXPECT_EQ(*vaults[0].member(u"available"), JSONValue(false));
    EXPECT_EQ(*vaults[0].member(u"hint"), JSONValue(kHint));
    EXPECT_EQ(*vaults[1].member(u"available"), JSONValue(true));
    // The hint names a limit of 2 s; the third second is slack for a slow machine.
    EXPECT_LT(took, std::chrono::seconds(3));
}
