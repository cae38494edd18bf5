/*
 * Checks how the configuration and an optional argument select vaults, how a file's path is shown
 * relative to its vault, and how a task becomes JSON. The selection runs on real temporary
 * folders, since a vault whose folder is missing drops out of the choice. The path and task tests
 * use made-up paths that they do not create. The task tests switch to English before calling
 * describe, because their expected priority words are English.
 */
#include "mcp/MCPVault.h"
#include "VaultFixture.h"
#include "core/i18n/Localization.h"
#include "core/tasks/TaskFrontmatter.h"
#include "core/tasks/TaskParser.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// The names of the chosen vaults, or the error text.
QString choose(const Config &config, const JSONValue *argument)
{
    // Turns a thrown error into text with a prefix, so one column of the table can hold either
    // outcome: "Arbeit,Privat" for a choice or "error: ..." for a refusal.
    try {
        QStringList names;
        for (const MCPVault &v : mcpVaults(config, argument))
            names << v.name;
        return names.join(u',');
    } catch (const QuorvelError &e) {
        return QStringLiteral("error: ") + e.message();
    }
}

} // namespace

struct ChoiceRow
{
    // Serves as the test's name suffix and must stay unique within the table.
    const char *name;
    friend void PrintTo(const ChoiceRow &row, std::ostream *os) { *os << row.name; }
    const char *argument; // JSON text; nullptr for no "vault" key
    // The chosen names joined by commas in configuration order, or the error text behind its
    // prefix.
    const char *chosen;
};

class McpVaultChoice : public testing::TestWithParam<ChoiceRow>
{
};

TEST_P(McpVaultChoice, ChoosesAmongTheVaultsThatAnswer)
{
    VaultFixture f;
    // Four vaults, of which "Weg" points to a folder that was not created. "Arbeit" and "ARBEIT"
    // differ only in case, which makes the order of the list matter.
    const Config config = VaultFixture::config({ { QStringLiteral("Arbeit"), f.folder(QStringLiteral("A")) },
        { QStringLiteral("Weg"), f.path(QStringLiteral("fehlt")) },
        { QStringLiteral("Privat"), f.folder(QStringLiteral("P")) },
        { QStringLiteral("ARBEIT"), f.folder(QStringLiteral("A2")) } });
    // Keeps the parsed value alive while choose works with a pointer to it. A null pointer stands
    // for an absent key, which is a different input from the JSON value null.
    const std::optional<JSONValue> argument
        = GetParam().argument ? std::optional(json(GetParam().argument)) : std::nullopt;
    EXPECT_EQ(choose(config, argument ? &*argument : nullptr), QString::fromUtf8(GetParam().chosen));
}

// Names match regardless of case and the first match wins, so "arbeit" selects "Arbeit" and not
// "ARBEIT". An empty string, null or a number counts as no choice and gives every reachable vault.
// A name is not trimmed: " privat" is refused. An unreachable vault is refused like an unknown one
// and is left out of the names offered.
INSTANTIATE_TEST_SUITE_P(Rows, McpVaultChoice,
    testing::Values(ChoiceRow { "noArgument", nullptr, "Arbeit,Privat,ARBEIT" },
        ChoiceRow { "lowerCase", "\"privat\"", "Privat" },
        ChoiceRow { "firstOfTwoThatDifferInCase", "\"arbeit\"", "Arbeit" },
        ChoiceRow { "emptyString", "\"\"", "Arbeit,Privat,ARBEIT" },
        ChoiceRow { "null", "null", "Arbeit,Privat,ARBEIT" },
        ChoiceRow { "number", "3", "Arbeit,Privat,ARBEIT" },
        ChoiceRow { "leadingBlank", "\" privat\"",
            "error: Vault „ privat“ gibt es nicht. Vorhanden: Arbeit, Privat, ARBEIT" },
        ChoiceRow { "unreachable", "\"Weg\"",
            "error: Vault „Weg“ gibt es nicht. Vorhanden: Arbeit, Privat, ARBEIT" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(McpVaultChoice, NoVaultAnswers)
{
    VaultFixture f;
    // A missing folder and a regular file: neither can serve as a vault, so the choice is empty.
    const Config config = VaultFixture::config({ { QStringLiteral("Weg"), f.path(QStringLiteral("fehlt")) },
        { QStringLiteral("Datei"), f.write(QStringLiteral("x"), "x") } });
    EXPECT_EQ(choose(config, nullptr), QStringLiteral("error: Kein Vault auf diesem Gerät vorhanden."));
    const JSONValue name("Weg");
    // With a name given, the message for an unknown vault is used even though nothing can be
    // offered, so it ends in a blank after the colon.
    EXPECT_EQ(choose(config, &name), QStringLiteral("error: Vault „Weg“ gibt es nicht. Vorhanden: "));
}

TEST(McpVaultChoice, TildeMeansHome)
{
    VaultFixture f;
    f.folder(QStringLiteral("Notizen"));
    const auto vaults
        = mcpVaults(VaultFixture::config({ { QStringLiteral("N"), QStringLiteral("~/Notizen") } }), nullptr);
    // Must hold before first() is called, hence the ASSERT.
    ASSERT_EQ(vaults.size(), 1);
    // The root is stored already expanded, so later path comparisons work on an absolute path.
    EXPECT_EQ(vaults.first().root, f.path(QStringLiteral("Notizen")));
}

struct PathRow
{
    const char *name;
    friend void PrintTo(const PathRow &row, std::ostream *os) { *os << row.name; }
    const char *root;
    const char *file;
    // Relative to the root for a file below it; otherwise the full path after cleaning.
    const char *shown;
};

class McpRelativePath : public testing::TestWithParam<PathRow>
{
};

TEST_P(McpRelativePath, ShowsPathsBelowTheVault)
{
    EXPECT_EQ(relativePath(QString::fromUtf8(GetParam().file),
                  MCPVault { QStringLiteral("V"), QString::fromUtf8(GetParam().root) }),
        QString::fromUtf8(GetParam().shown));
}

// Both paths are cleaned before they are compared: "/v/Vault/x/.." becomes "/v/Vault" and
// "/v/Vault/./a.md" becomes "/v/Vault/a.md", which leaves "a.md". The sibling row shows that a
// common beginning is not enough: "/v/VaultAlt" starts with "/v/Vault" but lies beside it. The
// folder itself is shown by its full path and not as an empty string.
INSTANTIATE_TEST_SUITE_P(Rows, McpRelativePath,
    testing::Values(
        PathRow { "inside", "/v/Vault", "/v/Vault/Meetings/2026-09/B.md", "Meetings/2026-09/B.md" },
        PathRow { "rootWithSlash", "/v/Vault/", "/v/Vault/a.md", "a.md" },
        PathRow { "dotDot", "/v/Vault/x/..", "/v/Vault/./a.md", "a.md" },
        PathRow { "sibling", "/v/Vault", "/v/VaultAlt/a.md", "/v/VaultAlt/a.md" },
        PathRow { "outside", "/v/Vault", "/etc/hosts", "/etc/hosts" },
        PathRow { "doubledSlashes", "/v//Vault", "/v/Vault//x//a.md", "x/a.md" },
        PathRow { "theFolderItself", "/v/Vault", "/v/Vault/.", "/v/Vault" }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(McpDescribe, TaskLineWithEverything)
{
    // Set in each test that depends on it, so the result does not hang on which test ran before.
    Localization::setActiveLanguage(QStringLiteral("en"));
    const MCPVault vault { QStringLiteral("Arbeit"), QStringLiteral("/v/Arbeit") };
    const auto task = TaskParser::parse(
        QStringLiteral("- [/] Angebot prüfen >2026-07-13 15:30-16:00 !hoch <!-- evt:E1 -->"),
        QStringLiteral("/v/Arbeit/Projekte/A.md"), 0);
    ASSERT_TRUE(task);
    // Each mark of the line has its key: [/] gives inProgress, !hoch gives High, and the evt
    // comment makes scheduledInCalendar true without showing in the title.
    EXPECT_EQ(describe(*task, vault),
        json(R"({"date":"2026-07-13","end":"16:00","isNote":false,"line":1,)"
             R"("note":"Projekte/A.md","priority":"High","scheduledInCalendar":true,)"
             R"("start":"15:30","status":"inProgress","title":"Angebot prüfen","vault":"Arbeit"})"));
}

TEST(McpDescribe, TaskNoteAndBareTask)
{
    Localization::setActiveLanguage(QStringLiteral("en"));
    const MCPVault vault { QStringLiteral("V"), QStringLiteral("/v") };
    // The whole note is the task here, so its title comes from the file name and its line is 0, a
    // number that no task line can have.
    const auto note = TaskFrontmatter::task(QStringLiteral("---\ntyp: aufgabe\nstatus: erledigt\n---\n"),
        QStringLiteral("/v/Aufgaben/Steuer.md"));
    ASSERT_TRUE(note);
    EXPECT_EQ(describe(*note, vault),
        json(R"({"isNote":true,"line":0,"note":"Aufgaben/Steuer.md","priority":"None",)"
             R"("scheduledInCalendar":false,"status":"done","title":"Steuer","vault":"V"})"));
    const auto bare = TaskParser::parse(QStringLiteral("  - [ ] Milch"), QStringLiteral("/v/a.md"), 4);
    ASSERT_TRUE(bare);
    // Without a date or times the keys date, start and end are left out, not set to null; the
    // comparison would fail on additional keys.
    EXPECT_EQ(describe(*bare, vault),
        json(R"({"isNote":false,"line":5,"note":"a.md","priority":"None",)"
             R"("scheduledInCalendar":false,"status":"open","title":"Milch","vault":"V"})"));
}
