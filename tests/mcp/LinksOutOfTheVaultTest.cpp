// Notes that are symbolic links: the tools show those that stay in the vault and never one that
// leads out of it, whichever tool lists, counts or searches them.
#include "VaultFixture.h"
#include "mcp/tools/TasksListTool.h"
#include "mcp/tools/VaultInfoTool.h"
#include "mcp/tools/VaultSearchTool.h"
#include "mcp/tools/VaultStructureTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

using namespace mirvo;
using namespace mirvo::test;

namespace {

// The vault "V" (configured by its own path or through a link to it) with two notes, a link to
// one of them, and links of every kind that lead out to the folder "Draussen" beside it.
class LinkedVault : public VaultFixture, public testing::TestWithParam<bool>
{
protected:
    LinkedVault()
    {
        write(QStringLiteral("V/Heute.md"), "- [ ] Drinnen\nAngebot drinnen\n");
        write(QStringLiteral("V/Sub/Quelle.md"), "- [ ] Quelle\nAngebot Quelle\n");
        write(QStringLiteral("Draussen/geheim.md"), "- [ ] Geheim\nAngebot geheim\n");
        relativeLink("Sub/Quelle.md", "V/intern.md");
        link(path(QStringLiteral("Draussen/geheim.md")), QStringLiteral("V/flucht.md"));
        relativeLink("../Draussen/geheim.md", "V/relativ.md");
        relativeLink("../flucht.md", "V/Sub/kette.md");
        link(path(QStringLiteral("Draussen/fehlt.md")), QStringLiteral("V/weg.md"));
        link(path(QStringLiteral("Draussen")), QStringLiteral("V/Ordner.md"));
        link(path(QStringLiteral("Draussen")), QStringLiteral("V/Tunnel"));
        link(path(QStringLiteral("V")), QStringLiteral("Verweis"));
    }

    // With its link text as given, so that it is followed from the link's own folder.
    void relativeLink(const char *target, const char *relativeLink) const
    {
        std::error_code error;
        std::filesystem::create_symlink(target, path(QString::fromUtf8(relativeLink)).toStdString(), error);
        ASSERT_FALSE(error) << error.message();
    }

    Config configuration() const
    {
        return config(
            { { QStringLiteral("V"), path(GetParam() ? QStringLiteral("Verweis") : QStringLiteral("V")) } });
    }
};

// The sorted values of `key` in the objects of the array.
QStringList sortedMembers(const JSONValue &array, const char16_t *key)
{
    QStringList out;
    for (const JSONValue &item : *array.asArray())
        out << *item.member(key)->asString();
    out.sort();
    return out;
}

const JSONValue &reply(const Outcome &outcome)
{
    static const JSONValue none;
    const JSONValue *value = std::get_if<JSONValue>(&outcome);
    EXPECT_TRUE(value) << show(outcome);
    return value ? *value : none;
}

} // namespace

TEST_P(LinkedVault, TasksListShowsOnlyTasksOfNotesInTheVault)
{
    TasksListTool tool(configuration());
    const Outcome outcome = callTool(tool, R"({"filter":"all"})");
    ASSERT_TRUE(reply(outcome).member(u"tasks")) << show(outcome);
    EXPECT_EQ(sortedMembers(*reply(outcome).member(u"tasks"), u"title"),
        QStringList({ QStringLiteral("Drinnen"), QStringLiteral("Quelle"), QStringLiteral("Quelle") }));
    EXPECT_EQ(sortedMembers(*reply(outcome).member(u"tasks"), u"note"),
        QStringList(
            { QStringLiteral("Heute.md"), QStringLiteral("Sub/Quelle.md"), QStringLiteral("intern.md") }));
}

TEST_P(LinkedVault, VaultInfoCountsOnlyNotesInTheVault)
{
    VaultInfoTool tool(configuration());
    const Outcome outcome = callTool(tool);
    const JSONValue *vaults = reply(outcome).member(u"vaults");
    ASSERT_TRUE(vaults) << show(outcome);
    const JSONValue &vault = vaults->asArray()->first();
    EXPECT_EQ(*vault.member(u"notes"), JSONValue(3)) << show(outcome);
    EXPECT_EQ(*vault.member(u"tasks")->member(u"total"), JSONValue(3)) << show(outcome);
}

TEST_P(LinkedVault, VaultSearchSearchesOnlyNotesInTheVault)
{
    VaultSearchTool tool(configuration());
    const Outcome outcome = callTool(tool, R"({"query":"angebot"})");
    ASSERT_TRUE(reply(outcome).member(u"hits")) << show(outcome);
    EXPECT_EQ(sortedMembers(*reply(outcome).member(u"hits"), u"note"),
        QStringList(
            { QStringLiteral("Heute.md"), QStringLiteral("Sub/Quelle.md"), QStringLiteral("intern.md") }));
    EXPECT_EQ(*reply(outcome).member(u"searchedNotes"), JSONValue(3));
}

TEST_P(LinkedVault, VaultStructureListsOnlyNotesInTheVault)
{
    VaultStructureTool tool(configuration());
    EXPECT_EQ(callTool(tool),
        Outcome(json(R"({"vaults":[{"name":"V","tree":{"folders":{"Sub":{"notes":["Quelle.md"]}},)"
                     R"("notes":["Heute.md","intern.md"]}}]})")));
}

INSTANTIATE_TEST_SUITE_P(
    Roots, LinkedVault, testing::Values(false, true), [](const testing::TestParamInfo<bool> &row) {
        return std::string(row.param ? "throughALink" : "direct");
    });
